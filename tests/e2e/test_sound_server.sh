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
[ ! -s "$WORK/err.txt" ] || fail "the game said something: $(cat "$WORK/err.txt")"
wait_until 20 next_sounds || fail "the music reaching the server is silent"

# The view scrolls every frame with Right held: a present a frame. Counted
# over the next three seconds of music.
xdotool keydown --window "$win" Right
wait_until 20 next_sounds || fail "the music stopped"
start=$(now_ns)
from=$(recorded)
wait_until 20 recorded_reaches $((from + 3 * RECORD_RATE)) || fail "the recording stopped"
end=$(now_ns)
peak=$(record_peak "$from" $((3 * RECORD_RATE)))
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
frames=$(awk -v s="$start" -v e="$end" '$1 >= s && $1 <= e' "$WORK/times" | wc -l)
# 0.99 of 70 a second, less the frame that the span's ends may cut off.
need=$(python3 -c "print(int(0.99 * 70 * ($end - $start) / 1e9) - 1)")
echo "$frames frames in $(python3 -c "print(round(($end - $start) / 1e9, 3))") s of music (at least $need)"
[ "$frames" -ge "$need" ] || fail "the frames did not hold 70 a second with the sound server"
echo "ok"
