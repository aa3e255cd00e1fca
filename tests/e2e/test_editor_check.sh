#!/usr/bin/env bash
# The editor's crossing check, properties page and Ctrl+S in the real
# window: c on a copy of the first level ends with "Crossed in" and its
# fairness figure, the editor
# answering meanwhile; on a level walled off with "No crossing"; p, a new
# width and Enter resize the level (the title's readout says so) and Ctrl+Z
# takes it back; Ctrl+S shows "Saved" and the file holds the level.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
. "$(dirname "$0")/goal_lib.sh"
start_xvfb
game_copy

cp level1.lev mine.lev
start_editor mine.lev
win=$WIN
point 160 100
xdotool key c
# The search runs over many passes: the pointer's moves still show.
point 200 120
wait_until 60 shows 240 "Crossed in" "fair" || fail "no crossing shown: $(cat "$WORK/now.txt")"
leave_editor
cmp -s mine.lev level1.lev || fail "the check changed the level"

wall=""
for y in $(seq 0 16 176); do wall="$wall b:0:160:$y"; done
# shellcheck disable=SC2086
$LEV write walled.lev 480 200 16 160 $wall
start_editor walled.lev
win=$WIN
point 160 100
xdotool key c
wait_until 60 shows 240 "No crossing" || fail "no furthest place shown: $(cat "$WORK/now.txt")"

# The properties page: the width 480 becomes 640.
xdotool key p
wait_until 10 shows 250 "Level properties" || fail "no properties page: $(cat "$WORK/now.txt")"
xdotool key Tab BackSpace BackSpace BackSpace 6 4 0 Return
wait_title "* - 640 x 200*"
xdotool key ctrl+z
wait_title "* - 480 x 200*"
xdotool key ctrl+y ctrl+s
wait_until 10 shows 240 "Saved" || fail "no Saved: $(cat "$WORK/now.txt")"
dump_has() { python3 "$E2E_DIR/levbytes.py" dump walled.lev | grep -q "$1"; }
wait_until 10 dump_has "^size 640 200 " || fail "the file: $(python3 "$E2E_DIR/levbytes.py" dump walled.lev | head -3)"
leave_editor
echo "ok"
