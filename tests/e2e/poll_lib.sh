# Polled waits for the end-to-end tests: each waits for a condition, with a
# limit in seconds, never for a fixed time. Source it after lib.sh.

# Runs CMD... until it succeeds; returns 1 when LIMIT seconds pass first.
poll_until() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# Presses key $1 (into the window under the pointer), then runs CMD...
key_then() {
  xdotool key "$1" 2>/dev/null
  shift
  "$@"
}

# Presses key $1 again and again until CMD... succeeds; 1 after 20 s.
press_until() {
  poll_until 20 key_then "$@"
}

# Succeeds once the program has ended.
game_ended() {
  ! kill -0 "$GAME_PID" 2>/dev/null
}

# Succeeds when the title of window $1 matches the extended regex $2.
title_matches() {
  xdotool getwindowname "$1" 2>/dev/null | grep -Eq -- "$2"
}

# Succeeds when the program has printed a line matching the regex $1.
printed() {
  grep -aq -- "$1" "$WORK/out.txt" 2>/dev/null
}

# Starts the editor on $1 and waits until its loop runs with the pointer
# in its view, which gives the window the keys (the title then shows the
# place under the pointer); sets WIN.
run_editor() {
  start_game create "$1"
  WIN=$(game_window)
  poll_until 20 pointer_in_view ||
    fail "the editor on $1 did not start: $(tail -c 300 "$WORK/out.txt")"
}

# Puts the pointer into the editor's view; succeeds once the title shows it there.
pointer_in_view() {
  xdotool mousemove --window "$WIN" 160 100 2>/dev/null
  title_matches "$WIN" ' - at [0-9]+,[0-9]+ '
}

# The level's width as the editor's title shows it.
title_width() {
  xdotool getwindowname "$WIN" 2>/dev/null | sed -nE 's/.* ([0-9]+) x [0-9]+.*/\1/p'
}

# Succeeds when the title shows the level wider than $1.
wider_than() {
  local w
  w=$(title_width)
  [ -n "$w" ] && [ "$w" -gt "$1" ]
}

# Grows the level with a held Ctrl+Right until the editor's title shows it
# wider than it was: an edit the save must keep.
grow_level() {
  local was
  was=$(title_width)
  xdotool keydown ctrl+Right 2>/dev/null
  if ! poll_until 20 wider_than "$was"; then
    xdotool keyup ctrl+Right 2>/dev/null
    fail "the level did not grow"
  fi
  xdotool keyup ctrl+Right 2>/dev/null
}
