#!/usr/bin/env bash
# The real program's save failing at one of its steps, by a preloaded shim
# (save_fault_shim.cpp) that makes the chosen C library call fail: the
# rename over an existing level, and the close of a new level's file. The
# editor says why on standard error and goes on with the edit, the old
# level file byte for byte what it was (a new level has no file), no
# temporary file left; leaving again saves. Every other failure point of
# the save is a logic test's.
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
# it with Escape (keys go to the window under the pointer): the save fails,
# and the editor goes on.
edit_failing() {
  VK_SAVE_FAIL=$2 LD_PRELOAD="$WORK/save_fault_shim.so" start_editor "$1"
  point 100 100
  xdotool key n x Return Escape 2>/dev/null
  wait_until 20 said_on_stderr "Cant save the level: " || fail "$2: no save message: $(cat "$WORK/err.txt")"
}
said_on_stderr() { grep -qF -- "$1" "$WORK/err.txt"; }

# Checks the failed save of $1 at the call $2: told, the editor still
# running with the edit, nothing left beside the level; then a second
# Escape saves it (the shim fails one call only).
check_failed() {
  grep -q "^Cant save the level: .*! \(The old file is kept\|No level file was written\)\. (.*)$" "$WORK/err.txt" ||
    fail "$2: no save message with its reason: $(cat "$WORK/err.txt")"
  game_runs || fail "$2: the editor ended on a failed save: $(tail -c 300 "$WORK/out.txt")"
  ! ls "$1".saving* >/dev/null 2>&1 || fail "$2: the temporary file was left behind"
}

edit_failing old.lev rename
check_failed old.lev rename
cmp -s old.lev "$WORK/before.lev" || fail "rename: the old level file was changed"
grep -q "! The old file is kept\. (Input/output error)$" "$WORK/err.txt" || fail "rename: no 'The old file is kept.'"
leave_editor
dump_has old.lev "magic VKL100 name x ident 1" "rename, saved again"

edit_failing new.lev fclose
check_failed new.lev fclose
[ ! -e new.lev ] || fail "fclose: a failed save of a new level left a level file"
grep -q "! No level file was written\. (Input/output error)$" "$WORK/err.txt" || fail "fclose: no 'No level file was written.'"
leave_editor
dump_has new.lev "magic VKL100 name x ident 172" "fclose, saved again"

# A stop signal cannot go back to editing: the program ends with the
# message, the edits in the autosave (its rename is the shim's second).
cp "$WORK/before.lev" old.lev
VK_SAVE_FAIL=rename LD_PRELOAD="$WORK/save_fault_shim.so" start_editor old.lev
point 100 100
xdotool key n x Return 2>/dev/null
wait_title "Vorkan Game 1 - block * - at *"
sync_pass
kill -s TERM "$GAME_PID"
wait_exit 20
[ "$RC" = 1 ] || fail "a failed save after SIGTERM ended with code $RC"
grep -q "^  - Cant save the level: the new file cannot replace the old one! The old file is kept. The edits are in old.lev.autosave.$" "$WORK/out.txt" ||
  fail "SIGTERM: no message naming the autosave: $(tail -c 300 "$WORK/out.txt")"
cmp -s old.lev "$WORK/before.lev" || fail "SIGTERM: the old level file was changed"
dump_has old.lev.autosave "magic VKL100 name x ident 1" "SIGTERM, the autosave"
[ "$(ls old.lev*)" = "$(printf 'old.lev\nold.lev.autosave')" ] || fail "SIGTERM: files were left: $(ls old.lev*)"
echo "ok"
