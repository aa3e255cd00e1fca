#!/usr/bin/env bash
# Without a display the program says why: "Cant start the graphics
# library: " with SDL's reason, and whether DISPLAY is not set or the
# display it names could not be opened; exit code 1, nothing else printed.
. "$(dirname "$0")/lib.sh" "$1"
game_copy

# Runs the program without a display as the environment $1 gives it and
# checks the error for the reason $2.
expect_no_display() {
  local rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY $1 ./vkgame level1.lev </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt" || rc=$?
  [ "$rc" = 1 ] || fail "$2: exit code $rc"
  local got
  got=$(cat "$WORK/out.txt"; printf x)
  got=${got%x}
  case $got in
    "Error!
  - Cant start the graphics library: "?*" ($2)
Sorry abaout that...") ;;
    *) fail "$2: the program wrote: $got" ;;
  esac
  [ -z "$(cat "$WORK/err.txt")" ] || fail "$2: stderr: $(cat "$WORK/err.txt")"
}

expect_no_display "" "DISPLAY is not set"
n=900
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
expect_no_display "DISPLAY=:$n" "the X display \":$n\" could not be opened"
echo "ok"
