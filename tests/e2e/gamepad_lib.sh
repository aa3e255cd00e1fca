# The gamepad's end-to-end checks, shared by the tests that drive the real
# program with a virtual pad made through /dev/uinput and with the joystick
# device stood in by a FIFO. Source it after lib.sh; the test defines
# pad() (one vpad command) and may set PAD_PRELOAD for the program.
SHOTINFO="$GAME_DIR/../tests/shotinfo"
VPAD="$GAME_DIR/../tests/vpad"

# Sets X and Y to the player's place in a screenshot.
player_at() {
  for _ in $(seq 10); do
    screenshot "$1"
    convert "$SHOTS/$1.png" ppm:"$WORK/$1.ppm"
    "$SHOTINFO" busy.lev "$WORK/$1.ppm" >"$WORK/$1.txt"
    read -r _ X Y <<<"$(grep '^player ' "$WORK/$1.txt")"
    [ "$X" != none ] && return 0
  done
  fail "$1: no player on the screen"
}

# Plays the busy level with the pad: the triggers at rest move nothing, the
# stick and the d-pad move the player, the first button jumps, the start
# button pauses and goes on.
run_pad_checks() {
  start_xvfb
  game_copy
  write_busy_level busy.lev
  LD_PRELOAD="${PAD_PRELOAD:-}" start_game busy.lev
  win=$(game_window)
  wait_mapped "$win"
  sleep 1

  player_at start
  local start=$X
  sleep 0.5
  player_at resting
  [ "$X" = "$start" ] || fail "the pad at rest moved the player from $start to $X"

  pad axis 0 32767
  sleep 0.5
  pad axis 0 0
  player_at stick_right
  [ "$X" -gt "$start" ] || fail "the stick did not move the player right"
  local right=$X

  pad axis 6 -1
  sleep 0.3
  pad axis 6 0
  player_at dpad_left
  [ "$X" -lt "$right" ] || fail "the d-pad did not move the player left"
  local ground=$Y

  pad button 0 1
  sleep 0.25
  player_at jumping
  pad button 0 0
  [ "$Y" -lt "$ground" ] || fail "the first button did not jump"
  sleep 1.5

  # A press is seen by the frames that find the button down.
  pad button 7 1
  sleep 0.1
  pad button 7 0
  sleep 0.3
  screenshot paused_a
  sleep 0.5
  screenshot paused_b
  [ "$(shot_difference paused_a paused_b)" = 0 ] || fail "the start button did not pause"
  pad button 7 1
  sleep 0.1
  pad button 7 0
  sleep 0.3
  screenshot going_a
  sleep 0.5
  screenshot going_b
  [ "$(shot_difference going_a going_b)" != 0 ] || fail "the start button again did not go on"

  xdotool key --window "$win" Escape 2>/dev/null
  wait_exit 10
  [ "$RC" = 0 ] || fail "exit code $RC"
}
