#!/usr/bin/env bash
# The designer's keys in the real window: F5 plays the level in the window
# (the status line shows its name) and Escape brings the tool bar back;
# Shift+F5 starts play at the pointer; the close button during test-play
# ends the editor; Ctrl+Z and Ctrl+Y undo and redo a placed block; g snaps
# a click to the grid; n, a name and Enter name the level.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
SHOTINFO="$GAME_DIR/../tests/shotinfo"
WMCLOSE="$GAME_DIR/../tests/wmclose"
start_xvfb
game_copy

# Reads a screenshot with shotinfo against level $2, status text in colour $3.
look() {
  screenshot "$1"
  convert "$SHOTS/$1.png" ppm:"$WORK/$1.ppm"
  "$SHOTINFO" "$2" "$WORK/$1.ppm" "$3" >"$WORK/$1.txt"
}
field() { grep "^$2 " "$WORK/$1.txt" | cut -d' ' -f"$3-"; }

# A 640 x 200 level named "Cave Run" with a floor and a pillar on it (so
# that its two halves differ), its start at the left.
floor="b:5:500:168 b:5:500:152"
for x in $(seq 0 16 624); do floor="$floor b:0:$x:184"; done
# shellcheck disable=SC2086
$LEV write run.lev 640 200 40 100 "name=Cave Run" $floor
cp run.lev run_before.lev

start_editor run.lev
point 160 100
xdotool key F5
sleep 1.5
look testplay run.lev 100
[ "$(field testplay status 2)" = "Cave Run  Score: 0  Health: 3" ] ||
  fail "test-play's status line: $(cat "$WORK/testplay.txt")"
[ "$(field testplay view 2)" = "0 0" ] || fail "test-play's view: $(field testplay view 2)"
xdotool key Escape
sleep 0.5
look back run.lev 250
[ "$(field back status 2)" = "T <->  E <->  I <-> PS Delete Exit" ] ||
  fail "no tool bar after test-play: $(field back status 2)"

# From the pointer, with the view at the level's right end (End).
xdotool key End
sleep 0.3
point 150 100                          # P = (320 - 1 + 150, 0 - 11 + 100)
xdotool key shift+F5
sleep 0.5
look frompointer run.lev 100
[ "$(field frompointer view 2)" = "320 0" ] || fail "Shift+F5's view: $(field frompointer view 2)"
[ "$(field frompointer player 2 | cut -d' ' -f1)" = 149 ] ||
  fail "Shift+F5's player: $(field frompointer player 2)"
# The close button in test-play ends the editor; nothing was edited.
"$WMCLOSE" "$WIN"
wait_exit 10
[ "$RC" = 0 ] || fail "close during test-play: exit code $RC"
tail -n 1 "$WORK/out.txt" | grep -qx "Back to DOS!" || fail "close during test-play: no Back to DOS!"
cmp run.lev run_before.lev || fail "test-play changed the level file"

# Ctrl+Z takes a placed block back; Ctrl+Y puts it there again.
for redo in no yes; do
  rm -f undo.lev
  start_editor undo.lev
  click_at 100 100
  xdotool key ctrl+z
  [ "$redo" = yes ] && xdotool key ctrl+y
  sleep 0.3
  leave_editor
  if [ "$redo" = yes ]; then
    $LEV dump undo.lev | grep -qx "block 0 99 89 0 0 0 0" || fail "redo: $($LEV dump undo.lev)"
  else
    $LEV dump undo.lev | grep -q "counts 0 0 0" || fail "undo: $($LEV dump undo.lev)"
  fi
done

# g, then clicks: P = (99, 89) rounded down to (96, 80), and an enemy's
# place and stops likewise; the title's readout shows it; the stops are
# marked in the view.
rm -f grid.lev
start_editor grid.lev
point 100 100
xdotool key g
sleep 0.3
title=$(xdotool getwindowname "$WIN")
[ "$title" = "Vorkan Game 1 - block 0 - at 96,80 - 320 x 200 - grid" ] || fail "the title reads: $title"
click_at 100 100
click_at 60 4                          # "E": an enemy with its stops, on the grid too
click_at 200 150
click_at 170 150
click_at 260 150
point 150 60
sleep 0.3
screenshot stops
leave_editor
$LEV dump grid.lev | grep -qx "block 0 96 80 0 0 0 0" || fail "grid: $($LEV dump grid.lev)"
$LEV dump grid.lev | grep -qx "enemy 0 192 128 160 128 256 128" || fail "grid: $($LEV dump grid.lev)"

# n, a name, Enter.
rm -f named.lev
start_editor named.lev
point 100 100
xdotool key n
sleep 0.2
xdotool type --delay 30 "Far Hills"
sleep 0.2
screenshot naming
xdotool key Return
sleep 0.2
leave_editor
$LEV dump named.lev | grep -q "^magic VKL100 name Far Hills ident 172$" || fail "name: $($LEV dump named.lev)"
echo "ok"
