#!/usr/bin/env bash
# A pad plugged in after the game has started (the shim of
# test_gamepad_virtual.sh, told to wait for its "attach") moves the player,
# jumps and pauses at once, as one there from the start does; pulled out
# again, it pauses play.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/gamepad_lib.sh"
use_pad_shim VK_PAD_LATE=1

PAD_LATE=1 run_pad_checks
echo "ok"
