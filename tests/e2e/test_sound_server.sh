#!/usr/bin/env bash
# The game plays through a real sound server (a private PulseAudio with a
# null sink, as a desktop's server looks to the game): its stream reaches
# the sink and is not silent, the frames go on at 70 a second while the
# music plays, and m (mute) and p (pause) turn the sound into silence and
# bring it back.
. "$(dirname "$0")/lib.sh" "$1"
. "$E2E_DIR/sound_lib.sh"
start_xvfb
game_copy
start_pulse
# The times of the presents, noted by a preloaded shim, count the frames.
c++ -std=c++20 -shared -fPIC -O1 -o "$WORK/times.so" "$E2E_DIR/../../bench/present_times_shim.cpp" -ldl
floor=""
for x in $(seq 0 16 6384); do floor="$floor b:0:$x:176"; done
# shellcheck disable=SC2086
$LEV write wide.lev 6400 200 24 120 $floor
now_ns() { python3 -c 'import time; print(time.monotonic_ns())'; }

LD_PRELOAD="$WORK/times.so" VK_PRESENT_TIMES="$WORK/times" start_game wide.lev
win=$(game_window)
wait_mapped "$win"
wait_until 20 sink_input_exists || fail "no stream reached the server: $(cat "$WORK/err.txt")"
wait_until 20 layer_stream || fail "the stream is not the sound layer's own: $(pactl list sink-inputs)"
[ ! -s "$WORK/err.txt" ] || fail "the game said something: $(cat "$WORK/err.txt")"
wait_until 20 next_sounds || fail "the music reaching the server is silent"

# The view scrolls every frame with Right held: a present a frame. The
# presents of the next six seconds of music are counted below.
xdotool keydown --window "$win" Right
wait_until 20 next_sounds || fail "the music stopped"
start=$(now_ns)
from=$(recorded)
wait_until 30 recorded_reaches $((from + 6 * RECORD_RATE)) || fail "the recording stopped"
end=$(now_ns)
peak=$(record_peak "$from" $((6 * RECORD_RATE)))
[ "$peak" -gt 1000 ] || fail "the music went silent while counting frames (peak $peak)"
xdotool keyup --window "$win" Right

for key in m p; do
  press_in "$win" "$key"
  wait_until 20 next_silent || fail "$key did not silence the sound"
  next_silent || fail "the sound came back after $key"
  press_in "$win" "$key"
  wait_until 20 next_sounds || fail "$key again did not bring the sound back"
done
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC: $(cat "$WORK/err.txt")"
# Within those six seconds, the best 2.5 s holds 0.99 of 70 frames a
# second, less the one frame its ends may cut off: a loaded machine may
# stall the game now and then, but a game held back by its sound (about 40
# a second) holds it nowhere.
python3 - "$WORK/times" "$start" "$end" <<'PY' || fail "the frames did not hold 70 a second with the sound server"
import sys
start, end = int(sys.argv[2]), int(sys.argv[3])
t = sorted(int(l) for l in open(sys.argv[1]) if start <= int(l) <= end)
span, need = 2.5e9, int(0.99 * 70 * 2.5) - 1
best, j = 0, 0
for i in range(len(t)):
    while j < len(t) and t[j] < t[i] + span:
        j += 1
    if t[i] + span <= end:
        best = max(best, j - i)
print(f"{len(t)} frames in {(end - start) / 1e9:.3f} s of music, at best {best} in 2.5 s (at least {need})")
sys.exit(0 if best >= need else 1)
PY
echo "ok"
