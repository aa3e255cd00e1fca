#!/usr/bin/env bash
# p freezes play: with enemies walking in view, two screenshots half a
# second apart are the same, "Paused" stands in the middle of the view, and
# p again lets everything move. The Pause key does the same; losing the
# window's focus pauses and getting it back goes on, unless p paused play;
# the switch to fullscreen and back keeps the focus; Escape and the close
# button still end a paused game.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
write_busy_level busy.lev

# Sets MOVES to the pixels two screenshots half a second apart differ in,
# of the window at 0, 0 or of the display's area $2.
watch() {
  screenshot_area "$1_a" "${2:-320x200+0+0}"
  sleep 0.5
  screenshot_area "$1_b" "${2:-320x200+0+0}"
  MOVES=$(shot_difference "$1_a" "$1_b")
}

# 1 if a screenshot shows "Paused" in the middle of the view: the text in
# colour 100 on a black box, as the status line draws it.
shows_paused() {
  convert "$SHOTS/$1.png" -crop 56x16+132+97 +repage "$WORK/$1_box.png"
  [ "$(convert "$WORK/$1_box.png" -format %k info:)" = 2 ]
}

# Presses a key in the window, or gives the focus to a window.
press() { xdotool key --window "$win" "$1" 2>/dev/null; }
focus() { xdotool windowfocus "$1"; }
# Checks, a moment later, that the picture stands still or that it moves.
expect_still() {
  sleep 0.3
  watch "$1"
  [ "$MOVES" = 0 ] || fail "$2 ($MOVES pixels moved)"
}
expect_moving() {
  sleep 0.3
  watch "$1" "${3:-}"
  [ "$MOVES" != 0 ] || fail "$2"
}

start_game busy.lev
win=$(game_window)
wait_mapped "$win"
sleep 1
expect_moving playing "the enemies do not move"
shows_paused playing_b && fail "Paused shows before the pause"

press p
expect_still paused "the picture moves while paused"
shows_paused paused_a || fail "no Paused in the middle of the view"
press Up
sleep 0.3
screenshot paused_jump
[ "$(shot_difference paused_a paused_jump)" = 0 ] || fail "a jump key moved something while paused"
press p
expect_moving resumed "p again did not let play move"
shows_paused resumed_b && fail "Paused stays after the pause"

press Pause
expect_still pause_key "the Pause key does not freeze the picture"
press Pause
expect_moving pause_key_again "the Pause key again did not let play move"

root=$(xwininfo -root | awk '/Window id/ {print $4}')
focus "$win"
sleep 0.3
focus "$root"
expect_still unfocused "play goes on without the focus"
shows_paused unfocused_a || fail "no Paused without the focus"
focus "$win"
expect_moving focused "play did not go on with the focus back"

press p
focus "$root"
sleep 0.3
focus "$win"
expect_still p_then_focus "the focus back ended a pause that p had made"
press p
expect_moving p_again "p did not end the pause"

# The switch to fullscreen and back keeps the focus, and play goes on.
press F11
sleep 0.5
expect_moving fullscreen "play stands after the switch to fullscreen" 640x480+0+0
press F11
sleep 0.5
expect_moving windowed "play stands after the switch back"

press Escape
wait_exit 10
[ "$RC" = 0 ] || fail "Escape in a pause: exit code $RC"
tail -n 1 "$WORK/out.txt" | grep -qx "Back to DOS!" || fail "no Back to DOS! after a paused game"

# The close button ends a paused game as well.
start_game busy.lev
win=$(game_window)
wait_mapped "$win"
sleep 0.5
press p
sleep 0.3
"$GAME_DIR/../tests/wmclose" "$win"
wait_exit 10
[ "$RC" = 0 ] || fail "the close button in a pause: exit code $RC"
tail -n 1 "$WORK/out.txt" | grep -qx "Back to DOS!" || fail "no Back to DOS! after closing a paused game"
echo "ok"
