#!/usr/bin/env bash
# The first shipped level completed in the real window by a recorded
# crossing played back (tests/demos/level1.dem, at the game's pace): the
# "Level complete" panel stands with the run's figures, no records are
# written (a playback is not the player's run), Enter goes on to "Frost
# Well" with the keys the player's again, and the playback's end-state
# line is printed at the end. A timed playback of the same demo shows no
# panel and keeps no records either.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/goal_lib.sh"
DEMOS=$(cd "$E2E_DIR/../demos" && pwd)
start_xvfb
game_copy

want=$(cat "$DEMOS/level1.end")
[[ $want =~ ^Demo\ end:\ frames\ ([0-9]+),\ score\ ([0-9]+),\ health\ [0-9]+,\ deaths\ ([0-9]+), ]] ||
  fail "the demo's end line: $want"
frames=${BASH_REMATCH[1]} score=${BASH_REMATCH[2]} deaths=${BASH_REMATCH[3]}
time=$(printf '%d:%02d.%02d' $((frames / 4200)) $((frames / 70 % 60)) $((frames % 70 * 100 / 70)))
TIME='[0-9]:[0-9]{2}\.[0-9]{2}'

start_game --playdemo "$DEMOS/level1.dem"
win=$(game_window)
wait_mapped "$win"
wait_until 90 shows 125 "Level complete" || fail "no level panel after the playback: $(cat "$WORK/now.txt")"
shows 100 "Vorkan Hills" "Score" "$score" "Deaths" "$deaths" "Time" "$time" ||
  fail "the level panel: $(cat "$WORK/now.txt")"
shows 100 "Best time" && fail "the playback's panel shows records of its own"
[ ! -e "$RECORDS" ] || fail "the playback kept records: $(cat "$RECORDS")"

go_on_from "Level complete"
wait_until 10 status_is level2.lev "Frost Well  Score: 0  Health: 3" ||
  fail "Enter did not go on to Frost Well: $(cat "$WORK/status.txt")"
# Where the view and the player are in Frost Well.
where() {
  screenshot_ppm where
  "$SHOTINFO" level2.lev "$WORK/where.ppm" | grep -E '^(view|player) ' | tr '\n' ' '
}
moved() { [ "$(where)" != "$start" ]; }
start=$(where)
xdotool keydown --window "$win" Right 2>/dev/null
wait_until 10 moved || fail "the player does not move in Frost Well after the playback: $start"
xdotool keyup --window "$win" Right 2>/dev/null
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC: $(tail -n 3 "$WORK/out.txt")"
[ "$(grep -a '^Demo end: ' "$WORK/out.txt")" = "$want" ] ||
  fail "the playback's end line: $(grep -a '^Demo end: ' "$WORK/out.txt")"
[ -z "$(other_stderr)" ] || fail "stderr: $(other_stderr)"

# Timed, without a window: the same end, no panel to wait on, no records.
start_game --timedemo "$DEMOS/level1.dem" --nodraw
wait_exit 60
[ "$RC" = 0 ] || fail "--timedemo: exit code $RC"
[ "$(grep -a '^Demo end: ' "$WORK/out.txt")" = "$want" ] || fail "--timedemo's end line"
[ ! -e "$RECORDS" ] || fail "a timed playback kept records: $(cat "$RECORDS")"
echo "ok"
