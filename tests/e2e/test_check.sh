#!/usr/bin/env bash
# vkgame --check with no display: a shipped level is crossed (its frames
# and fairness, code 0), a level walled off is not (the furthest place,
# code 1), and a pack folder is checked level by level, a bad one named.
. "$(dirname "$0")/lib.sh" "$1"
game_copy
unset DISPLAY WAYLAND_DISPLAY

./vkgame --check level1.lev >"$WORK/one.txt" 2>&1 || fail "level1.lev: code $?: $(cat "$WORK/one.txt")"
grep -qE '^level1\.lev: crossed in [0-9]+ frames \([0-9.]+ s\), fair [0-9.]+ %$' "$WORK/one.txt" ||
  fail "level1.lev: $(cat "$WORK/one.txt")"

# A wall of blocks from the top to the ground, 160 pixels in, and a floor
# (the level's bottom edge is no floor: a fall onto it is a death).
wall=""
for y in $(seq 0 16 176); do wall="$wall b:0:160:$y"; done
for x in $(seq 0 16 464); do [ "$x" = 160 ] || wall="$wall b:0:$x:184"; done
# shellcheck disable=SC2086
python3 "$E2E_DIR/levbytes.py" write walled.lev 480 200 16 160 $wall
code=0
./vkgame --check walled.lev >"$WORK/walled.txt" 2>&1 || code=$?
[ "$code" = 1 ] || fail "walled.lev: code $code: $(cat "$WORK/walled.txt")"
grep -qE '^walled\.lev: no crossing found; furthest at \((1[2-4][0-9]), [0-9]+\) of 480 x 200$' \
  "$WORK/walled.txt" || fail "walled.lev: $(cat "$WORK/walled.txt")"

mkdir pack
cp level2.lev walled.lev pack/
echo "not a level" >pack/bad.lev
printf '# a pack\nlevel2.lev\nbad.lev\nwalled.lev\n' >pack/series.txt
code=0
./vkgame --check pack >"$WORK/pack.txt" 2>&1 || code=$?
[ "$code" = 1 ] || fail "the pack: code $code: $(cat "$WORK/pack.txt")"
grep -q '^pack/level2\.lev: crossed in ' "$WORK/pack.txt" || fail "pack: $(cat "$WORK/pack.txt")"
grep -q '^pack/bad\.lev: no level: ' "$WORK/pack.txt" || fail "pack: $(cat "$WORK/pack.txt")"
grep -q '^pack/walled\.lev: no crossing found' "$WORK/pack.txt" || fail "pack: $(cat "$WORK/pack.txt")"
grep -qx '1 of 3 levels can be crossed' "$WORK/pack.txt" || fail "pack: $(cat "$WORK/pack.txt")"
echo "ok"
