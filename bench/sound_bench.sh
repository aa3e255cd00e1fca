#!/usr/bin/env bash
# The game with a real sound server beside the same run with no sound
# device, under a private Xvfb of 1920 x 1080 (the window at 4x), on a wide
# flat level where the view scrolls every frame with Right held, for
# SECONDS (default 10) each:
#   - frames a second and the largest gap between presents (a preloaded
#     shim notes the presents), against 0.99 of 70 and 16 ms;
#   - the whole process's processor time, with the server beside without;
#   - the sound's processor time per second of music (the threads that mix
#     and hand the sound to the server: the sound layer's output thread and
#     libpulse's, or SDL's audio thread where SDL's output plays) beside
#     libmikmod alone playing the same module with the same settings
#     through its own PulseAudio driver (bench/ref/mikmod_play) over the
#     same span, beside the game, against 1.2x (and libmikmod alone again
#     afterwards, on a machine without the game), and the wake-ups of both;
#   - an effect's latency from its start to the server's sink
#     (bench/sound_latency, 40 effects, the median and the largest) through
#     the game's output beside SDL's output to the same server, and the
#     same through PipeWire's pulse server where it is installed.
# The servers are private PulseAudios with a null sink (scripts/private_pulse.sh).
#
#   bench/sound_bench.sh BUILD_DIR [SECONDS]
set -euo pipefail
BUILD=$(cd "${1:?usage: bench/sound_bench.sh BUILD_DIR [SECONDS]}" && pwd)
SPAN=${2:-10}
BENCH=$(cd "$(dirname "$0")" && pwd)
LEV="python3 $BENCH/../tests/e2e/levbytes.py"
WORK=$(mktemp -d /tmp/vksound.XXXXXX)
XVFB=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
  "$BENCH/../scripts/private_pulse.sh" stop "$WORK/pulse" 2>/dev/null || true
  "$BENCH/../scripts/private_pulse.sh" stop "$WORK/pulse_ref" 2>/dev/null || true
  "$BENCH/../scripts/private_pulse.sh" stop "$WORK/pipewire" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
c++ -std=c++20 -shared -fPIC -O2 -o "$WORK/shim.so" "$BENCH/present_times_shim.cpp" -ldl
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp -noreset 5>"$WORK/display" >/dev/null 2>&1 &
XVFB=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$WORK/display") XDG_CONFIG_HOME="$WORK/config"
SERVER=$("$BENCH/../scripts/private_pulse.sh" start "$WORK/pulse")
# libmikmod alone beside the game plays to a server of its own: on one sink
# the lower latency that the game's stream asks for would be the sink's for
# both.
REF_SERVER=$("$BENCH/../scripts/private_pulse.sh" start "$WORK/pulse_ref")
mkdir -p "$WORK/game"
cp -a "$BUILD/game"/. "$WORK/game/"
cd "$WORK/game"
floor=""
for x in $(seq 0 16 6384); do floor="$floor b:0:$x:176"; done
# shellcheck disable=SC2086
$LEV write wide.lev 6400 200 24 120 $floor

# Processor time in nanoseconds of all of the game's threads, and of its
# sound threads alone: the sound layer's output thread and libpulse's
# ("threaded-ml"), or SDL's audio thread.
cpu_all() { cat /proc/"$GAME_PID"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
cpu_audio() {
  local t s=0
  for t in /proc/"$GAME_PID"/task/*; do
    case $(cat "$t/comm" 2>/dev/null) in
      SDLAudio* | "sound output" | threaded-ml) s=$((s + $(cut -d' ' -f1 "$t/schedstat"))) ;;
    esac
  done
  echo "$s"
}
# The voluntary switches (wake-ups) of those threads.
wakes_audio() {
  local t s=0
  for t in /proc/"$GAME_PID"/task/*; do
    case $(cat "$t/comm" 2>/dev/null) in
      SDLAudio* | "sound output" | threaded-ml)
        s=$((s + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status"))) ;;
    esac
  done
  echo "$s"
}
now_ns() { python3 -c 'import time; print(time.monotonic_ns())'; }

# Plays with PULSE_SERVER=$2 for SPAN seconds; writes "$1 presents gap cpu audio" figures.
run() {
  local name=$1
  PULSE_SERVER=$2 LD_PRELOAD="$WORK/shim.so" VK_PRESENT_TIMES="$WORK/$name.times" \
    ./vkgame wide.lev </dev/null >/dev/null 2>"$WORK/$name.err" &
  GAME_PID=$!
  local win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name "Vorkan Game 1" 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  xdotool keydown --window "$win" Right
  # The player walks to the view's margin first; from then on every frame
  # scrolls. With the server, libmikmod alone plays beside the game over
  # the same span (after its own second of music, to its own server), so
  # that both are timed on the machine as loaded at that time.
  local ref=""
  sleep 2
  if [ "$name" = server ]; then
    PULSE_SERVER=$REF_SERVER "$BUILD/bench/mikmod_play" testmod.mod "$SPAN" >"$WORK/ref_beside.txt" &
    ref=$!
  fi
  sleep 1
  local start cpu0 audio0 wakes0
  start=$(now_ns) cpu0=$(cpu_all) audio0=$(cpu_audio) wakes0=$(wakes_audio)
  sleep "$SPAN"
  local end cpu1 audio1 wakes1
  end=$(now_ns) cpu1=$(cpu_all) audio1=$(cpu_audio) wakes1=$(wakes_audio)
  [ -z "$ref" ] || wait "$ref"
  xdotool key --window "$win" Escape
  wait "$GAME_PID" || true
  GAME_PID=""
  python3 - "$WORK/$name.times" "$start" "$end" "$cpu0" "$cpu1" "$audio0" "$audio1" \
    "$wakes0" "$wakes1" >"$WORK/$name.fig" <<'PY'
import sys
start, end, c0, c1, a0, a1, w0, w1 = (int(x) for x in sys.argv[2:])
t = [int(l) for l in open(sys.argv[1]) if start <= int(l) <= end]
span = (end - start) / 1e9
gap = max((b - a) / 1e6 for a, b in zip(t, t[1:]))
print(f"{len(t) / span:.2f} {gap:.2f} {(c1 - c0) / (end - start) * 100:.3f} "
      f"{(a1 - a0) / (end - start) * 100:.3f} {(w1 - w0) / span:.1f}")
PY
}

run server "$SERVER"
run none "unix:$WORK/no-server"
grep -q "No sound device" "$WORK/server.err" && echo "warning: the game found no sound device with the server"
grep -q "No sound device" "$WORK/none.err" || echo "warning: the game found a sound device without the server"
read -r REF REF_WAKES <"$WORK/ref_beside.txt"
read -r REF_ALONE _ <<<"$(PULSE_SERVER=$SERVER "$BUILD/bench/mikmod_play" testmod.mod "$SPAN")"
# A click: 10 ms of a loud square wave.
python3 - <<'PY'
import struct, wave
w = wave.open("click.wav", "wb")
w.setnchannels(1); w.setsampwidth(2); w.setframerate(44100)
w.writeframes(b"".join(struct.pack("<h", 20000 if i // 50 % 2 else -20000) for i in range(441)))
PY
read -r LAT_MED LAT_MAX _ <<<"$(PULSE_SERVER=$SERVER "$BUILD/bench/sound_latency" testmod.mod click.wav 40)"
read -r SDL_MED SDL_MAX _ <<<"$(PULSE_SERVER=$SERVER SDL_AUDIODRIVER=pulseaudio \
  "$BUILD/bench/sound_latency" testmod.mod click.wav 40 sdl)"
PW_LINE="  through PipeWire: not installed here"
if PW_SERVER=$("$BENCH/../scripts/private_pulse.sh" start "$WORK/pipewire" pipewire 2>/dev/null); then
  read -r PW_MED PW_MAX _ <<<"$(PULSE_SERVER=$PW_SERVER "$BUILD/bench/sound_latency" testmod.mod click.wav 40)"
  read -r PWS_MED PWS_MAX _ <<<"$(PULSE_SERVER=$PW_SERVER SDL_AUDIODRIVER=pulseaudio \
    "$BUILD/bench/sound_latency" testmod.mod click.wav 40 sdl)"
  PW_LINE="  through PipeWire game's output median $PW_MED ms, largest $PW_MAX ms   SDL's output median $PWS_MED ms, largest $PWS_MAX ms"
fi
read -r fps_s gap_s cpu_s audio_s wakes_s <"$WORK/server.fig"
read -r fps_n gap_n cpu_n _ _ <"$WORK/none.fig"
python3 - "$fps_s" "$gap_s" "$cpu_s" "$audio_s" "$fps_n" "$gap_n" "$cpu_n" "$REF" "$SPAN" \
  "$wakes_s" "$REF_WAKES" "$LAT_MED" "$LAT_MAX" "$SDL_MED" "$SDL_MAX" "$REF_ALONE" <<'PY'
import sys
fs, gs, cs, as_, fn, gn, cn, ref, span, ws, wr, lm, lx, sm, sx, ra = sys.argv[1:]
fs, gs, cs, as_, fn, gn, cn, ref, ws, wr, lm, lx, sm, sx, ra = (
    float(x) for x in (fs, gs, cs, as_, fn, gn, cn, ref, ws, wr, lm, lx, sm, sx, ra))
ref *= 100
print(f"over {span} s of play with music, the view scrolling every frame, the window at 4x:")
print(f"  frames/s        server {fs:6.2f}   no device {fn:6.2f}   (reference >= {0.99 * 70:.2f})")
print(f"  largest gap     server {gs:6.2f} ms no device {gn:6.2f} ms (reference <= 16 ms)")
print(f"  process CPU     server {cs:6.3f} % no device {cn:6.3f} % of a core ({cs / cn:.2f}x)")
print(f"  sound CPU       game's sound threads {as_:.3f} %   libmikmod alone beside it {ref:.3f} % of a core"
      f"   ({as_ / ref:.2f}x, reference <= 1.2x; libmikmod alone afterwards {ra * 100:.3f} %)")
print(f"  their wake-ups  game's sound threads {ws:.1f}/s   libmikmod alone {wr:.1f}/s")
print(f"  effect latency  game's output median {lm:.1f} ms, largest {lx:.1f} ms   "
      f"SDL's output median {sm:.1f} ms, largest {sx:.1f} ms")
PY
echo "$PW_LINE"
