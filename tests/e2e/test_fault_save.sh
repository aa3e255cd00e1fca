#!/usr/bin/env bash
# The real program's save failing at one of its steps, by a preloaded shim
# (save_fault_shim.cpp) that makes the chosen C library call fail: the
# rename over an existing level, and the close of a new level's file. The
# program ends with code 1 and its message, the old level file is byte for
# byte what it was (a new level has no file), and no temporary file is
# left. Every other failure point of the save is a logic test's.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
c++ -std=c++20 -shared -fPIC -O1 -o "$WORK/save_fault_shim.so" "$E2E_DIR/save_fault_shim.cpp" -ldl ||
  fail "the shim does not build"
start_xvfb
game_copy
# A name and an ident the save then no longer writes, so an overwrite cannot go unseen.
$LEV write old.lev 640 200 40 100 "name=Old Level" ident=1 b:3:0:180 b:12:16:180 \
  e:1:200:150:150:0:260:0 i:2:100:150
cp old.lev "$WORK/before.lev"

# Runs the editor on $1 with the first call named $2 failing, renames the
# level "x" (an opened level left without an edit is not saved) and leaves
# it with Escape (keys go to the window under the pointer).
edit_failing() {
  VK_SAVE_FAIL=$2 LD_PRELOAD="$WORK/save_fault_shim.so" start_editor "$1"
  point 100 100
  xdotool key n x Return Escape 2>/dev/null
  wait_exit 10
}

# Checks the end of a failed save of $1 at the call $2.
check_failed() {
  [ "$RC" = 1 ] || fail "$2: the editor ended with code $RC"
  grep -q "^Error!$" "$WORK/out.txt" || fail "$2: no 'Error!' line"
  grep -q "^  - Cant save the level: .*!" "$WORK/out.txt" || fail "$2: no save message"
  tail -c 20 "$WORK/out.txt" | grep -q "Sorry abaout that...$" || fail "$2: no closing line"
  grep -q "Back to DOS!" "$WORK/out.txt" && fail "$2: the program went on to a normal end"
  ! ls "$1".saving* >/dev/null 2>&1 || fail "$2: the temporary file was left behind"
  return 0
}

edit_failing old.lev rename
check_failed old.lev rename
cmp -s old.lev "$WORK/before.lev" || fail "rename: the old level file was changed"
grep -q "! The old file is kept\.$" "$WORK/out.txt" || fail "rename: no 'The old file is kept.'"

edit_failing new.lev fclose
check_failed new.lev fclose
[ ! -e new.lev ] || fail "fclose: a failed save of a new level left a level file"
grep -q "! No level file was written\.$" "$WORK/out.txt" || fail "fclose: no 'No level file was written.'"
echo "ok"
