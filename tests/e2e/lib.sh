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
start_xvfb() {
  Xvfb -displayfd 5 -screen 0 640x480x24 -nolisten tcp 5>"$WORK/display" >/dev/null 2>&1 &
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
  fail "the game window did not appear"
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

# Prints the number of distinct colours in a screenshot.
shot_colours() {
  convert "$SHOTS/$1.png" -format %k info:
}

# Compares the program's output with an expected text file.
expect_output() {
  if ! cmp -s "$WORK/out.txt" "$1"; then
    echo "--- expected" >&2; od -c "$1" | tail -n 20 >&2
    echo "--- got" >&2; od -c "$WORK/out.txt" | tail -n 20 >&2
    fail "output differs"
  fi
}
