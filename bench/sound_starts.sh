#!/usr/bin/env bash
# Start-up with each sound output, COUNT starts each (default 200): the
# game reaches its window and leaves with Escape, none hangs. The outputs:
# a private PulseAudio (null sink), ALSA's null device through SDL, SDL's
# dummy and disk drivers, and none at all (the silent device). Each output
# runs under its own Xvfb, all at once; printed is each output's count of
# good starts beside COUNT (and how many of them fell back to the silent
# device: all for "none", none for the others), and the stderr of the first start that went
# wrong.
#
#   bench/sound_starts.sh GAME_DIR [COUNT]
set -euo pipefail
GAME=$(cd "${1:?usage: bench/sound_starts.sh GAME_DIR [COUNT]}" && pwd)
COUNT=${2:-200}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d /tmp/vkstarts.XXXXXX)
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  "$ROOT/scripts/private_pulse.sh" stop "$WORK/pulse" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
PULSE=$("$ROOT/scripts/private_pulse.sh" start "$WORK/pulse")
mkdir -p "$WORK/home"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$WORK/home/.asoundrc"

# Waits up to $2 seconds for the command ($3...) to succeed; $1 is unused
# padding for readability of the calls.
within() {
  local limit=$(($2 * 20)) i
  shift 2
  for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.05; done
  return 1
}

# Runs COUNT starts with the environment of output $1 and writes the count
# of good ones to $WORK/$1.count.
run_output() {
  local name=$1 dir=$WORK/$1 good=0 silent=0 i pid win
  mkdir -p "$dir/config"
  cp -a "$GAME"/. "$dir/game/"
  Xvfb -displayfd 5 -screen 0 640x480x24 -nolisten tcp -noreset 5>"$dir/display" >/dev/null 2>&1 &
  local xvfb=$!
  within for 10 test -s "$dir/display"
  export DISPLAY=:$(head -n 1 "$dir/display") XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
  unset SDL_AUDIODRIVER
  export PULSE_SERVER=unix:$dir/no-server
  case $name in
    pulseaudio) PULSE_SERVER=$PULSE ;;
    alsa_null) export HOME=$WORK/home SDL_AUDIODRIVER=alsa ;;
    sdl_dummy) export SDL_AUDIODRIVER=dummy ;;
    sdl_disk) export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$dir/disk.raw ;;
    none) ;;
  esac
  cd "$dir/game"
  for ((i = 1; i <= COUNT; i++)); do
    ./vkgame level1.lev </dev/null >/dev/null 2>"$dir/err.txt" &
    pid=$!
    win=""
    shown() { win=$(xdotool search --onlyvisible --name "Vorkan Game 1" 2>/dev/null | head -n 1) && [ -n "$win" ]; }
    if within for 20 shown; then
      xdotool key --window "$win" Escape 2>/dev/null || true
      if within for 20 eval '! kill -0 $pid 2>/dev/null'; then
        if wait "$pid"; then
          good=$((good + 1))
          grep -q "No sound device" "$dir/err.txt" && silent=$((silent + 1))
          continue
        fi
      fi
    fi
    [ -s "$dir/first_error" ] || { echo "start $i: $(cat "$dir/err.txt")" >"$dir/first_error"; }
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "$good, $silent of them on the silent device" >"$WORK/$name.count"
  kill "$xvfb" 2>/dev/null || true
}

OUTPUTS="pulseaudio alsa_null sdl_dummy sdl_disk none"
for o in $OUTPUTS; do
  run_output "$o" &
  PIDS+=($!)
done
wait "${PIDS[@]}" || true
PIDS=()
for o in $OUTPUTS; do
  printf '%-11s of %s starts reached the window and ended with Escape: %s\n' "$o" "$COUNT" \
    "$(cat "$WORK/$o.count" 2>/dev/null || echo "?")"
  [ -s "$WORK/$o/first_error" ] && echo "  first failure: $(cat "$WORK/$o/first_error")"
done
