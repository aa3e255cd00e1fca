#!/usr/bin/env bash
# The game plays through PipeWire's pulse server as it does through
# PulseAudio (a private PipeWire with a null sink): its stream reaches the
# sink (the sound layer's own stream, as through PulseAudio) and sounds,
# and m turns it into silence and brings it back.
. "$(dirname "$0")/lib.sh" "$1"
. "$E2E_DIR/sound_lib.sh"
start_xvfb
game_copy
start_pulse pipewire
start_game level1.lev
win=$(game_window)
wait_mapped "$win"
wait_until 20 sink_input_exists || fail "no stream reached the server: $(cat "$WORK/err.txt")"
wait_until 20 layer_stream || fail "the stream is not the sound layer's own: $(pactl list sink-inputs)"
[ ! -s "$WORK/err.txt" ] || fail "the game said something: $(cat "$WORK/err.txt")"
wait_until 20 next_sounds || fail "the music reaching the server is silent"
press_in "$win" m
wait_until 20 next_silent || fail "m did not silence the sound"
press_in "$win" m
wait_until 20 next_sounds || fail "m again did not bring the sound back"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC: $(cat "$WORK/err.txt")"
echo "ok"
