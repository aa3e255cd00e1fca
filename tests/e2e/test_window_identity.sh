#!/usr/bin/env bash
# The window's identity: its WM_CLASS is the game's own name (the desktop
# entry's StartupWMClass, so a taskbar matches the two), it carries the
# game's icon in every size the asset tool draws, and its size hints let it
# be resized down to 320 x 200.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
start_game
win=$(game_window)
wait_mapped "$win"

xprop -id "$win" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "vkgame", "vkgame"' ||
  fail "WM_CLASS: $(xprop -id "$win" WM_CLASS)"
grep -qx "StartupWMClass=vkgame" "$GAME_DIR/../../dist/vkgame.desktop" 2>/dev/null ||
  grep -qx "StartupWMClass=vkgame" "$E2E_DIR/../../dist/vkgame.desktop" ||
  fail "the desktop entry has no StartupWMClass=vkgame"
icons=$(xprop -len 4000000 -id "$win" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
for size in 16 24 32 48 64 128 256; do
  case $icons in *"Icon ($size x $size)"*) ;; *) fail "no $size x $size icon: $icons" ;; esac
done
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
grep -q "program specified minimum size: 320 by 200" <<<"$hints" || fail "size hints: $hints"
grep -q "maximum size" <<<"$hints" && fail "the size hints fix the size: $hints"

press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC"
echo "ok"
