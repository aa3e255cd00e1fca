#!/usr/bin/env bash
# Frame pacing: the intervals between the presents of the running game over
# SECONDS (default 20), on a wide flat level where the view scrolls every
# frame with Right held, under a private Xvfb of 1920 x 1080 (the window at
# 4x). A preloaded shim notes the time of each present's flush to the
# server; printed are their count, the median and standard deviation of
# the intervals, and how many lie more than 1 ms from the 14.286 ms of the
# 70 Hz refresh.
#
#   bench/frame_pacing.sh GAME_DIR [SECONDS]
set -euo pipefail
GAME=$(cd "${1:?usage: bench/frame_pacing.sh GAME_DIR [SECONDS]}" && pwd)
SECONDS_RUN=${2:-20}
BENCH=$(cd "$(dirname "$0")" && pwd)
LEV="python3 $BENCH/../tests/e2e/levbytes.py"
WORK=$(mktemp -d /tmp/vkpace.XXXXXX)
XVFB=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
c++ -std=c++20 -shared -fPIC -O2 -o "$WORK/shim.so" "$BENCH/present_times_shim.cpp" -ldl
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp -noreset 5>"$WORK/display" >/dev/null 2>&1 &
XVFB=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$WORK/display") XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$WORK/game"
cp -a "$GAME"/. "$WORK/game/"
cd "$WORK/game"
floor=""
for x in $(seq 0 16 6384); do floor="$floor b:0:$x:176"; done
# shellcheck disable=SC2086
$LEV write wide.lev 6400 200 24 120 $floor
LD_PRELOAD="$WORK/shim.so" VK_PRESENT_TIMES="$WORK/times" ./vkgame wide.lev </dev/null >/dev/null 2>&1 &
GAME_PID=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name "Vorkan Game 1" 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
sleep 1
xdotool keydown --window "$win" Right
# The player walks to the view's margin first; from then on every frame scrolls.
sleep 3
: >"$WORK/mark"
sleep "$SECONDS_RUN"
xdotool key --window "$win" Escape
wait "$GAME_PID" || true
GAME_PID=""
python3 - "$WORK/times" "$SECONDS_RUN" <<'PY'
import statistics, sys
t = [int(l) for l in open(sys.argv[1])]
span = float(sys.argv[2]) * 1e9
end = t[-1] - 0.2e9
start = end - span
t = [x for x in t if start <= x <= end]
d = [(b - a) / 1e6 for a, b in zip(t, t[1:])]
off = sum(1 for x in d if abs(x - 14.286) > 1)
print(f"{len(t)} presents over {sys.argv[2]} s: median {statistics.median(d):.3f} ms, "
      f"sd {statistics.pstdev(d):.3f} ms, {off} more than 1 ms off 14.286 ms "
      f"(min {min(d):.3f}, max {max(d):.3f})")
PY
