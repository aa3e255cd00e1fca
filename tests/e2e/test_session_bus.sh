#!/usr/bin/env bash
# The game starts no D-Bus of its own: with no session bus named in the
# environment, libdbus would fork and exec dbus-launch for SDL before the
# window opens. Where the desktop's bus stands in the usual place the game
# still reaches it (SDL's input method goes through it).
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
command -v strace >/dev/null || fail "strace is not installed (./test.sh installs it)"

# Plays level 1 under strace with the given runtime folder until its window
# is shown, then Escape; the trace of programs started and sockets reached
# goes to $WORK/trace.
play_traced() {
  note_windows
  env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$1" \
    strace -f -qq -e trace=execve,connect -o "$WORK/trace" ./vkgame level1.lev \
    </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt" &
  GAME_PID=$!
  local win
  win=$(game_window)
  wait_mapped "$win"
  press_in "$win" Escape
  wait_exit 20
  [ "$RC" = 0 ] || fail "exit code $RC: $(cat "$WORK/err.txt")"
}

mkdir -m 700 "$WORK/run"
play_traced "$WORK/run"
started=$(grep -c 'execve(' "$WORK/trace" || true)
[ "$started" = 1 ] || fail "the game started other programs: $(grep 'execve(' "$WORK/trace" | grep -v vkgame | head -n 2)"

# A session bus where a desktop's stands.
command -v dbus-daemon >/dev/null || fail "dbus-daemon is not installed (./test.sh installs it)"
dbus-daemon --session --nofork --address="unix:path=$WORK/run/bus" >/dev/null 2>&1 &
BUS_PID=$!
trap 'kill $BUS_PID 2>/dev/null || true; e2e_cleanup' EXIT
wait_until 20 test -S "$WORK/run/bus" || fail "the session bus did not start"
play_traced "$WORK/run"
grep -q "connect(.*$WORK/run/bus" "$WORK/trace" || fail "the game did not reach the session bus"
grep -c 'execve(' "$WORK/trace" | grep -qx 1 || fail "the game started other programs beside the bus"
echo "ok"
