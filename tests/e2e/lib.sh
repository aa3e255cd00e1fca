# Shared helpers for the end-to-end tests: a private Xvfb display, a scratch
# copy of the game folder, the program's window, screenshots and checks.
# Source it with the game folder as $1:  . "$(dirname "$0")/lib.sh" "$1"

set -euo pipefail
GAME_DIR=$(cd "$1" && pwd)
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
LEV="python3 $E2E_DIR/levbytes.py"
WORK=$(mktemp -d /tmp/vke2e.XXXXXX)
SHOTS=${VK_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
XVFB_PID=""
GAME_PID=""
# The program's settings file is looked for here, and its records file, so
# no user settings or records leak in or out.
export XDG_CONFIG_HOME="$WORK/config"
export XDG_DATA_HOME="$WORK/data"

# Stops whatever the test started and removes its scratch folder.
e2e_cleanup() {
  if [ -n "$GAME_PID" ]; then
    kill "$GAME_PID" 2>/dev/null || true
    sleep 0.5
    kill -9 "$GAME_PID" 2>/dev/null || true
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -z "${VK_KEEP:-}" ] && rm -rf "$WORK"
  return 0
}
trap e2e_cleanup EXIT

# Fails the test with a message.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts a private Xvfb on a display number it picks itself; exports DISPLAY.
# The screen is $1 (default 640x480, where the window opens at scale 1).
# Without -noreset the server starts over each time its last client leaves
# (the check below, a program that ended) and refuses whoever connects
# meanwhile, now and then, on a busy machine.
start_xvfb() {
  Xvfb -displayfd 5 -screen 0 "${1:-640x480}x24" -nolisten tcp -noreset 5>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    if [ -s "$WORK/display" ]; then
      export DISPLAY=:$(head -n 1 "$WORK/display")
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "no Xvfb display could be started"
}

# Copies the game folder into the scratch folder and enters it.
game_copy() {
  mkdir -p "$WORK/game"
  cp -a "$GAME_DIR"/. "$WORK/game/"
  cd "$WORK/game"
}

# Starts the program ($GAME_PROGRAM, default ./vkgame) with the given
# arguments; stdin from $GAME_STDIN (default /dev/null, which passes the
# prompt at once), output to $WORK/out.txt.
start_game() {
  "${GAME_PROGRAM:-./vkgame}" "$@" <"${GAME_STDIN:-/dev/null}" >"$WORK/out.txt" 2>"$WORK/err.txt" &
  GAME_PID=$!
}

# Waits for the program's window and prints its id.
game_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --name "Vorkan Game 1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  fail "the game window did not appear; the program wrote: $(tail -n 3 "$WORK/out.txt" 2>/dev/null) $(cat "$WORK/err.txt" 2>/dev/null)"
}

# Waits until the window is mapped (the graphics mode is set).
wait_mapped() {
  for _ in $(seq 100); do
    xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" && return 0
    sleep 0.1
  done
  fail "the game window was never shown"
}

# Waits for the program to end within $1 seconds (default 20); sets RC to its exit code.
wait_exit() {
  local t=${1:-20}
  RC=0
  for _ in $(seq $((t * 10))); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the program did not end"
  wait "$GAME_PID" || RC=$?
  GAME_PID=""
}

# Saves a screenshot of the display as $SHOTS/$1.png (the window sits at 0,0).
screenshot() {
  import -window root -crop 320x200+0+0 +repage "$SHOTS/$1.png"
}

# Saves a screenshot of the display's area $2 (WxH+X+Y, default all of it)
# as $SHOTS/$1.png.
screenshot_area() {
  if [ -n "${2:-}" ]; then
    import -window root -crop "$2" +repage "$SHOTS/$1.png"
  else
    import -window root "$SHOTS/$1.png"
  fi
}

# Writes a one-screen level as $1: a floor, the player at the left, and two
# enemies that patrol in view the whole time.
write_busy_level() {
  local floor="" x
  for x in $(seq 0 16 304); do floor="$floor b:0:$x:176"; done
  # shellcheck disable=SC2086
  $LEV write "$1" 320 200 24 120 $floor e:0:120:150:100:0:180:0 e:3:240:150:200:0:300:0
}

# Writes the program's settings file with the given lines.
write_settings() {
  mkdir -p "$XDG_CONFIG_HOME/vkgame"
  printf '%s\n' "$@" >"$XDG_CONFIG_HOME/vkgame/vkgame.cfg"
}

# Prints the size and place of a window as WxH+X+Y.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'
}

# Prints how many pixels of a screenshot differ from the colour of their
# $2 x $2 block: 0 when every block is one colour.
block_faults() {
  local w h
  read -r w h <<<"$(identify -format "%w %h" "$SHOTS/$1.png")"
  convert "$SHOTS/$1.png" -sample "$((w / $2))x$((h / $2))!" -sample "${w}x${h}!" "$WORK/$1_blocks.png"
  compare -metric AE "$SHOTS/$1.png" "$WORK/$1_blocks.png" null: 2>&1 || true
}

# Writes a screenshot shrunk by $2 as $SHOTS/$3.png: the 320 x 200 picture
# of a scaled window.
shrink_shot() {
  local w h
  read -r w h <<<"$(identify -format "%w %h" "$SHOTS/$1.png")"
  convert "$SHOTS/$1.png" -sample "$((w / $2))x$((h / $2))!" "$SHOTS/$3.png"
}

# Prints how many pixels two screenshots differ in.
shot_difference() {
  compare -metric AE "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1 || true
}

# Prints the number of distinct colours in a screenshot.
shot_colours() {
  convert "$SHOTS/$1.png" -format %k info:
}

# The one line a game without a sound device prints on stderr.
SILENT_LINE="No sound device could be opened: the game runs without sound."

# Prints what the program wrote on stderr besides that line.
other_stderr() {
  grep -vxF "$SILENT_LINE" "$WORK/err.txt" || true
}

# Compares the program's output with an expected text file.
expect_output() {
  if ! cmp -s "$WORK/out.txt" "$1"; then
    echo "--- expected" >&2; od -c "$1" | tail -n 20 >&2
    echo "--- got" >&2; od -c "$WORK/out.txt" | tail -n 20 >&2
    fail "output differs"
  fi
}
