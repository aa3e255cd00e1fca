#!/usr/bin/env bash
# Quick clicks in the real window: xdotool's clicks, each press sent with
# its release at once (as a fast click or a touchpad's tap), place a block,
# take the "I" label of the tool bar and place an item; the saved level
# holds both. Nothing holds a button down.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy

start_editor quick.lev
wait_title "* - block 0 - *"
point 50 100
xdotool click 1                        # block 0 at (49, 89)
point 116 4                            # over "I", taken there by a pass
xdotool click 1
wait_title "* - item 0 - *"
point 150 100
xdotool click 1                        # item 0 at (149, 89)
point 100 150
screenshot quick_clicks
leave_editor

$LEV dump quick.lev >"$WORK/dump.txt"
cat >"$WORK/want.txt" <<'TXT'
magic VKL100 name Test Level 6 ident 172
size 320 200 counts 1 0 1 player 0 0
block 0 49 89 0 0 0 0
item 0 149 89 0 0 0 0
bytes 67
TXT
diff "$WORK/want.txt" "$WORK/dump.txt" || fail "the saved level differs"
echo "ok"
