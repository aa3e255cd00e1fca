#!/usr/bin/env bash
# A damaged records file in the real program: named once on stderr, kept
# aside under another name and never overwritten, while the game goes on
# with empty records and writes a new file; a level named on the command
# line is played alone, its panel's going on playing it again; a second
# damaged file is kept under a name of its own beside the first.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/goal_lib.sh"
start_xvfb
game_copy

write_goal_level goal.lev
mkdir -p "$(dirname "$RECORDS")"
# Waits for the level's start, then walks to its goal.
start_and_walk() {
  wait_until 10 status_is goal.lev "Short Walk  Score: 0  Health: 3" || fail "no Short Walk"
  walk_to_goal
}
# The lines of stderr that speak of the records file.
records_lines() { grep -c "records.txt" "$WORK/err.txt" || true; }

printf 'vkgame records 1\nthis is no record\n' >"$RECORDS"
cp "$RECORDS" damaged_one.txt
start_game goal.lev
win=$(game_window)
wait_mapped "$win"
start_and_walk
wait_until 5 grep -q "name=Short Walk" "$RECORDS" || fail "no new records file: $(cat "$RECORDS")"
grep -qxF "$RECORDS: it is damaged: line 2 is no record; it is kept as $RECORDS.damaged and the records start empty." \
  "$WORK/err.txt" || fail "the damaged file was not named: $(cat "$WORK/err.txt")"
cmp -s "$RECORDS.damaged" damaged_one.txt || fail "the damaged file was not kept as it was"
[ "$(grep -c . "$RECORDS")" = 2 ] || fail "the new records: $(cat "$RECORDS")"

# Played alone: going on plays it again, and the second completion is
# written beside nothing else; the damage is named only once.
go_on_from "Level complete"
start_and_walk
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"
[ "$(records_lines)" = 1 ] || fail "the records file was named $(records_lines) times"
cmp -s "$RECORDS.damaged" damaged_one.txt || fail "the kept file was overwritten"
[ "$(grep -c "name=Short Walk" "$RECORDS")" = 1 ] || fail "the records: $(cat "$RECORDS")"

# Another damaged file: kept under a name of its own.
printf 'garbage\n' >"$RECORDS"
start_game goal.lev
win=$(game_window)
wait_mapped "$win"
start_and_walk
press_in "$win" Escape
wait_exit 10
[ "$(cat "$RECORDS.damaged.2")" = garbage ] || fail "the second damaged file was not kept"
cmp -s "$RECORDS.damaged" damaged_one.txt || fail "the first kept file was overwritten"
grep -q "name=Short Walk" "$RECORDS" || fail "no records after the second damaged file"
echo "ok"
