#!/usr/bin/env bash
# The sound device is probed in a child process: an audio stack that aborts
# while probing (SDL_AUDIODRIVER naming a driver without a server, or no
# driver at all) leaves the game running on the silent device, with one
# line on stderr saying so; a device that works (SDL's disk writer) plays
# the music, and nothing is said.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
SILENT=$SILENT_LINE
sound_written() { [ "$(stat -c %s "$SOUND_FILE" 2>/dev/null || echo 0)" -gt 100000 ]; }

# Starts the program with the given arguments, waits until its window shows
# the picture (and, with $SOUND_FILE set, until that file holds more than
# 100000 bytes of sound), leaves with Escape and checks the exit code ($1
# names the case).
play_and_leave() {
  local what=$1; shift
  start_game "$@"
  local win
  win=$(game_window)
  wait_mapped "$win"
  wait_colours 2
  if [ -n "${SOUND_FILE:-}" ]; then
    wait_until 20 sound_written || fail "$what: hardly any sound was written"
  fi
  screenshot "sound_$what"
  [ "$(shot_colours "sound_$what")" -gt 2 ] || fail "$what: the window shows almost nothing"
  press_in "$win" Escape
  wait_exit 10
  [ "$RC" = 0 ] || fail "$what: exit code $RC: $(cat "$WORK/err.txt")"
}

for driver in pulseaudio no_such_driver; do
  SDL_AUDIODRIVER=$driver play_and_leave "$driver" level1.lev
  [ "$(cat "$WORK/err.txt")" = "$SILENT" ] || fail "$driver: stderr is not the one line: $(cat "$WORK/err.txt")"
done
SDL_AUDIODRIVER=pulseaudio play_and_leave editor create new.lev
[ "$(cat "$WORK/err.txt")" = "$SILENT" ] || fail "editor: stderr is not the one line"

SOUND_FILE="$WORK/sound.raw" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/sound.raw" play_and_leave disk level1.lev
[ ! -s "$WORK/err.txt" ] || fail "disk: something was said: $(cat "$WORK/err.txt")"
[ "$(stat -c %s "$WORK/sound.raw")" -gt 100000 ] || fail "disk: hardly any sound was written"
python3 - "$WORK/sound.raw" <<'PY' || fail "disk: the sound written is silent"
import sys
d = open(sys.argv[1], "rb").read()
sys.exit(0 if sum(1 for b in d if b not in (0, 255)) > len(d) // 10 else 1)
PY
echo "ok"
