#!/usr/bin/env bash
# The editor's tools in the real window at 4x: the palette takes a kind by
# a click; a row painted with the button held saves its blocks edge to
# edge; a selection dragged 32 pixels saves the objects moved; with the
# grid on, the object under the pointer shows where the grid puts it; a
# kill -9 after an edit, and the next opening offers the autosave, whose
# restore is saved. Screenshots of the palette, a selection, the overview
# and the grid stay in $SHOTS (set VK_SHOTS to keep them).
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
SHOTINFO="$GAME_DIR/../tests/shotinfo"
start_xvfb 1920x1080
game_copy
write_settings "scale = 4"

# Puts the pointer on picture pixel ($1, $2) of the 4x window at 0,0.
pt() {
  xdotool mousemove --window "$WIN" $((4 * $1 + 2)) $((4 * $2 + 2)) 2>/dev/null
}
# Succeeds when the title matches the extended regex $1.
title_says() { title | grep -Eq -- "$1"; }
# Points at picture pixel ($1, $2) and waits until the editor has seen it
# there, the title then showing P = ($3, $4).
point_at() {
  pt "$1" "$2"
  wait_until 10 title_says " - at $3,$4 " || fail "the pointer did not reach $1,$2: $(title)"
}
# Screenshot of the window as $SHOTS/$1.png.
shot() {
  import -window root -crop 1280x800+0+0 +repage "$SHOTS/$1.png"
}
# Succeeds when the picture's area ($1, $2, $3 x $4) shows more than one
# colour (something drawn there) or, with $5 = 1, exactly one.
area_colours() {
  local n
  n=$(import -window root -crop "$((4 * $3))x$((4 * $4))+$((4 * $1))+$((4 * $2))" +repage \
    -format %k info: 2>/dev/null)
  if [ "${5:-0}" = 1 ]; then [ "$n" = 1 ]; else [ "${n:-0}" -gt 1 ]; fi
}
drawn() { area_colours "$@" 0; }
blank() { area_colours "$@" 1; }
# Leaves the editor with Escape, waiting for its end.
escape_out() {
  press_in "$WIN" Escape
  wait_exit 10
  [ "$RC" = 0 ] || fail "the editor ended with code $RC"
}

# The palette: Tab, 2 for the enemies, a click on the fourth (kind 3): the
# enemy tool with kind 3 in hand; a click in the view then places it.
start_editor palette.lev
xdotool key Tab 2>/dev/null
wait_until 10 drawn 12 36 60 22 || fail "no palette"
shot palette_blocks
xdotool key 2 2>/dev/null
wait_until 10 blank 12 74 100 30 || fail "the palette shows no enemies"
pt $((12 + 3 * 22 + 11)) 47
shot palette_enemies
xdotool click 1
wait_until 10 title_says " - enemy 3 - " || fail "the palette's click: $(title)"
escape_out

# A painted row: pressed at (100, 100), P = (99, 89), moved to (170, 100):
# blocks of 16 at x 99, 115, 131, 147 and 163, one step of the record.
start_editor paint.lev
point_at 100 100 99 89
xdotool mousedown 1
pt 170 100
wait_until 10 drawn 163 99 16 16 || fail "the row was not painted"
xdotool mouseup 1
escape_out
$LEV dump paint.lev | grep '^block' >"$WORK/paint.txt"
printf 'block 0 %s 89 0 0 0 0\n' 99 115 131 147 163 >"$WORK/want_paint.txt"
diff "$WORK/want_paint.txt" "$WORK/paint.txt" || fail "the painted row saved other blocks"

# A selection dragged 32 pixels: x, a box around two of three blocks, then
# one of them dragged from (105, 105) to (137, 105).
$LEV write select.lev 320 200 0 0 b:0:100:90 b:1:116:90 b:2:200:90 e:0:100:130:60:130:160:130
start_editor select.lev
xdotool key x 2>/dev/null
wait_until 10 title_says " - select - " || fail "no select tool"
pt 90 90
xdotool mousedown 1
pt 140 130
wait_until 10 drawn 95 88 40 4 || fail "no box while dragging"
xdotool mouseup 1
wait_until 10 drawn 99 99 1 17 || fail "no frames around the selection"
shot selection
pt 105 105
xdotool mousedown 1
pt 137 105
wait_until 10 drawn 148 100 16 16 || fail "the selection does not follow the drag"
xdotool mouseup 1
wait_until 10 blank 100 100 16 16 || fail "the selection did not move"
escape_out
$LEV dump select.lev >"$WORK/select.txt"
grep -qx "block 0 132 90 0 0 0 0" "$WORK/select.txt" || fail "moved: $(cat "$WORK/select.txt")"
grep -qx "block 1 148 90 0 0 0 0" "$WORK/select.txt" || fail "moved: $(cat "$WORK/select.txt")"
grep -qx "block 2 200 90 0 0 0 0" "$WORK/select.txt" || fail "not selected, moved: $(cat "$WORK/select.txt")"
grep -qx "enemy 0 100 130 60 130 160 130" "$WORK/select.txt" || fail "the enemy moved: $(cat "$WORK/select.txt")"

# The overview and the grid, on the shipped level.
cp level1.lev look.lev
start_editor look.lev
xdotool key o 2>/dev/null
wait_until 10 blank 0 130 320 60 || fail "no overview"
shot overview
xdotool key o 2>/dev/null
# With the grid on, P = (102, 96) snaps to (96, 96): the block is drawn
# from picture column 96, left of the pointer; without it, from 102.
escape_out
start_editor grid.lev
point_at 103 107 102 96
wait_until 10 blank 96 106 6 16 || fail "the block shows left of the pointer without the grid"
xdotool key g 2>/dev/null
wait_until 10 title_says " - at 96,96 - .* - grid$" || fail "no grid: $(title)"
wait_until 10 drawn 96 106 6 16 || fail "the grid's object is not where the click will place it"
shot grid
xdotool click 1
escape_out
$LEV dump grid.lev | grep -qx "block 0 96 96 0 0 0 0" || fail "grid: $($LEV dump grid.lev)"

# A kill -9 after an edit: F5 wrote the autosave first; the next opening
# asks, y restores it, and Escape saves it.
start_editor killed.lev
point_at 50 100 49 89
xdotool click 1
xdotool key F5 2>/dev/null
wait_until 10 title_says "test-play" || fail "no test-play"
wait_until 10 test -s killed.lev.autosave || fail "no autosave before the test-play"
kill -9 "$GAME_PID"
wait_exit 10
[ ! -e killed.lev ] || fail "the killed editor saved"
start_editor killed.lev
# Reads the tool bar row of a screenshot, shrunk to 320 x 200, in colour 240.
question() {
  shot ask
  shrink_shot ask 4 ask_small
  convert "$SHOTS/ask_small.png" ppm:"$WORK/ask.ppm"
  "$SHOTINFO" level1.lev "$WORK/ask.ppm" 240 | grep -q "^status Restore the autosave? (y/n)$"
}
wait_until 10 question || fail "the autosave was not offered: $("$SHOTINFO" level1.lev "$WORK/ask.ppm" 240 | head -n 1)"
xdotool key y 2>/dev/null
wait_until 10 drawn 49 99 16 16 || fail "the autosave's block is not shown"
escape_out
$LEV dump killed.lev | grep -qx "block 0 49 89 0 0 0 0" || fail "restored: $($LEV dump killed.lev)"
[ ! -e killed.lev.autosave ] || fail "the save left the autosave"
echo "ok"
