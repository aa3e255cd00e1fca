# The gamepad's end-to-end checks, shared by the tests that drive the real
# program with a virtual pad made through /dev/uinput and with the joystick
# device stood in by a FIFO. Source it after lib.sh; the test defines
# pad() (one vpad command) and may set PAD_PRELOAD for the program, or
# calls use_pad_shim for both.
SHOTINFO="$GAME_DIR/../tests/shotinfo"
VPAD="$GAME_DIR/../tests/vpad"

# Builds the preloaded shim of pad_shim.cpp (SDL's virtual pad, driven by
# vpad's commands through a FIFO) into $WORK/pad_shim.so, and defines pad()
# for it. The FIFO is held open for writing from here on; the shim's reader
# opens it when the game starts its pads. Extra words are the shim's
# environment, e.g. VK_PAD_LATE=1.
use_pad_shim() {
  c++ -std=c++20 -shared -fPIC -O1 -o "$WORK/pad_shim.so" "$E2E_DIR/pad_shim.cpp" \
    -I"$E2E_DIR/../unit" $(pkg-config --cflags --libs sdl2) -ldl || fail "the shim does not build"
  mkfifo "$WORK/commands"
  export VK_PAD_COMMANDS="$WORK/commands" VK_PAD_LOG="$WORK/pad.txt" "$@"
  exec 4<>"$WORK/commands"
  pad() { echo "$*" >&4; }
  PAD_PRELOAD="$WORK/pad_shim.so"
}

# Sets X and Y to the player's place on the screen.
player_at() {
  for _ in $(seq 10); do
    screenshot_ppm "$1"
    "$SHOTINFO" busy.lev "$WORK/$1.ppm" >"$WORK/$1.txt"
    read -r _ X Y <<<"$(grep '^player ' "$WORK/$1.txt")"
    [ "$X" != none ] && return 0
  done
  fail "$1: no player on the screen"
}
# 1 once the player stands right of column $2, left of it, or above row $2.
player_right_of() { player_at "$1"; [ "$X" -gt "$2" ]; }
player_left_of() { player_at "$1"; [ "$X" -lt "$2" ]; }
player_above() { player_at "$1"; [ "$Y" -lt "$2" ]; }

# 1 once the shim says its pad is there.
pad_ready() { grep -q ready "$WORK/pad.txt" 2>/dev/null; }

# Plays the busy level with the pad: the triggers at rest move nothing, the
# stick and the d-pad move the player, the first button jumps, the start
# button pauses and goes on. Each input is held until the picture shows
# its effect. With PAD_LATE set the pad is plugged in only once play runs,
# and pulled out at the end, which pauses play.
run_pad_checks() {
  start_xvfb
  game_copy
  write_busy_level busy.lev
  LD_PRELOAD="${PAD_PRELOAD:-}" start_game busy.lev
  win=$(game_window)
  wait_mapped "$win"
  wait_colours 8

  player_at start
  local start=$X
  # Half a second of frames watched: nothing shows that nothing moves.
  wait_frames 35
  player_at resting
  [ "$X" = "$start" ] || fail "the pad at rest moved the player from $start to $X"
  if [ -n "${PAD_LATE:-}" ]; then
    pad attach
    wait_until 10 pad_ready || fail "the shim did not plug its pad in"
  fi

  pad axis 0 32767
  wait_until 20 player_right_of stick_right "$start" || true
  pad axis 0 0
  [ "$X" -gt "$start" ] || fail "the stick did not move the player right"
  local right=$X

  pad axis 6 -1
  wait_until 20 player_left_of dpad_left "$right" || true
  pad axis 6 0
  [ "$X" -lt "$right" ] || fail "the d-pad did not move the player left"
  local ground=$Y

  pad button 0 1
  wait_until 20 player_above jumping "$ground" || true
  pad button 0 0
  [ "$Y" -lt "$ground" ] || fail "the first button did not jump"

  # A press is seen by the frames that find the button down: held until
  # the picture shows the pause, and until it no longer does.
  pad button 7 1
  wait_until 20 paused_now || fail "the start button did not pause"
  pad button 7 0
  screenshot paused_a
  wait_frames 35
  screenshot paused_b
  [ "$(shot_difference paused_a paused_b)" = 0 ] || fail "the start button did not pause"
  pad button 7 1
  wait_until 20 not paused_now || fail "the start button again did not go on"
  pad button 7 0
  local sum
  sum=$(picture_sum)
  screenshot going_a
  wait_picture_changes "$sum" || fail "the start button again did not go on"
  screenshot going_b

  if [ -n "${PAD_LATE:-}" ]; then
    pad detach
    wait_until 20 paused_now || fail "pulling out the pad in use did not pause"
    # Escape in the pause menu goes back to play; the next one quits.
    press_in "$win" Escape
    wait_until 20 not paused_now || fail "Escape in the pause menu did not go back to play"
  fi
  press_in "$win" Escape
  wait_exit 10
  [ "$RC" = 0 ] || fail "exit code $RC"
}
