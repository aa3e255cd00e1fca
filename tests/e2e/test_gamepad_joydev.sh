#!/usr/bin/env bash
# The pad's checks of gamepad_lib.sh on any machine: a preloaded shim
# (joystick_shim.cpp) gives the library's Linux joystick driver a FIFO for
# /dev/input/js0, and `vpad --joydev` writes into it what the joystick
# device of the usual pad would give.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/gamepad_lib.sh"
c++ -std=c++20 -shared -fPIC -O1 -o "$WORK/joystick_shim.so" "$E2E_DIR/joystick_shim.cpp" -ldl ||
  fail "the shim does not build"
mkfifo "$WORK/commands" "$WORK/js0"
# It waits for its commands and for the program to open the device.
"$VPAD" --joydev <"$WORK/commands" >"$WORK/js0" 2>"$WORK/vpad.txt" &
VPAD_PID=$!
exec 4>"$WORK/commands"
trap 'exec 4>&-; kill "$VPAD_PID" 2>/dev/null || true; e2e_cleanup' EXIT
pad() { echo "$*" >&4; }

export VK_JOYSTICK="$WORK/js0"
PAD_PRELOAD="$WORK/joystick_shim.so"
run_pad_checks
grep -q ready "$WORK/vpad.txt" || fail "the program never opened the joystick device"
echo "ok"
