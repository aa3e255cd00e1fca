#!/usr/bin/env bash
# Where the X server cannot scale the picture (no RENDER extension), SDL's
# renderer shows it: on a 1920 x 1080 display the window at 4x, every 4 x 4
# block one colour and the picture the game's own; a resize to 1700 x 1000
# lays it out again at 5x, black around it; play goes on and Escape ends it.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/window_lib.sh"
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp -noreset -extension RENDER \
  5>"$WORK/display" >/dev/null 2>&1 &
XVFB_PID=$!
wait_until 20 xvfb_ready || fail "no Xvfb display could be started"
xdpyinfo -queryExtensions | grep -q RENDER && fail "the display still has RENDER"
game_copy
write_busy_level busy.lev

start_game busy.lev
# SDL's renderer may make the window anew: the game's is the last one named
# that is shown.
shown_window() {
  win=$(xdotool search --onlyvisible --name "Vorkan Game 1" 2>/dev/null | tail -n 1 || true)
  [ -n "$win" ]
}
wait_until 20 shown_window || fail "the game window was never shown"
wait_geometry "$win" 1280x800+0+0 "the window"
check_picture_in rendered 1280x800+0+0 4
xdotool windowsize "$win" 1700 1000
wait_geometry "$win" 1700x1000+0+0 "1700 x 1000"
check_picture_in rendered_1700 1700x1000+0+0 5
check_moving_in 1600x1000+50+0
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"
echo "ok"
