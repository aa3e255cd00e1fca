#!/usr/bin/env bash
# The pad's checks of gamepad_lib.sh on any machine: a preloaded shim
# (pad_shim.cpp) gives the game a virtual pad of SDL's game controller API,
# driven by vpad's commands through a FIFO.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/gamepad_lib.sh"
use_pad_shim
run_pad_checks
grep -q ready "$WORK/pad.txt" || fail "the program never started its pads"
echo "ok"
