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
  local x y
  read -r x y <<<"$(pointer_place)"
  click_at "$x" "$y" "$@"
}
# Presses a key and waits until the readout shows P at $2 and the pointer
# stands there on the screen too, at P + (1, 11).
key_to() {
  xdotool key "$1" 2>/dev/null
  wait_title "* - at $2 - *"
  local x=$((${2%,*} + 1)) y=$((${2#*,} + 11))
  wait_until 20 pointer_is "$x $y" || fail "$1: the pointer is at $(pointer_place), not $x $y"
}
pointer_is() { [ "$(pointer_place)" = "$1" ]; }
click_here                             # block 0 (16 x 16) at (99, 89)
key_to f 115,89                        # right by 16
click_here                             # (115, 89)
key_to d 115,105                       # down by 16
click_here                             # (115, 105)
key_to s 99,105                        # left by 16
key_to e 99,89                         # up by 16
key_to e 99,73                         # up by 16
click_here                             # (99, 73)
xdotool key F 2>/dev/null              # Shift+f: not a pointer key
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
