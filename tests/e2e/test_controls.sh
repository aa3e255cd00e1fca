#!/usr/bin/env bash
# The keys of the settings file drive the player: with key_right = D and
# key_jump = W, d runs right and w jumps, and Right and Up no longer do.
# The pause menu's Controls page binds j to the jump: the settings file
# then says so, with its own comment and the other lines as they were, and
# j jumps.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/gamepad_lib.sh"
start_xvfb
game_copy
write_busy_level busy.lev
write_settings "# my keys" "key_right = D   # as in the other game" "key_jump = W" "[mine]" "colour = blue"
SETTINGS="$XDG_CONFIG_HOME/vkgame/vkgame.cfg"

start_game busy.lev
win=$(game_window)
wait_mapped "$win"
wait_colours 8

# Holds key $1 down until the command ($2...) succeeds (within 20 s).
hold_until() {
  local key=$1 ok=0
  shift
  xdotool keydown --window "$win" "$key"
  wait_until 20 "$@" || ok=1
  xdotool keyup --window "$win" "$key"
  return $ok
}

# 1 once the player stands: a look finds it where the one before did, ten
# frames or more after it (on a busy machine two looks can come within a
# frame).
LAST="" LAST_FRAME=0
player_stands() {
  player_at standing
  [ "$LAST" = "$X,$Y" ] && frames_past "$LAST_FRAME" 10 && return 0
  [ "$LAST" = "$X,$Y" ] && return 1
  LAST="$X,$Y" LAST_FRAME=$(frames_shown)
  return 1
}
wait_until 20 player_stands || fail "the player never stood still"
start=$X ground=$Y
# Half a second of frames with each old key held is watched: nothing shows
# that nothing moves.
for key in Right Up; do
  xdotool keydown --window "$win" "$key"
  wait_frames 35
  xdotool keyup --window "$win" "$key"
  player_at "old_$key"
  [ "$X" = "$start" ] && [ "$Y" = "$ground" ] || fail "$key still moves the player: $X,$Y from $start,$ground"
done
hold_until d player_right_of bound_right "$start" || fail "d (key_right = D) did not move the player right"
hold_until w player_above bound_jump "$ground" || fail "w (key_jump = W) did not jump"

# The Controls page, the menu's fourth entry: the jump's keys are its
# fifth row.
press_in "$win" p
wait_until 20 paused_now || fail "p did not pause"
for _ in 1 2 3; do press_in "$win" Down; done
sum=$(picture_sum)
press_in "$win" Return
wait_picture_changes "$sum" || fail "Controls did not open the Controls page"
for _ in 1 2 3 4; do press_in "$win" Down; done
sum=$(picture_sum)
press_in "$win" Return
wait_picture_changes "$sum" || fail "choosing the jump's keys did not wait for a key"
press_in "$win" j
settings_say() { grep -qx "key_jump = J, W" "$SETTINGS"; }
wait_until 20 settings_say || fail "the settings file does not say key_jump = J, W: $(cat "$SETTINGS")"
printf '%s\n' "# my keys" "key_right = D   # as in the other game" "key_jump = J, W" "[mine]" \
  "colour = blue" | cmp -s - "$SETTINGS" || fail "the settings file's other lines changed: $(cat "$SETTINGS")"
press_in "$win" BackSpace
wait_until 20 paused_now || fail "leaving the page did not go back to the menu"
press_in "$win" p
wait_until 20 not paused_now || fail "p did not end the pause"
player_at after_page
ground=$Y
hold_until j player_above page_jump "$ground" || fail "j, bound on the page, did not jump"

press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"
echo "ok"
