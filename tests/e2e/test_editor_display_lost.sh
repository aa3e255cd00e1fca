#!/usr/bin/env bash
# The X server ending while the editor runs (a logout, a killed server):
# the editor saves the level as the close button does before the program
# ends, and lets go of its lock; during test-play the level in memory is
# play's, and the edits are in the autosave that test-play began with.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
game_copy
$LEV write base.lev 320 200 40 100 b:3:0:180

# Ends the X server under the editor and waits for the editor's end.
lose_display() {
  kill "$XVFB_PID"
  XVFB_PID=""
  wait_exit 20
  [ "$RC" = 1 ] || fail "$1: the lost display ended the editor with code $RC"
  grep -q "X connection to .* broken\|fatal IO error" "$WORK/err.txt" || fail "$1: no word of the display: $(cat "$WORK/err.txt")"
  [ ! -e "$2.lock" ] || fail "$1: the lock was left"
}

# Editing: the block placed is saved into the level.
start_xvfb
cp base.lev edit.lev
start_editor edit.lev
click_at 100 100
lose_display editing edit.lev
dump_has edit.lev "size 320 200 counts 2 0 0 player 40 100" "editing"
[ ! -e edit.lev.autosave ] || fail "editing: the autosave of the saved level was left"

# Test-play: the level file as it was, the edits in the autosave.
start_xvfb
cp base.lev play.lev
start_editor play.lev
click_at 100 100
press_until F5 title_matches "*test-play*" || fail "test-play did not start"
lose_display test-play play.lev
cmp -s play.lev base.lev || fail "test-play: play's level was saved over the level"
dump_has play.lev.autosave "size 320 200 counts 2 0 0 player 40 100" "test-play, the autosave"
grep -qF "The display was lost during test-play. The edits are in play.lev.autosave." "$WORK/err.txt" ||
  fail "test-play: no word of the autosave: $(cat "$WORK/err.txt")"
echo "ok"
