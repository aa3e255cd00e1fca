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

# Reads the screen with shotinfo against level $2, status text in colour $3.
look() {
  screenshot_ppm "$1"
  "$SHOTINFO" "$2" "$WORK/$1.ppm" "$3" >"$WORK/$1.txt"
}
field() { grep "^$2 " "$WORK/$1.txt" | cut -d' ' -f"$3-"; }
# 1 once the screen's status text in colour $3 reads $4 (level $2).
status_reads() {
  look "$1" "$2" "$3"
  [ "$(field "$1" status 2)" = "$4" ]
}
# Waits until the status text reads $4, and keeps the screenshot $1.
wait_status() {
  wait_until 20 status_reads "$@" || fail "$1: the status line reads: $(cat "$WORK/$1.txt")"
  screenshot "$1"
}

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
wait_status testplay run.lev 100 "Cave Run  Score: 0  Health: 3"
[ "$(field testplay view 2)" = "0 0" ] || fail "test-play's view: $(field testplay view 2)"
xdotool key Escape
wait_status back run.lev 250 "T <->  E <->  I <-> PS Delete Exit"

# From the pointer, with the view at the level's right end (End).
xdotool key End
wait_title "* - at 479,89 - *"
point 150 100                          # P = (320 - 1 + 150, 0 - 11 + 100)
xdotool key shift+F5
wait_status frompointer run.lev 100 "Cave Run  Score: 0  Health: 3"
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
  # The keys wait in the key buffer and are taken one a pass, in order.
  leave_editor
  if [ "$redo" = yes ]; then
    dump_has undo.lev "block 0 99 89 0 0 0 0" redo
  else
    grep -q "counts 0 0 0" <<<"$($LEV dump undo.lev)" || fail "undo: $($LEV dump undo.lev)"
  fi
done

# g, then clicks: P = (99, 89) rounded down to (96, 80), and an enemy's
# place and stops likewise; the title's readout shows it; the stops are
# marked in the view.
rm -f grid.lev
start_editor grid.lev
point 100 100
xdotool key g
wait_until 20 title_is "Vorkan Game 1 - block 0 - at 96,80 - 320 x 200 - grid" ||
  fail "the title reads: $(title)"
click_at 100 100
click_at 60 4                          # "E": an enemy with its stops, on the grid too
click_at 200 150 enemy
click_at 170 150 stop
click_at 260 150 stop
point 150 60
screenshot stops
leave_editor
dump_has grid.lev "block 0 96 80 0 0 0 0" grid
dump_has grid.lev "enemy 0 192 128 160 128 256 128" grid

# n, a name, Enter.
rm -f named.lev
start_editor named.lev
point 100 100
xdotool key n
xdotool type --delay 30 "Far Hills"
wait_status naming run.lev 240 "Name: Far Hills_"
xdotool key Return
leave_editor
dump_has named.lev "magic VKL100 name Far Hills ident 172" name
echo "ok"
