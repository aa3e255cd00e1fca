# Checks of the picture in a window of any size, shared by the window tests.
# Source it after lib.sh.
SHOTINFO="$GAME_DIR/../tests/shotinfo"

# Prints what is wrong with the window's area $2 (WxH+X+Y of the display)
# for showing the busy level's picture at whole scale $3, centred, every
# $3 x $3 block one colour, and black around it; nothing when it is right.
# $1 names the screenshots.
picture_in_faults() {
  local name=$1 area=$2 s=$3 w h x y
  IFS='x+' read -r w h x y <<<"$area"
  local pw=$((320 * s)) ph=$((200 * s))
  local left=$(((w - pw) / 2)) top=$(((h - ph) / 2))
  local border
  for border in "${left}x${h}+${x}+${y}" "$((w - pw - left))x${h}+$((x + left + pw))+${y}" \
    "${pw}x${top}+$((x + left))+${y}" "${pw}x$((h - ph - top))+$((x + left))+$((y + top + ph))"; do
    case $border in 0x* | *x0+*) continue ;; esac
    screenshot_area "${name}_border" "$border"
    [ "$(convert "$SHOTS/${name}_border.png" -format '%k %[fx:maxima]' info:)" = "1 0" ] ||
      { echo "$name: the border $border is not all black"; return; }
  done
  screenshot_area "$name" "${pw}x${ph}+$((x + left))+$((y + top))"
  [ "$(block_faults "$name" "$s")" = 0 ] ||
    { echo "$name: a $s x $s block holds more than one colour"; return; }
  shrink_shot "$name" "$s" "${name}_picture"
  convert "$SHOTS/${name}_picture.png" ppm:"$WORK/$name.ppm"
  "$SHOTINFO" busy.lev "$WORK/$name.ppm" >"$WORK/$name.txt"
  grep -qx "status Test Level 6  Score: 0  Health: 3" "$WORK/$name.txt" ||
    echo "$name: the picture is not the game's: $(cat "$WORK/$name.txt")"
}
picture_in_right() { [ -z "$(picture_in_faults "$@")" ]; }

# Waits until the window's area shows the picture so (picture_in_faults's
# arguments), as it does once the program has laid it out anew.
check_picture_in() {
  wait_until 20 picture_in_right "$@" || fail "$(picture_in_faults "$@")"
}

# Waits until the window's geometry is $2; fails naming $3.
geometry_of_is() { [ "$(window_geometry "$1")" = "$2" ]; }
wait_geometry() {
  wait_until 20 geometry_of_is "$1" "$2" || fail "$3: the window is $(window_geometry "$1"), not $2"
}

# Checks that play goes on in area $1: the picture changes (within a time limit).
check_moving_in() {
  local sum
  sum=$(picture_sum "$1")
  wait_picture_changes "$sum" "$1" || fail "play stands ($1)"
}
