#!/usr/bin/env bash
# Takes the README's picture of each level of the series (assets/series.txt):
# the built game (build/game/) plays the level's shipped demo under a private
# Xvfb, and once the window shows the level, its 320 x 200 picture is saved
# as docs/levels/NAME.png. Run it when a level or the art has changed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tests/e2e/lib.sh" "$ROOT/build/game"
OUT=$ROOT/docs/levels
mkdir -p "$OUT"
start_xvfb
game_copy
while read -r level; do
  case $level in '' | \#*) continue ;; esac
  name=${level%.lev}
  start_game --playdemo "$ROOT/tests/demos/$name.dem"
  wait_until 30 window_found || fail "$level: no window"
  wait_until 30 shows_colours 24 || fail "$level: the window shows no level"
  import -window root -crop 320x200+0+0 +repage -strip -define png:compression-level=9 "$OUT/$name.png"
  kill "$GAME_PID" 2>/dev/null || true
  wait_exit 20
  echo "$OUT/$name.png: $(stat -c %s "$OUT/$name.png") bytes"
done <"$ROOT/assets/series.txt"
