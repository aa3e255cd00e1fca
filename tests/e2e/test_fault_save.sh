#!/usr/bin/env bash
# The editor's save fails at each of its steps in turn: the new file's open,
# every write and seek, the flush, the close and the rename. After every
# failure the program ends with code 1 and its message, the old level file
# is byte for byte what it was, and no temporary file is left. A preloaded
# shim (save_fault_shim.cpp) makes the chosen call fail.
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

# Runs the editor on $1 with the n-th save call failing ($2; 0: none),
# logging the save's calls to $WORK/calls.txt, renames the level "x" (an
# opened level left without an edit is not saved) and leaves it with Escape
# (keys go to the window under the pointer).
edit_failing() {
  rm -f "$WORK/calls.txt"
  VK_SAVE_FAIL=$2 VK_SAVE_LOG="$WORK/calls.txt" LD_PRELOAD="$WORK/save_fault_shim.so" \
    start_editor "$1"
  point 100 100
  xdotool key n x Return Escape 2>/dev/null
  wait_exit 10
}

# Checks the end of a failed save of $1 at call $2 ($3 names the call).
check_failed() {
  local what="call $2 ($3)"
  [ "$RC" = 1 ] || fail "$what: the editor ended with code $RC"
  grep -q "^Error!$" "$WORK/out.txt" || fail "$what: no 'Error!' line"
  grep -q "^  - Cant save the level: .*!" "$WORK/out.txt" || fail "$what: no save message"
  tail -c 20 "$WORK/out.txt" | grep -q "Sorry abaout that...$" || fail "$what: no closing line"
  grep -q "Back to DOS!" "$WORK/out.txt" && fail "$what: the program went on to a normal end"
  ! ls "$1".saving* >/dev/null 2>&1 || fail "$what: the temporary file was left behind"
  return 0
}

# A run with no failure counts the save's calls and saves normally.
edit_failing old.lev 0
[ "$RC" = 0 ] || fail "the save without failures ended with code $RC"
cmp -s old.lev "$WORK/before.lev" && fail "the save without failures did not write the level"
steps=$(wc -l <"$WORK/calls.txt")
# 41 header bytes and 4 records: open, 2 seeks, the magic and the name,
# 15 + 52 bytes, flush, close, rename.
[ "$steps" = 75 ] || fail "the save made $steps calls: $(cut -d' ' -f2 "$WORK/calls.txt" | uniq -c | tr '\n' ' ')"
cp "$WORK/calls.txt" "$WORK/steps.txt"

for n in $(seq 1 "$steps"); do
  cp "$WORK/before.lev" old.lev
  name=$(sed -n "${n}p" "$WORK/steps.txt" | cut -d' ' -f2)
  edit_failing old.lev "$n"
  check_failed old.lev "$n" "$name"
  cmp -s old.lev "$WORK/before.lev" || fail "call $n ($name): the old level file was changed"
  grep -q "! The old file is kept\.$" "$WORK/out.txt" || fail "call $n ($name): no 'The old file is kept.'"
done

# A new level whose save fails leaves no file at all: its open, its first
# and last byte, the flush, the close and the rename.
rm -f new.lev
edit_failing new.lev 0
[ "$RC" = 0 ] || fail "the new level's save without failures ended with code $RC"
new_steps=$(wc -l <"$WORK/calls.txt")
cp "$WORK/calls.txt" "$WORK/new_steps.txt"
for n in 1 6 $((new_steps - 3)) $((new_steps - 2)) $((new_steps - 1)) "$new_steps"; do
  rm -f new.lev
  name=$(sed -n "${n}p" "$WORK/new_steps.txt" | cut -d' ' -f2)
  edit_failing new.lev "$n"
  check_failed new.lev "$n" "$name"
  [ ! -e new.lev ] || fail "new level, call $n ($name): a failed save left a level file"
  grep -q "! No level file was written\.$" "$WORK/out.txt" ||
    fail "new level, call $n ($name): no 'No level file was written.'"
done
echo "ok: $steps failure points of a save over a level, 6 of a new level's"
