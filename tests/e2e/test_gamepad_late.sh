#!/usr/bin/env bash
# A pad plugged in after the game has started (the shim of
# test_gamepad_virtual.sh, told to wait for its "attach") moves the player,
# jumps and pauses at once, as one there from the start does; pulled out
# again, it pauses play.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/gamepad_lib.sh"
c++ -std=c++20 -shared -fPIC -O1 -o "$WORK/pad_shim.so" "$E2E_DIR/pad_shim.cpp" \
  $(pkg-config --cflags --libs sdl2) -ldl || fail "the shim does not build"
mkfifo "$WORK/commands"
export VK_PAD_COMMANDS="$WORK/commands" VK_PAD_LOG="$WORK/pad.txt" VK_PAD_LATE=1
exec 4<>"$WORK/commands"
pad() { echo "$*" >&4; }

PAD_PRELOAD="$WORK/pad_shim.so" PAD_LATE=1 run_pad_checks
echo "ok"
