#!/usr/bin/env bash
# Clicks in the editor window place a block, an item, an enemy with its two
# stops and the player start at P = (xoff - 1 + x, yoff - 11 + y); a hover
# and click in delete mode removes the item; Ctrl+Right grows the level;
# the saved level then loads in play mode.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy

start_editor made.lev
screenshot editor_toolbar
click_at 50 100                        # block 0 at (49, 89)
click_at 116 4                         # "I": items
click_at 150 100                       # item 0 at (149, 89)
click_at 60 4                          # "E": enemies
click_at 200 150 enemy                 # enemy 0 at (199, 139)
point 180 150 stop
screenshot editor_stop1
click_at 180 150 stop                  # first stop (179, 139)
click_at 260 150 stop                  # second stop (259, 139)
click_at 164 4                         # "PS"
click_at 20 50                         # player start (19, 39)
click_at 28 4                          # "-" blocks: block tool, kind 0
point 100 60
screenshot editor_pointer
click_at 190 4                         # "Delete"
point 152 102                          # over the item: Q = (152, 92)
screenshot editor_highlight
click_at 152 102
screenshot editor_deleted
leave_editor

$LEV dump made.lev >"$WORK/dump.txt"
cat >"$WORK/want.txt" <<'TXT'
magic VKL100 name Test Level 6 ident 172
size 320 200 counts 1 1 0 player 19 39
block 0 49 89 0 0 0 0
enemy 0 199 139 179 139 259 139
bytes 67
TXT
diff "$WORK/want.txt" "$WORK/dump.txt" || fail "the saved level differs"

# Ctrl+Right held: every pass steps on and widens the level by a column;
# held until the readout shows more than 340 columns. The passes come at
# most 70 times a second, so the level grows by no more columns than that
# from the key's press to the editor's end.
start_editor made.lev
grep -q "^Laddar blockdataLaddar fiendeLaddar sakdataStart\.\.\.$" "$WORK/out.txt" ||
  fail "no loading lines: $(cat "$WORK/out.txt")"
point 160 100
held_from=${EPOCHREALTIME/./}
xdotool keydown ctrl+Right
wait_until 20 width_above 340 || fail "Ctrl+Right did not grow the level: $(title)"
xdotool keyup ctrl+Right
leave_editor
held_ms=$(((${EPOCHREALTIME/./} - held_from) / 1000))
$LEV dump made.lev >"$WORK/dump2.txt"
width=$(awk '/^size/ {print $2}' "$WORK/dump2.txt")
[ "$width" -gt 340 ] || fail "Ctrl+Right did not grow the level: width $width"
[ "$width" -lt 500 ] || fail "the level grew faster than one column a pass: width $width"
[ "$width" -le $((320 + 77 * held_ms / 1000 + 3)) ] ||
  fail "the level grew faster than one column a pass: width $width after $held_ms ms"
grep -q "^enemy 0 199 139 179 139 259 139$" "$WORK/dump2.txt" || fail "the enemy did not survive the second run"
echo "grown to width $width"

# The saved level loads in play mode.
start_game made.lev
win=$(game_window)
wait_mapped "$win"
wait_colours 8
screenshot play_made
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "play mode ended with code $RC"
printf 'Loading level: made.lev\nIdent: 172\nLength: %s\nHeight: 200\n' "$width" >"$WORK/want_play.txt"
printf 'BlockCount: 1\nEnemyCount: 1\nItemCount: 0\nPlayer.x: 19\nPlayer.y: 39\n' >>"$WORK/want_play.txt"
grep -A8 "^Loading level" "$WORK/out.txt" | diff "$WORK/want_play.txt" - || fail "play loading lines differ"
echo "ok"
