# Helpers of the end-to-end tests of the goal, the panels and the menu, on
# top of lib.sh: a short level to complete, the texts the window shows, the
# status line, the walk to the goal and the records' hash of a level.
# Source it after lib.sh; the tests keep the window's id in $win.
SHOTINFO="$GAME_DIR/../tests/shotinfo"
SHOTTEXT="$GAME_DIR/../tests/shottext"
RECORDS="$XDG_DATA_HOME/vkgame/records.txt"

# Writes level $1, "Short Walk": a floor and the player 64 pixels short of
# the right end; the further arguments are more objects.
write_goal_level() {
  local out=$1 floor="" x
  shift
  for x in $(seq 0 16 336); do floor="$floor b:0:$x:176"; done
  # shellcheck disable=SC2086
  $LEV write "$out" 352 200 240 140 "name=Short Walk" $floor "$@"
}

# 1 when the window shows every text ($2...) in palette colour $1; what
# was found is in $WORK/now.txt.
shows() {
  local colour=$1
  shift
  screenshot_ppm now
  "$SHOTTEXT" "$WORK/now.ppm" "$colour" "$@" >"$WORK/now.txt"
}

# Keeps the picture that shows looked at last as $SHOTS/$1.png.
keep_shot() { convert "$WORK/now.ppm" "$SHOTS/$1.png"; }

# 1 when the status line, read against level $1, matches the extended
# regular expression $2.
status_is() {
  screenshot_ppm status
  "$SHOTINFO" "$1" "$WORK/status.ppm" >"$WORK/status.txt"
  grep -Eq "^status $2\$" "$WORK/status.txt"
}

# Presses key $1 in the window.
press() { xdotool key --window "$win" "$1" 2>/dev/null; }

# Presses Return on a panel until the panel with the title $1 (in the
# title colour) is gone: a press in its first half second is dropped.
go_on_from() {
  wait_until 10 key_gone "$1"
}
key_gone() {
  press Return
  ! shows 125 "$1"
}

# Holds Right until the level's panel stands.
walk_to_goal() {
  xdotool keydown --window "$win" Right 2>/dev/null
  wait_until 20 shows 125 "Level complete" || fail "no level panel: $(cat "$WORK/now.txt")"
  xdotool keyup --window "$win" Right 2>/dev/null
}

# The hash by which the records know a level file: FNV-1a of its bytes.
hash_of() {
  python3 -c 'import sys
h = 0xcbf29ce484222325
for b in open(sys.argv[1], "rb").read():
    h = ((h ^ b) * 0x100000001b3) % 2**64
print("%016x" % h)' "$1"
}
