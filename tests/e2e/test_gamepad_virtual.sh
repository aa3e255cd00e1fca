#!/usr/bin/env bash
# The pad's checks of gamepad_lib.sh on any machine: a preloaded shim
# (pad_shim.cpp) gives the game a virtual pad of SDL's game controller API,
# driven by vpad's commands through a FIFO.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/gamepad_lib.sh"
c++ -std=c++20 -shared -fPIC -O1 -o "$WORK/pad_shim.so" "$E2E_DIR/pad_shim.cpp" \
  $(pkg-config --cflags --libs sdl2) -ldl || fail "the shim does not build"
mkfifo "$WORK/commands"
export VK_PAD_COMMANDS="$WORK/commands" VK_PAD_LOG="$WORK/pad.txt"
# The FIFO is held open for writing from here on; the shim's reader opens it
# when the game starts its pads.
exec 4<>"$WORK/commands"
pad() { echo "$*" >&4; }

PAD_PRELOAD="$WORK/pad_shim.so"
run_pad_checks
grep -q ready "$WORK/pad.txt" || fail "the program never started its pads"
echo "ok"
