#!/usr/bin/env bash
# Each shipped level's demo (tests/demos/LEVEL.dem, a crossing made by the
# level tests' search) played with --timedemo --nodraw in the real program
# ends in its expected end-state line (LEVEL.end), with its figures as the
# last line. A change of a level or of play that is meant re-records them
# all with scripts/record_demos.sh. A timing without drawing needs no
# display: these run with none named. A demo whose input goes on past the
# goal ends with the frame that completes the level.
. "$(dirname "$0")/lib.sh" "$1"
DEMOS=$(cd "$E2E_DIR/../demos" && pwd)
unset DISPLAY WAYLAND_DISPLAY
game_copy

count=0
for demo in "$DEMOS"/*.dem; do
  name=$(basename "$demo" .dem)
  want=$(cat "$DEMOS/$name.end")
  start_game --timedemo "$demo" --nodraw
  wait_until 60 game_ended || fail "$name: the demo did not end"
  wait_exit 1
  [ "$RC" = 0 ] || fail "$name: exit code $RC: $(tail -n 2 "$WORK/out.txt") (a level or play changed on purpose? scripts/record_demos.sh records the demos again)"
  got=$(grep -a '^Demo end: ' "$WORK/out.txt" || true)
  [ "$got" = "$want" ] || fail "$name: ended in: $got; expected: $want"
  frames=$(echo "$want" | sed -E 's/^Demo end: frames ([0-9]+),.*/\1/')
  timed=$(tail -n 1 "$WORK/out.txt")
  echo "$timed" | grep -Eq "^Timed $frames frames in [0-9.]+ seconds: [0-9]+ frames a second$" ||
    fail "$name: the last line is not the timing: $timed"
  echo "$name: $got; $timed"
  count=$((count + 1))
done
[ "$count" -ge 3 ] || fail "only $count shipped demos in $DEMOS"

# The first level's demo with 200 more frames of walking right after the
# completing one, as the demo fuzz corpus's seeds make it.
python3 -B - "$DEMOS/level1.dem" past.dem "$E2E_DIR/../../fuzz" <<'PY'
import sys
sys.path.insert(0, sys.argv[3])
import seeds
with open(sys.argv[1], "rb") as f:
    shipped = f.read()
with open(sys.argv[2], "wb") as f:
    f.write(seeds.past_the_goal(shipped))
PY
want=$(cat "$DEMOS/level1.end")
start_game --timedemo past.dem --nodraw
wait_until 60 game_ended || fail "the demo past the goal did not end"
wait_exit 1
[ "$RC" = 0 ] || fail "the demo past the goal: exit code $RC: $(tail -n 2 "$WORK/out.txt")"
got=$(grep -a '^Demo end: ' "$WORK/out.txt" || true)
[ "$got" = "$want" ] || fail "the demo past the goal ended in: $got; expected: $want"
echo "past the goal: $got"
echo "ok"
