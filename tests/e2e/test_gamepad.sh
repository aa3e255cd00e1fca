#!/usr/bin/env bash
# A virtual pad made through /dev/uinput drives the real program (the
# checks are in gamepad_lib.sh). Skipped, with exit code 77, where
# /dev/uinput or the joystick device it should make is missing.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/gamepad_lib.sh"

skip() {
  echo "SKIP: $*"
  exit 77
}

[ -e /dev/uinput ] || skip "/dev/uinput is missing on this machine, so no virtual pad can be made"
[ -w /dev/uinput ] || skip "/dev/uinput is not writable here"
before=$(ls /dev/input/js* 2>/dev/null || true)
mkfifo "$WORK/pad"
"$VPAD" <"$WORK/pad" >"$WORK/vpad.txt" 2>&1 &
VPAD_PID=$!
exec 4>"$WORK/pad"
trap 'exec 4>&-; kill "$VPAD_PID" 2>/dev/null || true; e2e_cleanup' EXIT
# 1 once the pad says it is ready; skips the test if it ended instead.
vpad_ready() {
  grep -q ready "$WORK/vpad.txt" && return 0
  kill -0 "$VPAD_PID" 2>/dev/null || skip "the virtual pad could not be made: $(cat "$WORK/vpad.txt")"
  return 1
}
js_appeared() { [ "$(ls /dev/input/js* 2>/dev/null || true)" != "$before" ]; }
wait_until 10 vpad_ready || true
wait_until 10 js_appeared ||
  skip "no joystick device appeared for the virtual pad (is the joydev module loaded?)"
pad() { echo "$*" >&4; }

run_pad_checks
echo "ok"
