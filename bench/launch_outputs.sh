#!/usr/bin/env bash
# Launch to the window with each sound output: build/bench/launch_time
# under a private Xvfb with no sound device, with a private PulseAudio (a
# null sink, scripts/private_pulse.sh) and with ALSA's null device, each
# printing the game beside the least SDL2 window program from the same run
# (target at most 1.1x).
#
#   bench/launch_outputs.sh BUILD_DIR [N]
set -euo pipefail
BUILD=$(cd "${1:?usage: bench/launch_outputs.sh BUILD_DIR [N]}" && pwd)
N=${2:-20}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d /tmp/vklaunch.XXXXXX)
XVFB=""
cleanup() {
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
  "$ROOT/scripts/private_pulse.sh" stop "$WORK/pulse" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
SERVER=$("$ROOT/scripts/private_pulse.sh" start "$WORK/pulse")
mkdir -p "$WORK/home" "$WORK/config"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$WORK/home/.asoundrc"
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp -noreset 5>"$WORK/display" >/dev/null 2>&1 &
XVFB=$!
for _ in $(seq 200); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$WORK/display") XDG_CONFIG_HOME=$WORK/config
for output in none pulseaudio alsa_null; do
  (
    unset SDL_AUDIODRIVER
    export PULSE_SERVER=unix:$WORK/no-server
    case $output in
      pulseaudio) PULSE_SERVER=$SERVER ;;
      alsa_null) export HOME=$WORK/home SDL_AUDIODRIVER=alsa ;;
    esac
    echo "with $output:"
    "$BUILD/bench/launch_time" "$N" "$BUILD/game" level1.lev | tail -n 4 | sed 's/^/  /'
  )
done
