#!/usr/bin/env bash
# A failed X request does not end the game: with its window destroyed by
# another client, the game's requests on it fail; each kind of failure is
# reported on stderr once, the frames go on, and a stop signal still ends
# the game the clean way ("Back to DOS!", then by the signal).
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
write_busy_level busy.lev

# 1 once the game reported an X error; fails at once if the game ended.
reported() {
  grep -q '^X error: ' "$WORK/err.txt" && return 0
  game_runs || fail "the game ended at an X error: $(cat "$WORK/err.txt")"
  return 1
}

start_game busy.lev
win=$(game_window)
wait_mapped "$win"
wait_colours 8
xdotool windowclose "$win"
wait_until 20 reported || fail "no X error was reported: $(cat "$WORK/err.txt")"
wait_frames 70
kill -s TERM "$GAME_PID"
wait_exit 20
[ "$RC" = $((128 + $(kill -l TERM))) ] ||
  fail "the game ended with code $RC after an X error: $(cat "$WORK/err.txt")"
[ "$(tail -n 1 "$WORK/out.txt")" = "Back to DOS!" ] || fail "no clean shutdown: $(tail -c 200 "$WORK/out.txt")"
twice=$(grep '^X error: ' "$WORK/err.txt" | sed 's/ on resource .*//' | sort | uniq -d)
[ -z "$twice" ] || fail "a kind of X error was reported more than once: $twice"
echo "ok"
