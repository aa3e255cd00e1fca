#!/usr/bin/env bash
# The editor on a 1920 x 1080 display: a click on the window pixel over
# picture pixel (100, 100) places the block at level (99, 89) and saves the
# same bytes at scale 1, at scale 4 and fullscreen after F11 (the picture at
# 5x, 160 and 40 pixels in); a click on the black border hits nothing.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb 1920x1080
game_copy
# The editor's picture is looked for on the whole display.
PICTURE_AREA=1920x1080+0+0

geometry_is() { [ "$(window_geometry "$WIN")" = "$1" ]; }
# 1 once the readout shows the place under the pointer as the fullscreen
# picture maps it (5x, 160 and 40 pixels in): the editor's pointer then
# maps the same way as the picture shows.
readout_fullscreen() {
  local x y want=""
  read -r x y <<<"$(pointer_place)"
  if [ "$x" -ge 160 ] && [ "$y" -ge 40 ]; then
    x=$(((x - 160) / 5)) y=$(((y - 40) / 5))
    [ "$x" -lt 320 ] && [ "$y" -gt 10 ] && [ "$y" -lt 200 ] &&
      want=" - at $((x > 0 ? x - 1 : 0)),$((y > 11 ? y - 11 : 0))"
  fi
  [ "$(title_place)" = "$want" ]
}
# 1 once the picture stands at 5x in the middle of the display, black left
# of it: the editor's pointer then maps the same way.
fullscreen_shown() {
  ! shows_colours 1 160x1080+0+0 && shows_colours 2 1600x1000+160+40
}

# Places a block with a click at window pixel ($2, $3) in a new level $1,
# then moves the pointer off it to window pixel ($4, $5) and takes the
# picture once the editor shows the pointer there (so the block, placed
# before, is shown too, its corner uncovered); with $6 set, goes
# fullscreen first and also clicks on the border.
place_block() {
  start_editor "$1"
  if [ -n "${6:-}" ]; then
    xdotool key --window "$WIN" F11 2>/dev/null
    wait_until 20 geometry_is 1920x1080+0+0 || fail "F11 in the editor: $(window_geometry "$WIN")"
    wait_until 20 fullscreen_shown || fail "F11 in the editor: the picture is not laid out anew"
    wait_until 20 readout_fullscreen || fail "F11 in the editor: the readout is $(title)"
    click_at 100 500 outside
  fi
  click_at "$2" "$3"
  point "$4" "$5"
  screenshot_area "${1%.lev}" 1920x1080+0+0
  leave_editor
}

write_settings "scale = 1"
place_block at1x.lev 100 100 300 180
write_settings "scale = auto"
place_block at4x.lev $((4 * 100 + 1)) $((4 * 100 + 2)) $((4 * 300)) $((4 * 180))
place_block fullscreen.lev $((160 + 5 * 100 + 2)) $((40 + 5 * 100 + 4)) $((160 + 5 * 300)) $((40 + 5 * 180)) fullscreen

cat >"$WORK/want.txt" <<'TXT'
magic VKL100 name Test Level 6 ident 172
size 320 200 counts 1 0 0 player 0 0
block 0 99 89 0 0 0 0
bytes 54
TXT
$LEV dump at1x.lev | diff "$WORK/want.txt" - || fail "the block at scale 1 is not at (99, 89)"
cmp at1x.lev at4x.lev || fail "scale 4 saved other bytes than scale 1"
cmp at1x.lev fullscreen.lev || fail "fullscreen saved other bytes than scale 1"

# The block shows in the picture where it was placed, scaled with it: its
# top-left pixel at picture (99, 99), block kind 0's top-left colour.
at() { convert "$SHOTS/$1.png" -format "%[pixel:p{$2,$3}]" info:; }
corner=$(at at1x 99 99)
[ "$(at at4x $((4 * 99)) $((4 * 99)))" = "$corner" ] || fail "scale 4 shows another picture"
[ "$(at at4x $((4 * 99 + 3)) $((4 * 99 + 3)))" = "$corner" ] || fail "scale 4: the pixel is no 4 x 4 square"
[ "$(at fullscreen $((160 + 5 * 99 + 4)) $((40 + 5 * 99)))" = "$corner" ] || fail "fullscreen shows another picture"
echo "ok"
