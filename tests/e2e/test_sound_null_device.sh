#!/usr/bin/env bash
# The game's sound through SDL's output playing into an ALSA null device (an
# .asoundrc in a scratch HOME): 50 starts reach the window and leave with
# Escape, and 20 games interrupted by SIGINT or SIGTERM during play end;
# none hangs, and none leaves a process behind.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
export HOME=$WORK/home
mkdir -p "$HOME"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
# No sound server answers and SDL is told to play through ALSA.
export PULSE_SERVER=unix:$WORK/no-server SDL_AUDIODRIVER=alsa

# Waits until the game's window is shown and sets WIN to it; fails (1) when
# it did not come within 5 s (a start takes about 0.1 s).
shown_window() {
  wait_until 5 window_or_end && [ -n "$WIN" ]
}
window_or_end() {
  WIN=$(xdotool search --onlyvisible --name "Vorkan Game 1" 2>/dev/null | head -n 1 || true)
  [ -n "$WIN" ] || game_ended
}

# Presses Escape in the window; 1 once the game has ended.
escape_ends() {
  press_in "$WIN" Escape
  game_ended
}

# Waits up to $1 seconds for the game to end; fails (1) when it still runs.
ends_within() {
  wait_until "$1" game_ended || return 1
  forget_game
}

# Ends a hung game for good and fails with $1, saying where its threads
# waited and what it wrote.
hung() {
  local where
  where=$(cat /proc/"$GAME_PID"/task/*/wchan 2>/dev/null | tr '\0' ' ')
  kill -9 "$GAME_PID" 2>/dev/null || true
  forget_game
  fail "$1; its threads waited in: $where; it wrote: $(tail -c 200 "$WORK/out.txt") $(cat "$WORK/err.txt")"
}

# Prints the processes still running this test's copy of the program.
left_behind() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$WORK/game/vkgame" ] && echo "${p#/proc/}"
  done
  return 0
}

# SDL's audio thread runs in the game.
plays_through_sdl() { grep -qs '^SDLAudio' /proc/"$GAME_PID"/task/*/comm; }
# The device opens beside the start-up: known once SDL's audio thread runs
# or the game has said that it found none.
device_known() { plays_through_sdl || grep -qsF "$SILENT_LINE" "$WORK/err.txt"; }

for i in $(seq 50); do
  start_game level1.lev
  shown_window || hung "start $i of 50 hung before the window"
  [ "$i" = 1 ] && { wait_until 10 device_known || true; }
  if [ "$i" = 1 ] && ! plays_through_sdl; then
    echo "the game did not play through SDL on the null device here: $(cat "$WORK/err.txt")"
    kill -9 "$GAME_PID"
    exit 77
  fi
  # Escape again and again: one that comes before the game takes keys is lost.
  wait_until 10 escape_ends || true
  ends_within 1 || hung "game $i of 50 hung after Escape"
done

for i in $(seq 20); do
  start_game level1.lev
  shown_window || hung "start $i of 20 to be interrupted hung before the window"
  # Play has begun once the window shows the level.
  wait_until 20 shows_colours 2 || true
  if [ $((i % 2)) = 0 ]; then sig=INT; else sig=TERM; fi
  kill -$sig "$GAME_PID"
  ends_within 5 || hung "game $i of 20 did not end on SIG$sig"
done

[ -z "$(left_behind)" ] || fail "processes left behind: $(left_behind)"
echo "ok"
