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
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$WORK/display")
xdpyinfo -queryExtensions | grep -q RENDER && fail "the display still has RENDER"
game_copy
write_busy_level busy.lev

start_game busy.lev
# SDL's renderer may make the window anew: the last one named is the game's.
sleep 1
win=$(xdotool search --name "Vorkan Game 1" | tail -n 1)
wait_mapped "$win"
sleep 1
wait_geometry "$win" 1280x800+0+0 "the window"
check_picture_in rendered 1280x800+0+0 4
xdotool windowsize "$win" 1700 1000
wait_geometry "$win" 1700x1000+0+0 "1700 x 1000"
sleep 0.5
check_picture_in rendered_1700 1700x1000+0+0 5
screenshot_area moving_a 1600x1000+50+0
sleep 0.3
screenshot_area moving_b 1600x1000+50+0
[ "$(shot_difference moving_a moving_b)" != 0 ] || fail "play stands"
xdotool key --window "$win" Escape 2>/dev/null
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"
echo "ok"
