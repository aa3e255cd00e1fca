#!/usr/bin/env bash
# The window's close button acts as Escape: play ends normally, and the
# editor saves the level first.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
WMCLOSE="$GAME_DIR/../tests/wmclose"
start_xvfb
game_copy

start_game
win=$(game_window)
wait_mapped "$win"
wait_colours 8
"$WMCLOSE" "$win"
wait_exit 10
[ "$RC" = 0 ] || fail "play: exit code $RC"
tail -n 1 "$WORK/out.txt" | grep -qx "Back to DOS!" || fail "play: no Back to DOS!"

rm -f closed.lev
start_editor closed.lev
click_at 100 100
"$WMCLOSE" "$WIN"
wait_exit 10
[ "$RC" = 0 ] || fail "editor: exit code $RC"
[ "$(stat -c %s closed.lev)" = 54 ] || fail "editor: the level with one block was not saved"
echo "ok"
