#!/usr/bin/env bash
# A private sound server with one silent null sink, for the tests and the
# benchmarks: its own runtime folder, socket and state, nothing shared with
# a desktop's server or another test's. PulseAudio by default; "pipewire"
# starts PipeWire with its pulse server (and the session manager and the
# session bus that PipeWire's links need) instead.
#
#   scripts/private_pulse.sh start DIR [pulseaudio|pipewire]
#       starts it (waits until it answers) and prints the PULSE_SERVER to use;
#       exits 3 when that server is not installed
#   scripts/private_pulse.sh stop DIR
#       ends the one started in DIR
#
# The sink is "vk_null"; its monitor source "vk_null.monitor" records what
# reaches it.
set -euo pipefail
CMD=${1:?usage: scripts/private_pulse.sh start|stop DIR [pulseaudio|pipewire]}
DIR=${2:?usage: scripts/private_pulse.sh start|stop DIR [pulseaudio|pipewire]}
KIND=${3:-pulseaudio}
mkdir -p "$DIR/runtime" "$DIR/state"
chmod 700 "$DIR/runtime"
export XDG_RUNTIME_DIR=$DIR/runtime PULSE_RUNTIME_PATH=$DIR/runtime PULSE_STATE_PATH=$DIR/state
export HOME=$DIR XDG_CONFIG_HOME=$DIR/config XDG_STATE_HOME=$DIR/state
export DBUS_SESSION_BUS_ADDRESS=unix:path=$DIR/bus
unset DISPLAY WAYLAND_DISPLAY

# Starts a server process in the background, noting its pid for stop.
spawn() {
  local log=$1; shift
  setsid "$@" </dev/null >"$DIR/$log.log" 2>&1 &
  echo $! >>"$DIR/server.pids"
}

# Waits until the server at $1 answers; 1 when it does not within 30 s.
answers() {
  for _ in $(seq 600); do
    PULSE_SERVER=$1 pactl info >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}

case $CMD in
  start)
    : >"$DIR/server.pids"
    case $KIND in
      pulseaudio)
        command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed" >&2; exit 3; }
        export PULSE_SERVER=unix:$DIR/native
        # -n: no configuration file, only the modules named here.
        spawn pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
          --use-pid-file=no --log-target=stderr \
          -L "module-null-sink sink_name=vk_null rate=44100 channels=2" \
          -L "module-native-protocol-unix socket=$DIR/native auth-anonymous=1"
        answers "$PULSE_SERVER" || { echo "PulseAudio did not start: $(tail -n 3 "$DIR/pulse.log")" >&2; exit 1; }
        ;;
      pipewire)
        for tool in pipewire pipewire-pulse wireplumber dbus-daemon; do
          command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 3; }
        done
        # pipewire-pulse makes its socket in PULSE_RUNTIME_PATH.
        export PULSE_SERVER=unix:$DIR/runtime/native
        dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork --nopidfile \
          </dev/null >"$DIR/dbus.log" 2>&1 &
        echo $! >>"$DIR/server.pids"
        for _ in $(seq 100); do [ -S "$DIR/bus" ] && break; sleep 0.05; done
        spawn pipewire pipewire
        spawn wireplumber wireplumber
        spawn pipewire-pulse pipewire-pulse
        answers "$PULSE_SERVER" || { echo "PipeWire did not start: $(tail -n 3 "$DIR/pipewire.log")" >&2; exit 1; }
        for _ in $(seq 600); do
          pactl list short sinks 2>/dev/null | grep -q vk_null && break
          pactl load-module module-null-sink sink_name=vk_null rate=44100 channels=2 >/dev/null 2>&1 ||
            sleep 0.05
        done
        ;;
      *) echo "usage: scripts/private_pulse.sh start DIR [pulseaudio|pipewire]" >&2; exit 2 ;;
    esac
    # PipeWire's session manager takes a moment to see the sink and to let
    # it become the default (on a loaded machine, seconds).
    for _ in $(seq 600); do
      pactl set-default-sink vk_null >/dev/null 2>&1 &&
        [ "$(pactl get-default-sink 2>/dev/null)" = vk_null ] && break
      sleep 0.05
    done
    [ "$(pactl get-default-sink 2>/dev/null)" = vk_null ] ||
      { echo "the null sink did not become the default: $(pactl list short sinks 2>&1)" >&2; exit 1; }
    echo "$PULSE_SERVER"
    ;;
  stop)
    [ -s "$DIR/server.pids" ] || exit 0
    pids=$(tac "$DIR/server.pids")
    # shellcheck disable=SC2086
    kill $pids 2>/dev/null || true
    for pid in $pids; do
      for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
      kill -9 "$pid" 2>/dev/null || true
    done
    rm -f "$DIR/server.pids"
    ;;
  *) echo "usage: scripts/private_pulse.sh start|stop DIR [pulseaudio|pipewire]" >&2; exit 2 ;;
esac
