#!/usr/bin/env bash
# p freezes play: with enemies walking in view, two screenshots a few
# frames apart are the same, "Paused" stands in the middle of the view, and
# p again lets everything move. The Pause key does the same; losing the
# window's focus pauses and getting it back goes on, unless p paused play;
# the switch to fullscreen and back keeps the focus; Escape in the pause
# menu goes back to play, and the close button still ends a paused game.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
write_busy_level busy.lev

# Checks that the picture (of the window at 0, 0, or of the display's area
# $3) stands still: two screenshots $1_a and $1_b, PAUSED_FRAMES frames of
# the game apart, are the same. The frames are what is watched, not a
# wait: nothing shows that nothing moves. A paused game shows a frame for
# each input and a few times a second without one; played on, the enemies
# would have moved by then.
PAUSED_FRAMES=4
expect_still() {
  screenshot_area "$1_a" "${3:-320x200+0+0}"
  wait_frames "$PAUSED_FRAMES"
  screenshot_area "$1_b" "${3:-320x200+0+0}"
  local moves
  moves=$(shot_difference "$1_a" "$1_b")
  [ "$moves" = 0 ] || fail "$2 ($moves pixels moved)"
}

# Checks that the picture moves: screenshots $1_a and $1_b, the second
# taken once the picture has changed (within a time limit).
expect_moving() {
  local area=${3:-320x200+0+0} sum
  sum=$(picture_sum "$area")
  screenshot_area "$1_a" "$area"
  wait_picture_changes "$sum" "$area" || fail "$2"
  screenshot_area "$1_b" "$area"
}

# Waits until "Paused" shows.
wait_paused() { wait_until 20 paused_now || fail "$1"; }

# Presses a key in the window, or gives the focus to a window.
press() { press_in "$win" "$1"; }
focus() { xdotool windowfocus "$1"; }
geometry_is() { [ "$(window_geometry "$win")" = "$1" ]; }

start_game busy.lev
win=$(game_window)
wait_mapped "$win"
wait_colours 8
expect_moving playing "the enemies do not move"
shows_paused playing_b && fail "Paused shows before the pause"

press p
wait_paused "no Paused in the middle of the view"
expect_still paused "the picture moves while paused"
shows_paused paused_a || fail "no Paused in the middle of the view"
press Up
# A jump key while paused: the picture is watched for as many frames.
wait_frames "$PAUSED_FRAMES"
screenshot paused_jump
[ "$(shot_difference paused_a paused_jump)" = 0 ] || fail "a jump key moved something while paused"
press p
expect_moving resumed "p again did not let play move"
shows_paused resumed_b && fail "Paused stays after the pause"

press Pause
wait_paused "the Pause key does not pause"
expect_still pause_key "the Pause key does not freeze the picture"
press Pause
expect_moving pause_key_again "the Pause key again did not let play move"

root=$(xwininfo -root | awk '/Window id/ {print $4}')
focus "$win"
focus "$root"
wait_paused "no Paused without the focus"
expect_still unfocused "play goes on without the focus"
shows_paused unfocused_a || fail "no Paused without the focus"
focus "$win"
expect_moving focused "play did not go on with the focus back"

press p
wait_paused "p does not pause"
focus "$root"
focus "$win"
expect_still p_then_focus "the focus back ended a pause that p had made"
press p
expect_moving p_again "p did not end the pause"

# The switch to fullscreen and back keeps the focus, and play goes on.
press F11
wait_until 20 geometry_is 640x480+0+0 || fail "F11: the window is $(window_geometry "$win")"
expect_moving fullscreen "play stands after the switch to fullscreen" 640x480+0+0
press F11
wait_until 20 geometry_is 320x200+0+0 || fail "F11 again: the window is $(window_geometry "$win")"
expect_moving windowed "play stands after the switch back"

# Escape in the pause menu goes back to play; Escape in play quits.
press p
wait_paused "p does not pause"
press Escape
expect_moving escape_in_menu "Escape in the pause menu did not go back to play"
press Escape
wait_exit 10
[ "$RC" = 0 ] || fail "Escape in play: exit code $RC"
tail -n 1 "$WORK/out.txt" | grep -qx "Back to DOS!" || fail "no Back to DOS! after Escape"

# The close button ends a paused game as well.
start_game busy.lev
win=$(game_window)
wait_mapped "$win"
wait_colours 8
press p
wait_paused "p does not pause"
"$GAME_DIR/../tests/wmclose" "$win"
wait_exit 10
[ "$RC" = 0 ] || fail "the close button in a pause: exit code $RC"
tail -n 1 "$WORK/out.txt" | grep -qx "Back to DOS!" || fail "no Back to DOS! after closing a paused game"
echo "ok"
