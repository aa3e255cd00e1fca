#!/usr/bin/env bash
# On a 1920 x 1080 display the play window opens at 1280 x 800, every 4 x 4
# block of it one colour and the picture the game's own; F11 and Alt+Enter
# make it cover the display, the picture at 5x in the middle and black
# around it, and bring the window back; play goes on through every switch.
# The settings file fixes the scale or starts fullscreen; a bad value is
# named on stderr and the game starts all the same.
. "$(dirname "$0")/lib.sh" "$1"
SHOTINFO="$GAME_DIR/../tests/shotinfo"
start_xvfb 1920x1080
game_copy

write_busy_level busy.lev

# Each check below prints what is wrong with the screen, nothing when it
# is right; expect_shows waits until it prints nothing.

# Reads the picture of a screenshot area shrunk by its scale into $WORK/$1.txt.
picture_faults() {
  shrink_shot "$1" "$2" "$1_picture"
  convert "$SHOTS/$1_picture.png" ppm:"$WORK/$1.ppm"
  "$SHOTINFO" busy.lev "$WORK/$1.ppm" >"$WORK/$1.txt"
  grep -qx "status Test Level 6  Score: 0  Health: 3" "$WORK/$1.txt" ||
    { echo "$1: the picture is not the game's: $(cat "$WORK/$1.txt")"; return; }
  grep -qx "view 0 0" "$WORK/$1.txt" || echo "$1: the view is not the level's: $(cat "$WORK/$1.txt")"
}

# The window shows the picture at 4x in a window of 1280 x 800.
window_faults() {
  [ "$(window_geometry "$win")" = "1280x800+0+0" ] ||
    { echo "$1: the window is $(window_geometry "$win"), not 1280x800+0+0"; return; }
  screenshot_area "$1" 1280x800+0+0
  [ "$(block_faults "$1" 4)" = 0 ] || { echo "$1: a 4 x 4 block holds more than one colour"; return; }
  picture_faults "$1" 4
}

# The window covers the display with the picture at 5x in the middle,
# black around it.
fullscreen_faults() {
  [ "$(window_geometry "$win")" = "1920x1080+0+0" ] ||
    { echo "$1: the window is $(window_geometry "$win"), not the display"; return; }
  screenshot_area "$1_all"
  for border in 160x1080+0+0 160x1080+1760+0 1600x40+160+0 1600x40+160+1040; do
    screenshot_area "$1_border" "$border"
    [ "$(convert "$SHOTS/$1_border.png" -format '%k %[fx:maxima]' info:)" = "1 0" ] ||
      { echo "$1: the border $border is not all black"; return; }
  done
  screenshot_area "$1" 1600x1000+160+40
  [ "$(block_faults "$1" 5)" = 0 ] || { echo "$1: a 5 x 5 block holds more than one colour"; return; }
  picture_faults "$1" 5
}

# 1 when check $1 finds nothing wrong with screenshot $2.
right() { [ -z "$("$1" "$2")" ]; }

# Waits until check $1 finds the screen right (screenshot $2), or fails
# with what it found.
expect_shows() {
  wait_until 20 right "$1" "$2" || fail "$("$1" "$2")"
}
check_window() { expect_shows window_faults "$1"; }
check_fullscreen() { expect_shows fullscreen_faults "$1"; }

# Checks that play goes on: the picture changes (within a time limit).
check_moving() {
  local sum
  sum=$(picture_sum "$2")
  screenshot_area "$1_a" "$2"
  wait_picture_changes "$sum" "$2" || fail "$1: the picture stands still"
  screenshot_area "$1_b" "$2"
}
geometry_is() { [ "$(window_geometry "$win")" = "$1" ]; }

start_game busy.lev
win=$(game_window)
wait_mapped "$win"
check_window window
check_moving window 1280x800+0+0

xdotool key --window "$win" F11 2>/dev/null
check_fullscreen fullscreen
check_moving fullscreen 1600x1000+160+40

xdotool key --window "$win" F11 2>/dev/null
check_window window_again

xdotool key --window "$win" alt+Return 2>/dev/null
check_fullscreen alt_enter
xdotool key --window "$win" alt+Return 2>/dev/null
check_window alt_enter_back
check_moving alt_enter_back 1280x800+0+0

press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"
tail -n 1 "$WORK/out.txt" | grep -qx "Back to DOS!" || fail "no Back to DOS!"
[ -z "$(other_stderr)" ] || fail "stderr: $(other_stderr)"

# The settings file: a fixed scale; fullscreen from the start, beside a bad value.
write_settings "scale = 2"
start_game busy.lev
win=$(game_window)
wait_mapped "$win"
wait_until 20 geometry_is 640x400+0+0 || fail "scale = 2: $(window_geometry "$win")"
press_in "$win" Escape
wait_exit 10

write_settings "fullscreen = 1" "scale = huge"
start_game busy.lev
win=$(game_window)
wait_mapped "$win"
check_fullscreen from_settings
xdotool key --window "$win" F11 2>/dev/null
check_window from_settings_back
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC with a bad setting"
grep -q '"huge" for scale' "$WORK/err.txt" || fail "the bad value is not named: $(cat "$WORK/err.txt")"
[ "$(other_stderr | wc -l)" = 1 ] || fail "stderr: $(other_stderr)"
echo "ok"
