#!/usr/bin/env bash
# The autosave and the ways out that throw edits away: after Ctrl+Q and y
# the autosave that test-play wrote is gone, so the next opening offers
# nothing; n to the offer of an autosave puts it aside under a name of its
# own, an autosave put aside before kept as it was.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
SHOTINFO="$GAME_DIR/../tests/shotinfo"
start_xvfb
game_copy

# 1 when the tool bar row reads the question $1.
asks() {
  screenshot_ppm ask
  "$SHOTINFO" level1.lev "$WORK/ask.ppm" 240 | grep -qxF "status $1"
}

start_editor thrown.lev
click_at 100 100
press_until F5 title_matches "*test-play*" || fail "test-play did not start"
wait_until 20 test -s thrown.lev.autosave || fail "no autosave before the test-play"
# One Escape: a second would leave the editor with a save.
xdotool key Escape
wait_until 20 not title_matches "*test-play*" || fail "test-play did not end"
xdotool key ctrl+q y
wait_exit 20
[ "$RC" = 0 ] || fail "Ctrl+Q: exit code $RC"
[ -z "$(ls thrown.lev* 2>/dev/null)" ] || fail "Ctrl+Q left files: $(ls thrown.lev*)"

$LEV write aside.lev 320 200 40 100 b:3:0:180
$LEV write aside.lev.autosave 320 200 40 100 b:3:0:180 b:3:16:180
touch -d '2001-02-03 04:05:06' aside.lev
echo "put aside before" >aside.lev.autosave.old
cp aside.lev.autosave "$WORK/autosave_before"
start_editor aside.lev
wait_until 20 asks "Restore the autosave? (y/n)" || fail "the autosave was not offered: $("$SHOTINFO" level1.lev "$WORK/ask.ppm" 240 | head -n 1)"
xdotool key n
wait_until 20 not test -e aside.lev.autosave || fail "n did not put the autosave aside"
[ "$(cat aside.lev.autosave.old)" = "put aside before" ] || fail "n wrote over the autosave put aside before"
cmp -s aside.lev.autosave.old.2 "$WORK/autosave_before" || fail "the autosave is not aside as aside.lev.autosave.old.2"
leave_editor
echo "ok"
