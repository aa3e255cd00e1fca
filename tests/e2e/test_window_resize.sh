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
wait_colours 8 "$(window_geometry "$win")"
xdotool windowsize "$win" 1700 1000
wait_geometry "$win" 1700x1000+0+0 "1700 x 1000"
check_picture_in resized_1700 1700x1000+0+0 5
xdotool windowsize "$win" 800 500
wait_geometry "$win" 800x500+0+0 "800 x 500"
check_picture_in resized_800 800x500+0+0 2
check_moving_in 800x500+0+0
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"

# Under a window manager: the size hints let it maximise the window, and
# the switch to fullscreen and back keeps it maximised.
openbox --sm-disable >/dev/null 2>&1 &
WM_PID=$!
trap 'kill "$WM_PID" 2>/dev/null || true; e2e_cleanup' EXIT
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; }
wait_until 20 wm_running || fail "the window manager did not start"
start_game busy.lev
win=$(game_window)
wait_mapped "$win"
wait_colours 8 "$(window_geometry "$win")"
# Asked for 200 x 100, the window manager makes the window as small as
# its size hints let it.
before=$(window_geometry "$win")
xdotool windowsize "$win" 200 100
wait_until 20 not geometry_of_is "$win" "$before" || fail "the window manager did not resize the window"
read -r w h <<<"$(window_geometry "$win" | awk -F'[x+]' '{print $1, $2}')"
[ "$w" -ge 320 ] && [ "$h" -ge 200 ] || fail "the window manager made the window $w x $h"
"$GAME_DIR/../tests/wmmaximize" "$win"
maximised() { xprop -id "$win" _NET_WM_STATE | grep MAXIMIZED_HORZ >/dev/null; }
wait_until 20 maximised || fail "the window manager did not maximise the window"
wider() { [ "$(window_geometry "$win" | cut -dx -f1)" -gt 1280 ]; }
wait_until 20 wider || true
read -r w h <<<"$(window_geometry "$win" | awk -F'[x+]' '{print $1, $2}')"
[ "$w" -gt 1280 ] || fail "the window manager did not maximise the window: $(window_geometry "$win")"
scale=$(( w / 320 < h / 200 ? w / 320 : h / 200 ))
check_picture_in maximised "$(window_geometry "$win")" "$scale"
# F11 and back: the window comes back maximised, as it left.
maximised_size=$(window_geometry "$win" | cut -d+ -f1)
fullscreen() { xprop -id "$win" _NET_WM_STATE | grep FULLSCREEN >/dev/null; }
press_in "$win" F11
wait_until 20 fullscreen || fail "F11 did not switch to fullscreen"
press_in "$win" F11
wait_until 20 not fullscreen || fail "F11 again did not leave fullscreen"
back_maximised() { maximised && [ "$(window_geometry "$win" | cut -d+ -f1)" = "$maximised_size" ]; }
wait_until 20 back_maximised ||
  fail "after F11 and back the window is $(window_geometry "$win"), $(xprop -id "$win" _NET_WM_STATE)"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "maximised: exit code $RC"
echo "ok"
