# Helpers for the end-to-end tests that play through a real sound server:
# a private PulseAudio with a silent null sink (scripts/private_pulse.sh),
# a recording of what reaches the sink, and checks on it. Source it after
# lib.sh.

PULSE_DIR=$WORK/pulse
RECORD=$WORK/sink.raw
RECORD_PID=""
# Bytes a second in the recording: 44100 frames of 16-bit stereo.
RECORD_RATE=176400

sound_cleanup() {
  [ -n "$RECORD_PID" ] && kill "$RECORD_PID" 2>/dev/null || true
  "$E2E_DIR/../../scripts/private_pulse.sh" stop "$PULSE_DIR" 2>/dev/null || true
  e2e_cleanup
}
trap sound_cleanup EXIT

# Starts the private server, PulseAudio or $1 ("pipewire"; the test is
# skipped where that server is not installed), and records its sink's
# monitor into $RECORD from now on.
start_pulse() {
  local rc=0
  PULSE_SERVER=$("$E2E_DIR/../../scripts/private_pulse.sh" start "$PULSE_DIR" "${1:-pulseaudio}" 2>"$WORK/server.txt") || rc=$?
  [ "$rc" = 3 ] && { echo "skipped: $(cat "$WORK/server.txt")"; exit 77; }
  [ "$rc" = 0 ] || fail "no private ${1:-pulseaudio}: $(cat "$WORK/server.txt")"
  export PULSE_SERVER
  parec --device=vk_null.monitor --raw --format=s16le --channels=2 --rate=44100 >"$RECORD" 2>"$WORK/parec.txt" &
  RECORD_PID=$!
}

recorded() { stat -c %s "$RECORD" 2>/dev/null || echo 0; }
# 1 once the recording holds $1 bytes or more.
recorded_reaches() { [ "$(recorded)" -ge "$1" ]; }
# 1 while some stream plays into the server's sink.
sink_input_exists() { [ -n "$(pactl list short sink-inputs 2>/dev/null)" ]; }
# 1 when the stream is the sound layer's own output to the server, not
# SDL's: its name is the layer's. (PipeWire may list the stream a moment
# before its properties, so a test waits for this.)
layer_stream() { [[ $(pactl list sink-inputs 2>/dev/null) == *'media.name = "Music and effects"'* ]]; }

# The largest sample value in the recording's bytes [$1, $1 + $2).
record_peak() {
  python3 - "$RECORD" "$1" "$2" <<'PY'
import array, sys
f = open(sys.argv[1], "rb"); f.seek(int(sys.argv[2]) & ~3)
a = array.array("h", f.read(int(sys.argv[3]) & ~3))
print(max((abs(x) for x in a), default=0))
PY
}
# Waits for the next $1 seconds (default 0.5) of the recording, from after
# what was recorded when called, and prints their peak.
next_peak() {
  local from length
  from=$(recorded)
  length=$(python3 -c "print(int(${1:-0.5} * $RECORD_RATE))")
  wait_until 20 recorded_reaches $((from + length)) || fail "the recording stopped"
  record_peak "$from" "$length"
}
# 1 when the next half second of the recording is silence.
next_silent() { [ "$(next_peak)" -le 1 ]; }
# 1 when the next half second of the recording sounds.
next_sounds() { [ "$(next_peak)" -gt 1000 ]; }
