#!/usr/bin/env bash
# The window can be resized and maximised: at every size the picture stands
# at the largest whole scale that fits, centred, every pixel a sharp
# square, black around it; play goes on. A resize to 1700 x 1000 shows it at
# 5x with black borders of 50 pixels left and right.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/window_lib.sh"
start_xvfb 1920x1080
game_copy
write_busy_level busy.lev

start_game busy.lev
win=$(game_window)
wait_mapped "$win"
sleep 1
xdotool windowsize "$win" 1700 1000
wait_geometry "$win" 1700x1000+0+0 "1700 x 1000"
sleep 0.5
check_picture_in resized_1700 1700x1000+0+0 5
xdotool windowsize "$win" 800 500
wait_geometry "$win" 800x500+0+0 "800 x 500"
sleep 0.5
check_picture_in resized_800 800x500+0+0 2
screenshot_area moving_a 800x500+0+0
sleep 0.3
screenshot_area moving_b 800x500+0+0
[ "$(shot_difference moving_a moving_b)" != 0 ] || fail "play stands after the resizes"
xdotool key --window "$win" Escape 2>/dev/null
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"

# Under a window manager: the size hints let it maximise the window.
openbox --sm-disable >/dev/null 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null || true; e2e_cleanup' EXIT
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
start_game busy.lev
win=$(game_window)
wait_mapped "$win"
sleep 1
xdotool windowsize "$win" 200 100
sleep 0.5
read -r w h <<<"$(window_geometry "$win" | awk -F'[x+]' '{print $1, $2}')"
[ "$w" -ge 320 ] && [ "$h" -ge 200 ] || fail "the window manager made the window $w x $h"
"$GAME_DIR/../tests/wmmaximize" "$win"
for _ in $(seq 50); do
  xprop -id "$win" _NET_WM_STATE | grep -q MAXIMIZED_HORZ && break
  sleep 0.1
done
sleep 0.5
read -r w h <<<"$(window_geometry "$win" | awk -F'[x+]' '{print $1, $2}')"
[ "$w" -gt 1280 ] || fail "the window manager did not maximise the window: $(window_geometry "$win")"
scale=$(( w / 320 < h / 200 ? w / 320 : h / 200 ))
check_picture_in maximised "$(window_geometry "$win")" "$scale"
xdotool key --window "$win" Escape 2>/dev/null
wait_exit 10
[ "$RC" = 0 ] || fail "maximised: exit code $RC"
echo "ok"
