#!/usr/bin/env bash
# Under a Wayland compositor (weston's headless backend) with SDL's Wayland
# driver, play and the editor open their window and end as the close button
# ends them ("Back to DOS!") on a stop signal, which the process then ends
# by (the headless compositor has no keyboard to press Escape on). Skipped,
# with exit code 77 and the reason, where weston is missing or SDL's Wayland
# driver cannot start there.
. "$(dirname "$0")/lib.sh" "$1"

skip() {
  echo "SKIP: $*"
  exit 77
}

command -v weston >/dev/null || skip "weston is not installed"
export XDG_RUNTIME_DIR="$WORK/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
SOCKET=vkgame-test-$$
weston --backend=headless-backend.so --socket="$SOCKET" --idle-time=0 >"$WORK/weston.txt" 2>&1 &
WESTON_PID=$!
trap 'kill "$WESTON_PID" 2>/dev/null || true; e2e_cleanup' EXIT
# 1 once weston's socket is there; skips the test if weston ended.
weston_ready() {
  [ -S "$XDG_RUNTIME_DIR/$SOCKET" ] && return 0
  kill -0 "$WESTON_PID" 2>/dev/null || skip "weston does not start: $(tail -n 2 "$WORK/weston.txt")"
  return 1
}
wait_until 20 weston_ready || skip "weston's socket never appeared"
game_copy
write_busy_level busy.lev

# 1 once the program runs its loop after the prompt passed at the count of
# waits $1: its main thread has waited ten times more (the frames), or
# three times more and now waits for events (the editor at rest); or once
# it has ended.
running_or_ended() {
  game_ended || game_waited "$1" 10 || { game_waited "$1" 3 && game_waits_for_events; }
}

# Runs the program on the compositor with the given arguments until it
# runs its loop with its window, then stops it; sets RC.
run_on_wayland() {
  env -u DISPLAY WAYLAND_DISPLAY="$SOCKET" SDL_VIDEODRIVER=wayland ./vkgame "$@" \
    </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt" &
  GAME_PID=$!
  wait_until 20 prompted_or_ended || true
  local waits
  waits=$(game_waits)
  wait_until 20 running_or_ended "$waits" || fail "$*: the program does not run its loop"
  if ! kill -0 "$GAME_PID" 2>/dev/null; then
    RC=0
    wait "$GAME_PID" || RC=$?
    GAME_PID=""
    if [ "$RC" -ge 128 ] && [ ! -s "$WORK/out.txt" ]; then
      simple=$(WAYLAND_DISPLAY="$SOCKET" timeout 2 weston-simple-shm >/dev/null 2>&1; echo $?)
      skip "SDL's Wayland driver dies by signal $((RC - 128)) while it starts under weston's" \
        "headless backend, before the game prints anything (a plain Wayland client," \
        "weston-simple-shm, $([ "$simple" = 124 ] && echo runs there || echo ends with $simple))"
    fi
    fail "$*: the program ended with $RC: $(tail -n 3 "$WORK/out.txt") $(cat "$WORK/err.txt")"
  fi
  kill -TERM "$GAME_PID"
  wait_exit 10
}

prompted_or_ended() { output_has "Press [Enter]" || game_ended; }

# Ends as the close button does, then by the signal.
expect_stopped() {
  [ "$RC" = 143 ] || fail "$1: exit code $RC"
  tail -n 1 "$WORK/out.txt" | grep -qx "Back to DOS!" || fail "$1: no Back to DOS!"
}
run_on_wayland busy.lev
expect_stopped play
run_on_wayland create new.lev
expect_stopped "the editor"
[ -f new.lev ] || fail "the editor did not save its level"
echo "ok"
