#!/usr/bin/env bash
# A 41-byte level that asks for 65535 x 32767 pixels, on a machine that
# seems to have 4 GB (a preloaded shim, memory_shim.cpp): play and the
# editor refuse it before allocating, with a message that names the size
# and the memory it needs, code 1; the editor leaves the file as it was.
# The shipped level still plays on the same machine.
. "$(dirname "$0")/lib.sh" "$1"
c++ -std=c++20 -shared -fPIC -O1 -o "$WORK/memory_shim.so" "$E2E_DIR/memory_shim.cpp" -ldl ||
  fail "the shim does not build"
start_xvfb
game_copy
$LEV write huge.lev 65535 32767 0 0
cp huge.lev "$WORK/before.lev"
export VK_PHYS_MB=4096

# Runs the program under the shim; it must end with code 1 within a few
# seconds, the last message line matching $1.
expect_too_big() {
  local want=$1; shift
  LD_PRELOAD="$WORK/memory_shim.so" start_game "$@"
  wait_exit 10
  [ "$RC" = 1 ] || fail "$*: exit code $RC: $(tail -c 300 "$WORK/out.txt")"
  tail -c 300 "$WORK/out.txt" | grep -q "^  - $want$" ||
    fail "$*: no message '$want': $(tail -c 300 "$WORK/out.txt")"
}

budget="more than the [0-9]* MB it may use!"
expect_too_big "The level of 65535 x 32767 pixels needs 2305 MB of memory, $budget" huge.lev
grep -q "^Allokerar minne...$" "$WORK/out.txt" || fail "play: the message is not under its step"
expect_too_big "The level of 65535 x 32767 pixels needs 2049 MB of memory, $budget" create huge.lev
cmp -s huge.lev "$WORK/before.lev" || fail "the editor changed the level it refused"

LD_PRELOAD="$WORK/memory_shim.so" start_game level1.lev
win=$(game_window)
wait_mapped "$win"
wait_colours 8
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "the shipped level on the same machine: exit code $RC"
echo "ok"
