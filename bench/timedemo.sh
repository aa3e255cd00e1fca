#!/usr/bin/env bash
# The shipped first level's crossing timed in the real program, under a
# private Xvfb of 1920 x 1080 (the window at 4x): --timedemo --nodraw
# (target: at least 200,000 frames a second), with the display and without
# one named, then --timedemo, which draws
# and presents every frame at 4x, beside what presenting alone comes to:
# present_bench's frames presented back to back at 4x (every row changed,
# or a band of 16 rows as when little moves), and the least X client's
# full frames at 4x back to back (bench/ref/render_client.cpp), in the same
# run. Target: the drawn timedemo at least the client's frames a second.
# Each timing is run RUNS times (default 9); printed are the median and the
# best.
#
#   bench/timedemo.sh GAME_DIR [RUNS]
set -euo pipefail
GAME=$(cd "${1:?usage: bench/timedemo.sh GAME_DIR [RUNS]}" && pwd)
RUNS=${2:-9}
BENCH=$(cd "$(dirname "$0")" && pwd)
DEMO=$BENCH/../tests/demos/level1.dem
PRESENT_BENCH=$GAME/../bench/present_bench
WORK=$(mktemp -d /tmp/vktimedemo.XXXXXX)
XVFB=""
cleanup() {
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp -noreset 5>"$WORK/display" >/dev/null 2>&1 &
XVFB=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$WORK/display") XDG_CONFIG_HOME="$WORK/config"
# The window at 4x whatever the automatic scale would pick.
mkdir -p "$WORK/config/vkgame"
echo "scale = 4" >"$WORK/config/vkgame/vkgame.cfg"
cd "$GAME"

# Prints the median and the best of RUNS timings' frames a second.
# An argument "headless" first runs it without a display named.
timings() {
  local run=()
  if [ "${1:-}" = headless ]; then
    run=(env -u DISPLAY -u WAYLAND_DISPLAY)
    shift
  fi
  for _ in $(seq "$RUNS"); do
    "${run[@]}" ./vkgame --timedemo "$DEMO" "$@" </dev/null 2>/dev/null | tail -n 1 |
      sed -nE 's/^Timed ([0-9]+) frames in .* seconds: ([0-9]+) frames a second.*$/\2 \1/p'
  done | sort -n | awk '{fps[NR] = $1; frames = $2}
    END {printf "%d frames: median %d frames a second, best %d\n", frames, fps[int((NR + 1) / 2)], fps[NR]}'
}

c++ -O2 -o "$WORK/render_client" "$BENCH/ref/render_client.cpp" -lX11 -lXext -lXrender
echo "--timedemo --nodraw:   $(timings --nodraw)"
echo "  the same, no display: $(timings headless --nodraw)"
echo "--timedemo at 4x:      $(timings)"
if [ -x "$PRESENT_BENCH" ]; then
  "$PRESENT_BENCH" --benchmark_filter='BM_Present4x/rows:(200|16)$' --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_Present4x/ {rows = $1; sub(/.*rows:/, "", rows); sub(/"/, "", rows)
      printf "presenting alone at 4x, %s rows changed: %.0f us a frame (%.0f us of its processor time), %d frames a second\n",
        rows, $3, $4, 1e6 / $3}'
fi
for _ in $(seq "$RUNS"); do "$WORK/render_client" 4 --rate 700 | sed -nE 's/.*: ([0-9]+) frames a second$/\1/p'; done |
  sort -n | awk '{fps[NR] = $1} END {printf "reference, the least X client at 4x: median %d frames a second, best %d\n", fps[int((NR + 1) / 2)], fps[NR]}'
