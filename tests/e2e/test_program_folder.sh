#!/usr/bin/env bash
# The program finds its files beside itself also when /proc/self/exe cannot
# tell where it is: started through the dynamic loader (which /proc then
# names), or from a folder whose path is longer than PATH_MAX (which /proc
# cannot give). Each time it plays the shipped level from another folder.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
LOADER=$(ldd ./vkgame | awk '/ld-linux/ {print $1}')
[ -x "$LOADER" ] || fail "no dynamic loader found for the program"

# Plays from the current folder with the given command; it must find
# level1.lev and every asset beside the program, and end with code 0.
expect_plays() {
  GAME_PROGRAM=$1 start_game "${@:2}"
  local win
  win=$(game_window)
  wait_mapped "$win"
  # The keys go to the window under the pointer.
  xdotool mousemove --window "$win" 100 100 2>/dev/null
  press_until Escape game_ended || fail "$*: the game did not end on Escape"
  wait_exit 5
  [ "$RC" = 0 ] || fail "$*: exit code $RC: $(tail -c 300 "$WORK/out.txt")"
  grep -q "^Loading level: .*level1.lev$" "$WORK/out.txt" || fail "$*: the shipped level was not found"
}

mkdir "$WORK/elsewhere"
cd "$WORK/elsewhere"
expect_plays "$LOADER" "$WORK/game/vkgame"

# A folder deeper than PATH_MAX (4096 bytes), made and entered step by step.
cd "$WORK"
part=$(printf 'd%.0s' $(seq 200))
for _ in $(seq 22); do
  mkdir "$part"
  cd "$part"
done
cp -a "$WORK/game" game
mkdir game/sub
cd game/sub
expect_plays ../vkgame
echo "ok"
