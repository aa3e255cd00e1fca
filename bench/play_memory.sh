#!/usr/bin/env bash
# Play's memory on a 65535 x 200 level: the resident memory of the real
# program (VmRSS and its peak VmHWM, from /proc/<pid>/status) once its
# window is shown and it has played a second, beside the same program on
# the shipped level1.lev as the reference from the same run, under a
# private Xvfb of 1920 x 1080. Target: the wide level's peak at most 1.5
# times the level's own 8-bit picture (65535 x 200 bytes) plus level 1's.
#
#   bench/play_memory.sh GAME_DIR
#
# The wide level: a floor two blocks deep along its whole width, a
# platform every 160 pixels, 200 enemies and 200 items.
. "$(dirname "$0")/../tests/e2e/lib.sh" "${1:?usage: bench/play_memory.sh GAME_DIR}"
start_xvfb 1920x1080
game_copy
PYTHONPATH="$E2E_DIR" python3 - <<'PY'
import levbytes
w, h = 65535, 200
blocks = []
for x in range(0, w - 15, 16):
    blocks += [(0, x, h - 32), (0, x, h - 16)]
    if x % 160 < 48:
        blocks.append((1, x, h - 80))
enemies = [(i % 7, 16 + i * 320, h - 48, 8 + i * 320, 0, 40 + i * 320, 0) for i in range(200)]
items = [(i % 3, 20 + i * 320, h - 100) for i in range(200)]
open("wide.lev", "wb").write(levbytes.level(w, h, 40, 100, blocks, enemies, items))
PY

# Plays level $1 for a second after its window shows; prints "rss hwm" in kB.
measure() {
  start_game "$1"
  wait_mapped "$(game_window)"
  sleep 1
  awk '/^VmRSS/ {r = $2} /^VmHWM/ {h = $2} END {print r, h}' /proc/"$GAME_PID"/status
  kill "$GAME_PID"
  wait_exit 10
}

read -r wide_rss wide_hwm <<<"$(measure wide.lev)"
read -r ref_rss ref_hwm <<<"$(measure level1.lev)"
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
picture_kb=$((65535 * 200 / 1024))
target_kb=$((picture_kb * 3 / 2 + ref_hwm))
echo "play on a 65535 x 200 level: resident $(mb "$wide_rss") MB, peak $(mb "$wide_hwm") MB (at most $(mb "$target_kb"))"
echo "reference, play on level1.lev: resident $(mb "$ref_rss") MB, peak $(mb "$ref_hwm") MB; the level's picture $(mb "$picture_kb") MB"
echo "the wide level's own share: $(mb $((wide_hwm - ref_hwm))) MB at the peak"
