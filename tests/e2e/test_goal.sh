#!/usr/bin/env bash
# A game from one level to the next in the real window, on a series file in
# the game folder whose first level is a short walk to the right end:
# holding Right completes it, the "Level complete" panel shows the run and
# the records file holds its time; Enter goes on to "Frost Well"; the pause
# menu's Choose level starts "Deep Mines", which records made open. With
# the timer setting the status line ends in the time. After the last level
# of a series the ending panel shows the totals, then the title, whose
# Continue plays the first again.
# Test-play in the editor ends at the goal with the panel, without
# records, and going on returns to the editor.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
. "$(dirname "$0")/goal_lib.sh"
start_xvfb
game_copy

# The first level: a short walk to the right end, an item on the way.
write_goal_level goal.lev i:0:270:160
printf 'goal.lev\nlevel2.lev\n\n# the last\nlevel3.lev\n' >series.txt
write_settings "timer = 1"

# Frost Well completed before: Deep Mines is open.
mkdir -p "$(dirname "$RECORDS")"
printf 'vkgame records 1\n%s completed=1 time=9000 score=300 deaths=2 name=Frost Well\n' \
  "$(hash_of level2.lev)" >"$RECORDS"

TIME='[0-9]:[0-9]{2}\.[0-9]{2}'

start_game
win=$(game_window)
wait_mapped "$win"
leave_title "$win"
wait_until 10 status_is goal.lev "Short Walk  Score: 0  Health: 3 +$TIME" ||
  fail "the first level of the series with the timer: $(cat "$WORK/status.txt")"

walk_to_goal
keep_shot level_panel
wait_until 5 grep -q "name=Short Walk" "$RECORDS" || fail "no record: $(cat "$RECORDS")"
line=$(grep "name=Short Walk" "$RECORDS")
[[ $line =~ ^$(hash_of goal.lev)\ completed=1\ time=([0-9]+)\ score=25\ deaths=0\ name=Short\ Walk$ ]] ||
  fail "the record: $line"
frames=${BASH_REMATCH[1]}
time=$(printf '%d:%02d.%02d' $((frames / 4200)) $((frames / 70 % 60)) $((frames % 70 * 100 / 70)))
shows 100 "Short Walk" "Score" "25" "Items" "1 / 1" "Enemies" "0 / 0" "Deaths" "Time" "$time" \
  "Best time" "Best score" || fail "the level panel: $(cat "$WORK/now.txt")"
grep -q "name=Frost Well" "$RECORDS" || fail "the records of Frost Well were lost: $(cat "$RECORDS")"

go_on_from "Level complete"
wait_until 10 status_is level2.lev "Frost Well  Score: 0  Health: 3 +$TIME" ||
  fail "Enter did not go on to Frost Well: $(cat "$WORK/status.txt")"

press p
wait_until 5 shows 100 "Paused" "Restart level" "Choose level" "Quit" ||
  fail "no pause menu: $(cat "$WORK/now.txt")"
shows 125 "Resume" || fail "Resume is not the focused entry"
keep_shot pause_menu
press Down
press Down
press Return
wait_until 5 shows 125 "Choose level" "Frost Well" || fail "no level choice: $(cat "$WORK/now.txt")"
shows 100 "Short Walk" "Deep Mines" "Back" || fail "the level choice: $(cat "$WORK/now.txt")"
keep_shot level_choice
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
leave_title "$win"
wait_until 10 status_is goal.lev "Short Walk  Score: 0  Health: 3 +$TIME" || fail "no Short Walk"
walk_to_goal
go_on_from "Level complete"
wait_until 5 shows 125 "All levels complete" || fail "no ending panel: $(cat "$WORK/now.txt")"
shows 100 "Levels" "1" "Score" "25" "Deaths" || fail "the ending panel: $(cat "$WORK/now.txt")"
keep_shot ending_panel
go_on_from "All levels complete"
leave_title "$win"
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
go_on_from "Level complete"
tool_bar() {
  screenshot_ppm bar
  "$SHOTINFO" edited.lev "$WORK/bar.ppm" 250 | grep -qx "status T <->  E <->  I <-> PS Delete Exit"
}
wait_until 10 tool_bar || fail "going on from test-play's panel did not return to the editor"
leave_editor
cmp -s "$RECORDS" records_before.txt || fail "test-play wrote records"
cmp -s goal.lev edited.lev || fail "test-play changed the level"
echo "ok"
