#!/usr/bin/env bash
# A private PulseAudio server with one silent null sink, for the tests and
# the benchmarks: its own runtime folder, socket and state, nothing shared
# with a desktop's server or another test's.
#
#   scripts/private_pulse.sh start DIR   starts it (waits until it answers) and
#                                        prints the PULSE_SERVER to use
#   scripts/private_pulse.sh stop DIR    ends the one started in DIR
#
# The sink is "vk_null"; its monitor source "vk_null.monitor" records what
# reaches it.
set -euo pipefail
CMD=${1:?usage: scripts/private_pulse.sh start|stop DIR}
DIR=${2:?usage: scripts/private_pulse.sh start|stop DIR}
mkdir -p "$DIR/runtime" "$DIR/state"
chmod 700 "$DIR/runtime"
export XDG_RUNTIME_DIR=$DIR/runtime PULSE_RUNTIME_PATH=$DIR/runtime PULSE_STATE_PATH=$DIR/state
export HOME=$DIR PULSE_SERVER=unix:$DIR/native

case $CMD in
  start)
    command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed" >&2; exit 2; }
    # --system=no and -n: no configuration files, only the modules named here.
    setsid pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
      --log-target=file:"$DIR/pulse.log" \
      -L "module-null-sink sink_name=vk_null rate=44100 channels=2" \
      -L "module-native-protocol-unix socket=$DIR/native auth-anonymous=1" \
      </dev/null >/dev/null 2>&1 &
    echo $! >"$DIR/pulse.pid"
    for _ in $(seq 200); do
      if pactl info >/dev/null 2>&1; then
        pactl set-default-sink vk_null >/dev/null
        echo "$PULSE_SERVER"
        exit 0
      fi
      kill -0 "$(cat "$DIR/pulse.pid")" 2>/dev/null || break
      sleep 0.05
    done
    echo "the private PulseAudio did not start: $(tail -n 3 "$DIR/pulse.log" 2>/dev/null)" >&2
    exit 1
    ;;
  stop)
    [ -s "$DIR/pulse.pid" ] || exit 0
    pid=$(cat "$DIR/pulse.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$DIR/pulse.pid"
    ;;
  *) echo "usage: scripts/private_pulse.sh start|stop DIR" >&2; exit 2 ;;
esac
