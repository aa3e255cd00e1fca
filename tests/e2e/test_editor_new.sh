#!/usr/bin/env bash
# A new level left at once with Escape is saved as the 41-byte empty level,
# with the editor's progress lines; the screen shows the tool bar.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy

start_editor new.lev
point 100 100
screenshot editor_new
[ "$(shot_colours editor_new)" -ge 3 ] || fail "the editor screen shows almost nothing"
leave_editor

$LEV write "$WORK/want.lev" 320 200 0 0
cmp new.lev "$WORK/want.lev" || fail "the new level's bytes differ: $(od -An -tu1 new.lev)"
! ls new.lev.saving* >/dev/null 2>&1 || fail "the temporary file was left behind"
grep -q "^Skapar ny fil$" "$WORK/out.txt" || fail "no 'Skapar ny fil' line"
grep -q "^Start\.\.\.$" "$WORK/out.txt" || fail "no 'Start...' line"
tail -c 13 "$WORK/out.txt" | grep -q "Back to DOS!" || fail "no 'Back to DOS!' at the end"
echo "ok"
