#!/usr/bin/env bash
# A save that cannot be written ends with code 1 and its message, and the
# level file stays byte for byte as it was. A directory where the new file
# would be written stands in the way (root ignores file permissions).
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy
$LEV write old.lev 640 200 40 100 b:3:0:180 e:1:200:150:150:0:260:0 i:2:100:150
cp old.lev "$WORK/before.lev"
mkdir old.lev.saving

start_editor old.lev
click_at 60 120
xdotool key Escape 2>/dev/null
wait_exit 10
[ "$RC" = 1 ] || fail "a failed save ended with code $RC"
grep -q "Error!" "$WORK/out.txt" || fail "no error message: $(cat "$WORK/out.txt")"
grep -q "Cant save the level" "$WORK/out.txt" || fail "the message does not say the save failed"
cmp old.lev "$WORK/before.lev" || fail "the old level file was changed"
[ -d old.lev.saving ] || fail "the directory in the way was removed"

# A file that is not a level is left untouched.
printf 'NOTALEVEL and some more bytes' >other.lev
cp other.lev "$WORK/other_before"
start_game create other.lev
wait_exit 10
[ "$RC" = 1 ] || fail "a wrong file type ended with code $RC"
grep -q "Wrong filetype!" "$WORK/out.txt" || fail "no 'Wrong filetype!' message"
cmp other.lev "$WORK/other_before" || fail "the file that is not a level was changed"
echo "ok"
