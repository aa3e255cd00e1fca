#!/usr/bin/env bash
# Plays the shipped level in the real window: held keys move the player both
# ways and scroll the view right and, down the slope into the tunnel under
# the big hill, down; the status line reads name, score and health (a score
# pop-up may cover the first letter).
. "$(dirname "$0")/lib.sh" "$1"
SHOTINFO="$GAME_DIR/../tests/shotinfo"
start_xvfb
game_copy
start_game
win=$(game_window)
wait_mapped "$win"
leave_title "$win"

# Writes what the screen shows, as "status ...", "view X Y", "player X Y";
# a blinking player is not drawn in every frame, so it looks again for it.
look() {
  for _ in $(seq 10); do
    screenshot_ppm "$1"
    "$SHOTINFO" level1.lev "$WORK/$1.ppm" >"$WORK/$1.txt"
    grep -q "^player none" "$WORK/$1.txt" || return 0
  done
}
field() { grep "^$2 " "$WORK/$1.txt" | cut -d' ' -f"$3"; }
# The player's level column: screen column plus the view's.
player_column() { echo $(($(field "$1" player 2) + $(field "$1" view 2))); }

# 1 once the level shows with its status line and the player.
started() {
  look start
  grep -qx "status Vorkan Hills  Score: 0  Health: 3" "$WORK/start.txt" && [ "$(field start player 2)" != none ]
}
# Taps the jump key and says whether the view has scrolled right and down.
jumped_on() {
  xdotool key --window "$win" e
  look right
  [ "$(field right view 2)" -gt 0 ] && [ "$(field right view 3)" -gt 0 ]
}
# 1 once the player stands left of where the walk right ended.
went_left() {
  look left
  [ "$(field left player 2)" != none ] && [ "$(player_column left)" -lt "$(player_column right)" ]
}

wait_until 20 started || fail "start: $(cat "$WORK/start.txt")"
[ "$(field start view 2)" = 0 ] || fail "start: the view is not at the level's left end"
[ "$(field start player 2)" != none ] || fail "start: no player on the screen"

# Right held, the jump key tapped now and then to get over the steps and
# the pipe on the way, until the view has followed the player right and
# down into the tunnel.
xdotool keydown --window "$win" Right
wait_until 60 jumped_on || true
xdotool keyup --window "$win" Right
[ "$(field right view 2)" -gt 0 ] || fail "right: the view did not scroll right ($(cat "$WORK/right.txt"))"
[ "$(field right view 3)" -gt 0 ] || fail "right: the view did not follow the player down"
[ "$(player_column right)" -gt "$(player_column start)" ] || fail "right: the player did not move right"

xdotool keydown --window "$win" Left
wait_until 20 went_left || true
xdotool keyup --window "$win" Left
[ "$(player_column left)" -lt "$(player_column right)" ] || fail "left: the player did not move left"
grep -Eq "^status .orkan Hills  Score: [0-9]+  Health: [1-3]$" "$WORK/left.txt" || fail "left: $(cat "$WORK/left.txt")"

press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"
tail -n 1 "$WORK/out.txt" | grep -qx "Back to DOS!" || fail "no Back to DOS!"
for s in start right left; do echo "$s: $(tr '\n' ' ' <"$WORK/$s.txt")"; done
echo "ok"
