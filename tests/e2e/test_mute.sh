#!/usr/bin/env bash
# m mutes all sound and brings it back: through SDL's disk writer the sound
# written after "Sound off" shows in the view is silence, and after "Sound
# on" it sounds again. The settings' volumes start it: music_volume = 0 and
# effects_volume = 0 write silence from the start.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
write_busy_level busy.lev
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/sound.raw"

sound_size() { stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0; }
# 1 once the sound file holds $1 bytes or more.
sound_reaches() { [ "$(sound_size)" -ge "$1" ]; }
# Waits for a second of sound (44100 frames of 16-bit stereo) after now,
# and prints the offset and the length of the part of it that came after
# the note showed, past what the device held buffered then.
next_second() {
  local from
  from=$(($(sound_size) + 32768))
  wait_until 20 sound_reaches $((from + 176400)) || fail "the sound stopped being written"
  echo "$from 176400"
}
# 1 when the bytes at offset $1, length $2, are all zero: silence.
silent() {
  python3 - "$SDL_DISKAUDIOFILE" "$1" "$2" <<'PY'
import sys
f = open(sys.argv[1], "rb"); f.seek(int(sys.argv[2])); d = f.read(int(sys.argv[3]))
sys.exit(0 if len(d) == int(sys.argv[3]) and not any(d) else 1)
PY
}
# 1 when the note box at the top of the view shows (two colours: the text
# on black) in screenshot $1.
shows_note() {
  screenshot "$1"
  convert "$SHOTS/$1.png" -crop 64x12+128+16 +repage "$WORK/$1_note.png"
  [ "$(convert "$WORK/$1_note.png" -format %k info:)" = 2 ]
}

start_game busy.lev
win=$(game_window)
wait_mapped "$win"
wait_colours 8
read -r at length <<<"$(next_second)"
silent "$at" "$length" && fail "the game is silent before m"

press_in "$win" m
wait_until 20 shows_note sound_off || fail "no note after m"
read -r at length <<<"$(next_second)"
silent "$at" "$length" || fail "m did not mute the sound"

press_in "$win" m
wait_until 20 shows_note sound_on || fail "no note after m again"
[ "$(shot_difference sound_off sound_on)" != 0 ] || fail "the two notes look alike"
read -r at length <<<"$(next_second)"
silent "$at" "$length" && fail "m again did not bring the sound back"
# The note goes after a while.
wait_until 20 not shows_note note_gone || fail "the note stays"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"

# The volumes of the settings file from the start.
write_settings "music_volume = 0" "effects_volume = 0"
rm -f "$SDL_DISKAUDIOFILE"
start_game busy.lev
win=$(game_window)
wait_mapped "$win"
wait_colours 8
read -r at length <<<"$(next_second)"
silent "$at" "$length" || fail "music_volume = 0 and effects_volume = 0 still sound"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"
echo "ok"
