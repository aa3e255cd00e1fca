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

# Starts the program with the given arguments, shows its window for a
# moment, leaves with Escape and checks the exit code ($1 names the case).
play_and_leave() {
  local what=$1; shift
  start_game "$@"
  local win
  win=$(game_window)
  wait_mapped "$win"
  sleep 1.5
  screenshot "sound_$what"
  [ "$(shot_colours "sound_$what")" -gt 2 ] || fail "$what: the window shows almost nothing"
  # The program may end and close its window before the key's release
  # reaches it, which xdotool reports as a failure.
  xdotool key --window "$win" Escape 2>/dev/null || true
  wait_exit 10
  [ "$RC" = 0 ] || fail "$what: exit code $RC: $(cat "$WORK/err.txt")"
}

for driver in pulseaudio no_such_driver; do
  SDL_AUDIODRIVER=$driver play_and_leave "$driver" level1.lev
  [ "$(cat "$WORK/err.txt")" = "$SILENT" ] || fail "$driver: stderr is not the one line: $(cat "$WORK/err.txt")"
done
SDL_AUDIODRIVER=pulseaudio play_and_leave editor create new.lev
[ "$(cat "$WORK/err.txt")" = "$SILENT" ] || fail "editor: stderr is not the one line"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/sound.raw" play_and_leave disk level1.lev
[ ! -s "$WORK/err.txt" ] || fail "disk: something was said: $(cat "$WORK/err.txt")"
[ "$(stat -c %s "$WORK/sound.raw")" -gt 100000 ] || fail "disk: hardly any sound was written"
python3 - "$WORK/sound.raw" <<'PY' || fail "disk: the sound written is silent"
import sys
d = open(sys.argv[1], "rb").read()
sys.exit(0 if sum(1 for b in d if b not in (0, 255)) > len(d) // 10 else 1)
PY
echo "ok"
