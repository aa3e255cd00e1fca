# Helpers of the editor's end-to-end tests, on top of lib.sh: start the
# editor on a file, point, click and hold keys in its window, each step
# waiting until the editor shows that it has taken it; dump the saved level.
# The window sits at 0,0 at scale 1 unless a test says otherwise.
# Source it after lib.sh.

# The window's title: the editor's readout (tool and kind, the place P a
# click takes while the pointer is over the view, the level's size, "grid").
title() { xdotool getwindowname "$WIN" 2>/dev/null || true; }
title_is() { [ "$(title)" = "$1" ]; }
title_matches() {
  # shellcheck disable=SC2053
  [[ "$(title)" == $1 ]]
}

# Waits until the title matches the glob $1.
wait_title() {
  wait_until 20 title_matches "$1" || fail "the title reads '$(title)', not '$1'"
}

# Moves the pointer over the view, a pixel away from where it was, and
# says whether the readout shows it over the view.
nudge_into_view() {
  NUDGE=$((1 - ${NUDGE:-0}))
  xdotool mousemove $((160 + NUDGE)) 100
  title_matches "* - at *"
}

# Starts the editor on the file named (none: its default) and waits until
# it follows the pointer: the readout in the title shows the pointer over
# the view (the first moves can come before the editor takes the pointer's
# events); sets WIN.
start_editor() {
  start_game create "$@"
  WIN=$(game_window)
  wait_mapped "$WIN"
  wait_until 20 nudge_into_view ||
    fail "the editor does not follow the pointer: $(title) (the pointer is at $(pointer_place)," \
      "the window at $(window_geometry "$WIN"))"
}

# The pointer's place on the screen, as "x y".
pointer_place() { xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/'; }

# 1 when the picture differs from checksum $1; after the first twenty looks,
# each look moves the pointer a pixel off and back to ($2, $3) first, in
# case the editor let the move pass (it does while its own move of the
# pointer is on the way).
pointer_shown() {
  LOOKS=$((LOOKS + 1))
  if [ "$LOOKS" -gt 20 ]; then
    xdotool mousemove $(($2 + 1)) "$3"
    xdotool mousemove "$2" "$3"
  fi
  picture_differs "$1" "${PICTURE_AREA:-}"
}

# Moves the pointer to screen (x, y) and waits until the editor shows it
# there (the pointer is drawn into the picture); into the tool bar row, also
# until a pass has taken it there (the readout shows no place then). With
# $3 "stop" (an enemy waits for its stops), the picture alone tells.
point() {
  [ "$(pointer_place)" = "$1 $2" ] && return 0
  local before
  before=$(picture_sum "${PICTURE_AREA:-}")
  xdotool mousemove "$1" "$2"
  LOOKS=0
  wait_until 20 pointer_shown "$before" "$1" "$2" ||
    fail "the pointer at ($1, $2) is not shown (it is at $(pointer_place); the title reads $(title))"
  if [ "$2" -le 10 ] && [ "${3:-}" != stop ]; then
    wait_until 20 not title_matches "* - at *" || fail "the pointer at ($1, $2) is not taken: $(title)"
  fi
}

# The place P in the title's readout ("at X,Y"), empty while the pointer
# is not over the view.
title_place() { title | grep -o ' - at [0-9]*,[0-9]*' || true; }
place_is() { [ "$(title_place)" = "$1" ]; }
place_differs() { [ "$(title_place)" != "$1" ]; }

# Waits until the editor runs its passes again, as after a click: moves
# the pointer 16 pixels sideways (from the tool bar row, down into the
# view) and back and waits for the place in the readout to follow each
# move (the rest of the title may still change with what the click did).
sync_pass() {
  local x y nx ny at
  read -r x y <<<"$(pointer_place)"
  nx=$((x + 16)) ny=$y
  [ "$nx" -lt 320 ] || nx=$((x - 16))
  [ "$y" -gt 10 ] || { nx=$x ny=$((y + 16)); }
  at=$(title_place)
  xdotool mousemove "$nx" "$ny"
  wait_until 20 place_differs "$at" || fail "the editor does not follow the pointer: $(title)"
  xdotool mousemove "$x" "$y"
  wait_until 20 place_is "$at" || fail "the editor does not follow the pointer back: $(title)"
}

# A left click at (x, y), sent as xdotool's click: the press and the
# release at once, as a quick click comes (the editor takes the press for
# one pass all the same). Then it waits until the editor has taken the
# click. $3 says what the click is: unset, a tool bar label or a placing or
# deleting click in the view (the passes run again, sync_pass); "enemy", an
# enemy placed (the pointer becomes the first stop's marker); "stop", a
# patrol stop (its flag shows, and the pointer becomes the next marker or
# the enemy again); "outside", a click off the picture, which does nothing.
click_at() {
  local before
  point "$1" "$2" "${3:-}"
  before=$(picture_sum "${PICTURE_AREA:-}")
  xdotool click 1
  case ${3:-} in
    enemy) wait_picture_changes "$before" "${PICTURE_AREA:-}" || fail "the click at ($1, $2) was not taken" ;;
    stop) wait_picture_changes "$before" "${PICTURE_AREA:-}" || fail "the stop at ($1, $2) is not shown" ;;
    outside) ;;
    *) sync_pass ;;
  esac
}

# The level's width in the title's readout.
title_width() { title | sed -n 's/.* - \([0-9]*\) x [0-9]*\( - grid\)*$/\1/p'; }
width_above() { [ "$(title_width)" -gt "$1" ]; }

# Grows the level with a held Ctrl+Right until the readout shows it wider
# than it was: an edit the save must keep.
grow_level() {
  local was
  was=$(title_width)
  xdotool keydown ctrl+Right 2>/dev/null
  if ! wait_until 20 width_above "$was"; then
    xdotool keyup ctrl+Right 2>/dev/null
    fail "the level did not grow"
  fi
  xdotool keyup ctrl+Right 2>/dev/null
}

# Leaves the editor with Escape and checks that it ended with code 0.
leave_editor() {
  xdotool key Escape 2>/dev/null
  wait_exit 10
  [ "$RC" = 0 ] || fail "the editor ended with code $RC: $(cat "$WORK/out.txt"); stderr: $(cat "$WORK/err.txt")"
}

# Checks that the level file $1 holds the line $2 of levbytes.py's dump.
dump_has() {
  local dump
  dump=$($LEV dump "$1")
  grep -qxF -- "$2" <<<"$dump" || fail "${3:-$1}: no '$2' in: $dump"
}
