#!/usr/bin/env bash
# The editor's e, d, s and f keys move the pointer by the current object's
# height or width, so that objects can be put edge to edge.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy

start_editor keys.lev
point 100 100
# Clicks at the pointer where it stands, without moving it.
click_here() {
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.15
}
click_here                             # block 0 (16 x 16) at (99, 89)
xdotool key f 2>/dev/null; sleep 0.2   # right by 16
click_here                             # (115, 89)
xdotool key d 2>/dev/null; sleep 0.2   # down by 16
click_here                             # (115, 105)
xdotool key s 2>/dev/null; sleep 0.2   # left by 16
xdotool key e 2>/dev/null; sleep 0.2   # up by 16
xdotool key e 2>/dev/null; sleep 0.2   # up by 16
click_here                             # (99, 73)
xdotool key F 2>/dev/null; sleep 0.2   # Shift+f: not a pointer key
click_here                             # (99, 73) again
leave_editor

$LEV dump keys.lev | grep '^block' >"$WORK/got.txt"
cat >"$WORK/want.txt" <<'TXT'
block 0 99 89 0 0 0 0
block 0 115 89 0 0 0 0
block 0 115 105 0 0 0 0
block 0 99 73 0 0 0 0
block 0 99 73 0 0 0 0
TXT
cmp -s "$WORK/got.txt" "$WORK/want.txt" || fail "blocks at $(tr '\n' ';' <"$WORK/got.txt")"
echo "ok"
