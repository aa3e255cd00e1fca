#!/usr/bin/env bash
# A save that cannot be written ends with code 1 and its message, and the
# level file stays byte for byte as it was. The editor runs with a limit on
# the size of the files it writes (SIGXFSZ ignored), so that the save's
# writes fail as on a full disk.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy
blocks=$(for x in $(seq 0 16 1600); do printf 'b:3:%d:180 ' "$x"; done)
# shellcheck disable=SC2086
$LEV write old.lev 1640 200 40 100 $blocks e:1:200:150:150:0:260:0 i:2:100:150
cp old.lev "$WORK/before.lev"
[ "$(stat -c %s old.lev)" -gt 1024 ] || fail "the level is too small for the limit"

trap '' XFSZ
ulimit -S -f 1
start_editor old.lev
click_at 60 120
xdotool key Escape 2>/dev/null
wait_exit 10
ulimit -S -f unlimited
trap - XFSZ
[ "$RC" = 1 ] || fail "a failed save ended with code $RC"
grep -q "Error!" "$WORK/out.txt" || fail "no error message: $(cat "$WORK/out.txt")"
grep -q "Cant save the level: writing the new file failed! The old file is kept." "$WORK/out.txt" ||
  fail "the message does not say the save failed: $(cat "$WORK/out.txt")"
cmp old.lev "$WORK/before.lev" || fail "the old level file was changed"
! ls old.lev.saving* >/dev/null 2>&1 || fail "the new file was left behind"

# A file that is not a level is left untouched.
printf 'NOTALEVEL and some more bytes' >other.lev
cp other.lev "$WORK/other_before"
start_game create other.lev
wait_exit 10
[ "$RC" = 1 ] || fail "a wrong file type ended with code $RC"
grep -q "Wrong filetype!" "$WORK/out.txt" || fail "no 'Wrong filetype!' message"
cmp other.lev "$WORK/other_before" || fail "the file that is not a level was changed"
echo "ok"
