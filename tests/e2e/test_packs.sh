#!/usr/bin/env bash
# Level packs and My levels in the real window: --pack plays a pack's first
# level, the pack's own file of a bare name; its level choice shows the
# pack, Right and Left the other collections (the game's levels, My
# levels; a pack that names no level is not among them), and a level of My
# levels chosen there plays. --pack of a pack that names no level is refused.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/goal_lib.sh"
start_xvfb
game_copy

PACKS="$XDG_DATA_HOME/vkgame/packs"
MINE="$XDG_DATA_HOME/vkgame/levels"
mkdir -p "$PACKS/mypack" "$MINE" "$PACKS/empty"
# The pack's level1.lev is Deep Mines, not the game's Vorkan Hills.
cp level3.lev "$PACKS/mypack/level1.lev"
printf '# my pack\nlevel1.lev\n' >"$PACKS/mypack/series.txt"
printf '# nothing\n' >"$PACKS/empty/series.txt"
write_goal_level "$MINE/walk.lev"

code=0
./vkgame --pack "$PACKS/empty" </dev/null >"$WORK/empty.txt" 2>&1 || code=$?
[ "$code" = 1 ] || fail "an empty pack: code $code"
grep -q "names no level" "$WORK/empty.txt" || fail "an empty pack: $(cat "$WORK/empty.txt")"

start_game --pack "$PACKS/mypack"
win=$(game_window)
wait_mapped "$win"
wait_until 10 status_is level3.lev "Deep Mines  Score: 0  Health: 3" ||
  fail "--pack did not play the pack's level1.lev: $(cat "$WORK/status.txt")"
output_has "Loading level: $PACKS/mypack/level1.lev" || fail "not the pack's file: $(cat "$WORK/out.txt")"

press p
wait_until 5 shows 100 "Paused" "Choose level" || fail "no pause menu: $(cat "$WORK/now.txt")"
press Down
press Down
press Return
wait_until 5 shows 125 "mypack" || fail "the choice does not show the pack: $(cat "$WORK/now.txt")"
press Right
wait_until 5 shows 125 "The game's levels" || fail "Right: $(cat "$WORK/now.txt")"
shows 125 "Vorkan Hills" || fail "the game's levels: $(cat "$WORK/now.txt")"
press Left
wait_until 5 shows 125 "mypack" || fail "Left: $(cat "$WORK/now.txt")"
press Left
wait_until 5 shows 125 "My levels" || fail "Left again: $(cat "$WORK/now.txt")"
press Return
wait_until 10 status_is "$MINE/walk.lev" "Short Walk  Score: 0  Health: 3" ||
  fail "My levels' level did not play: $(cat "$WORK/status.txt")"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"
echo "ok"
