#!/usr/bin/env bash
# The series played from its title screen in the real window: Continue
# names and starts the first level not yet completed, after an intro card
# with its number and name; Choose level picks among the open levels with
# Left and Right; Escape on the title quits with code 0.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/goal_lib.sh"
start_xvfb
game_copy

# Vorkan Hills completed before: Continue goes on with Frost Well.
mkdir -p "$(dirname "$RECORDS")"
printf 'vkgame records 1\n%s completed=1 time=9000 score=300 deaths=2 name=Vorkan Hills\n' \
  "$(hash_of level1.lev)" >"$RECORDS"

start_game
win=$(game_window)
wait_mapped "$win"
wait_until 20 shows 125 "Continue: Frost Well" || fail "no Continue on Frost Well: $(cat "$WORK/now.txt")"
shows 100 "New game" "< Vorkan Hills >" "Controls" "Sound" "Quit" ||
  fail "the title's entries: $(cat "$WORK/now.txt")"
keep_shot title
press Return
wait_until 10 shows 125 "Level 2" || fail "no intro card: $(cat "$WORK/now.txt")"
shows 100 "Frost Well" || fail "the card's name: $(cat "$WORK/now.txt")"
wait_until 10 status_is level2.lev "Frost Well  Score: 0  Health: 3" ||
  fail "Continue did not start Frost Well: $(cat "$WORK/status.txt")"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"

# Choose level: Right goes from Vorkan Hills to the next open level, Frost
# Well; Deep Mines is locked and passed over.
start_game
win=$(game_window)
wait_mapped "$win"
wait_until 20 shows 100 "< Vorkan Hills >" || fail "no level choice on the title"
press Down
press Down
press Right
wait_until 5 shows 125 "< Frost Well >" || fail "Right did not choose Frost Well: $(cat "$WORK/now.txt")"
press Right
wait_until 5 shows 125 "< Vorkan Hills >" || fail "Right passed over no locked level: $(cat "$WORK/now.txt")"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "Escape on the title: exit code $RC"
[ -z "$(other_stderr)" ] || fail "stderr: $(other_stderr)"
echo "ok"
