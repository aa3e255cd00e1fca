#!/usr/bin/env bash
# A game from one level to the next in the real window, on a series file in
# the game folder whose first level is a short walk to the right end:
# holding Right completes it, the "Level complete" panel shows the run and
# the records file holds its time; Enter goes on to "Frost Well"; the pause
# menu's Choose level starts "Deep Mines", which records made open. With
# the timer setting the status line ends in the time. After the last level
# of a series the ending panel shows the totals and the first comes again.
# Test-play in the editor ends at the goal with the panel, without
# records, and going on returns to the editor.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
SHOTINFO="$GAME_DIR/../tests/shotinfo"
SHOTTEXT="$GAME_DIR/../tests/shottext"
RECORDS="$XDG_DATA_HOME/vkgame/records.txt"
start_xvfb
game_copy

# A floor, the player 64 pixels from the right end, an item on the way.
floor=""
for x in $(seq 0 16 336); do floor="$floor b:0:$x:176"; done
# shellcheck disable=SC2086
$LEV write goal.lev 352 200 240 140 "name=Short Walk" $floor i:0:270:160
printf 'goal.lev\nlevel2.lev\n\n# the last\nlevel3.lev\n' >series.txt
write_settings "timer = 1"

# The hash by which the records know a level file: FNV-1a of its bytes.
hash_of() {
  python3 -c 'import sys
h = 0xcbf29ce484222325
for b in open(sys.argv[1], "rb").read():
    h = ((h ^ b) * 0x100000001b3) % 2**64
print("%016x" % h)' "$1"
}
# Frost Well completed before: Deep Mines is open.
mkdir -p "$(dirname "$RECORDS")"
printf 'vkgame records 1\n%s completed=1 time=9000 score=300 deaths=2 name=Frost Well\n' \
  "$(hash_of level2.lev)" >"$RECORDS"

# Succeeds when a screenshot shows every text in palette colour $1.
shows() {
  local colour=$1; shift
  screenshot now
  convert "$SHOTS/now.png" ppm:"$WORK/now.ppm"
  "$SHOTTEXT" "$WORK/now.ppm" "$colour" "$@" >"$WORK/now.txt"
}
# Succeeds when the status line, read against level $1, matches regex $2.
status_is() {
  screenshot status
  convert "$SHOTS/status.png" ppm:"$WORK/status.ppm"
  "$SHOTINFO" "$1" "$WORK/status.ppm" >"$WORK/status.txt"
  grep -Eq "^status $2\$" "$WORK/status.txt"
}
press() { xdotool key --window "$win" "$1" 2>/dev/null; }
# Holds Right until the level's panel stands.
walk_to_goal() {
  xdotool keydown --window "$win" Right 2>/dev/null
  wait_until 20 shows 125 "Level complete" || fail "no level panel: $(cat "$WORK/now.txt")"
  xdotool keyup --window "$win" Right 2>/dev/null
}
TIME='[0-9]:[0-9]{2}\.[0-9]{2}'

start_game
win=$(game_window)
wait_mapped "$win"
wait_until 10 status_is goal.lev "Short Walk  Score: 0  Health: 3 +$TIME" ||
  fail "the first level of the series with the timer: $(cat "$WORK/status.txt")"

walk_to_goal
cp "$SHOTS/now.png" "$SHOTS/level_panel.png"
wait_until 5 grep -q "name=Short Walk" "$RECORDS" || fail "no record: $(cat "$RECORDS")"
line=$(grep "name=Short Walk" "$RECORDS")
[[ $line =~ ^$(hash_of goal.lev)\ completed=1\ time=([0-9]+)\ score=25\ deaths=0\ name=Short\ Walk$ ]] ||
  fail "the record: $line"
frames=${BASH_REMATCH[1]}
time=$(printf '%d:%02d.%02d' $((frames / 4200)) $((frames / 70 % 60)) $((frames % 70 * 100 / 70)))
shows 100 "Short Walk" "Score" "25" "Items" "1 / 1" "Enemies" "0 / 0" "Deaths" "Time" "$time" \
  "Best time" "Best score" || fail "the level panel: $(cat "$WORK/now.txt")"
grep -q "name=Frost Well" "$RECORDS" || fail "the records of Frost Well were lost: $(cat "$RECORDS")"

press Return
wait_until 10 status_is level2.lev "Frost Well  Score: 0  Health: 3 +$TIME" ||
  fail "Enter did not go on to Frost Well: $(cat "$WORK/status.txt")"

press p
wait_until 5 shows 100 "Paused" "Restart level" "Choose level" "Quit" ||
  fail "no pause menu: $(cat "$WORK/now.txt")"
shows 125 "Resume" || fail "Resume is not the focused entry"
cp "$SHOTS/now.png" "$SHOTS/pause_menu.png"
press Down
press Down
press Return
wait_until 5 shows 125 "Choose level" "Frost Well" || fail "no level choice: $(cat "$WORK/now.txt")"
shows 100 "Short Walk" "Deep Mines" "Back" || fail "the level choice: $(cat "$WORK/now.txt")"
cp "$SHOTS/now.png" "$SHOTS/level_choice.png"
press Down
press Return
wait_until 10 status_is level3.lev "Deep Mines  Score: 0  Health: 3 +$TIME" ||
  fail "Choose level did not start Deep Mines: $(cat "$WORK/status.txt")"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"
[ -z "$(other_stderr)" ] || fail "stderr: $(other_stderr)"

# The last level of a series: its panel, then the ending panel, then the
# first level again.
printf 'goal.lev\n' >series.txt
start_game
win=$(game_window)
wait_mapped "$win"
wait_until 10 status_is goal.lev "Short Walk  Score: 0  Health: 3 +$TIME" || fail "no Short Walk"
walk_to_goal
press Return
wait_until 5 shows 125 "All levels complete" || fail "no ending panel: $(cat "$WORK/now.txt")"
shows 100 "Levels" "1" "Score" "25" "Deaths" || fail "the ending panel: $(cat "$WORK/now.txt")"
cp "$SHOTS/now.png" "$SHOTS/ending_panel.png"
press Return
wait_until 10 status_is goal.lev "Short Walk  Score: 0  Health: 3 +$TIME" ||
  fail "the first level did not come again: $(cat "$WORK/status.txt")"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"

cp goal.lev edited.lev
cp "$RECORDS" records_before.txt
start_editor edited.lev
point 160 100
win=$WIN
press F5
wait_until 10 status_is edited.lev "Short Walk  Score: 0  Health: 3 +$TIME" || fail "no test-play"
walk_to_goal
shows 100 "Short Walk" "Time" || fail "test-play's panel: $(cat "$WORK/now.txt")"
shows 100 "Best time" && fail "test-play's panel shows records"
press Return
tool_bar() {
  screenshot bar
  convert "$SHOTS/bar.png" ppm:"$WORK/bar.ppm"
  "$SHOTINFO" edited.lev "$WORK/bar.ppm" 250 | grep -qx "status T <->  E <->  I <-> PS Delete Exit"
}
wait_until 10 tool_bar || fail "going on from test-play's panel did not return to the editor"
leave_editor
cmp -s "$RECORDS" records_before.txt || fail "test-play wrote records"
cmp -s goal.lev edited.lev || fail "test-play changed the level"
echo "ok"
