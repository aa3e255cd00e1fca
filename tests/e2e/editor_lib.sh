# Helpers of the editor's end-to-end tests, on top of lib.sh: start the
# editor on a file, click and hover at screen points, dump the saved level.
# Source it after lib.sh.

# Starts the editor on $1 and waits for its window; sets WIN.
start_editor() {
  start_game create "$1"
  WIN=$(xdotool search --sync --name "Vorkan Game 1" | head -n 1)
  wait_mapped "$WIN"
  sleep 0.5
}

# Moves the pointer to screen (x, y) of the window (which sits at 0,0).
point() {
  xdotool mousemove "$1" "$2"
  sleep 0.15
}

# A left click at (x, y): pressed, held for a few passes, released.
click_at() {
  point "$1" "$2"
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.15
}

# Holds a key (with xdotool key names, e.g. ctrl+Right) for $2 seconds.
hold_key() {
  xdotool keydown "$1" 2>/dev/null
  sleep "$2"
  xdotool keyup "$1" 2>/dev/null
  sleep 0.2
}

# Leaves the editor with Escape and checks that it ended with code 0.
leave_editor() {
  xdotool key Escape 2>/dev/null
  wait_exit 10
  [ "$RC" = 0 ] || fail "the editor ended with code $RC: $(cat "$WORK/out.txt")"
}
