# Shared helpers for the end-to-end tests: a private Xvfb display, a scratch
# copy of the game folder, the program's window, screenshots and checks, and
# the waits: every wait polls for what it waits for, within a time limit.
# Source it with the game folder as $1:  . "$(dirname "$0")/lib.sh" "$1"

set -euo pipefail
GAME_DIR=$(cd "$1" && pwd)
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
LEV="python3 $E2E_DIR/levbytes.py"
WORK=$(mktemp -d /tmp/vke2e.XXXXXX)
SHOTS=${VK_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
# The build's display reader (tests/e2e/tools/xshot.cpp); an installed game
# is checked without it, through ImageMagick (see xshot_or_import).
XSHOT=${XSHOT:-$GAME_DIR/../tests/xshot}
export XSHOT
XVFB_PID=""
GAME_PID=""
# The program's settings file is looked for here, and its records file, so
# no user settings or records leak in or out.
export XDG_CONFIG_HOME="$WORK/config"
export XDG_DATA_HOME="$WORK/data"
# The program keeps its count of frames shown here (shell/frame_count.h).
export VKGAME_FRAMES="$WORK/frames"

# A FIFO that nothing writes to: a read from it with a time limit waits
# without starting a process (the waits below start few, as process ids
# come round again on a busy machine).
mkfifo "$WORK/tick"
exec {TICK_FD}<>"$WORK/tick"

# Runs the command ($2...) every 50 ms until it succeeds, for at most $1
# seconds; returns 1 when the time is up.
wait_until() {
  local limit=$1 start=${EPOCHREALTIME/./}
  shift
  until "$@"; do
    ((${EPOCHREALTIME/./} - start < limit * 1000000)) || return 1
    read -r -t 0.05 -u "$TICK_FD" _ || true
  done
}

# Presses key $1 (into the window under the pointer) again and again until
# the command ($2...) succeeds, for at most 20 seconds: for keys that may
# come before the program takes them, such as an Escape to leave.
press_until() {
  wait_until 20 key_then "$@"
}
key_then() {
  xdotool key "$1" 2>/dev/null
  shift
  "$@"
}

# Waits for the series' title screen in window $1 and takes its first
# entry, Continue, with Enter.
title_up() {
  screenshot_ppm title
  "$GAME_DIR/../tests/shottext" "$WORK/title.ppm" 100 "New game" "Controls" "Quit" >/dev/null
}
leave_title() {
  wait_until 20 title_up || fail "no title screen"
  xdotool key --window "$1" Return 2>/dev/null
}

# Presses key $2 in window $1. A key that ends the program (Escape) may
# find the window gone by the key's release, so a failure is let pass:
# whether the program ended is wait_exit's to tell.
press_in() { xdotool key --window "$1" "$2" 2>/dev/null || true; }

# 1 while the program runs.
# A program that start_game started has ended once its keeper wrote its
# exit status.
game_runs() { kill -0 "$GAME_PID" 2>/dev/null && [ ! -e "$WORK/ended.$GAME_PID" ]; }
game_ended() { ! game_runs; }

# How many times the program's main thread has waited (blocked) so far.
game_waits() {
  awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$GAME_PID/task/$GAME_PID/status" 2>/dev/null || echo 0
}

# 1 once the main thread has waited $2 times more than the count $1: it has
# run its passes or frames meanwhile, whatever they show.
game_waited() { [ "$(game_waits)" -ge $(($1 + $2)) ]; }

# The frames the program has shown so far (0 before its first).
frames_shown() {
  local n
  n=$(od -An -tu8 -N8 "$VKGAME_FRAMES" 2>/dev/null | tr -d ' ')
  echo "${n:-0}"
}
frames_past() { [ "$(frames_shown)" -ge $(($1 + $2)) ]; }

# Waits until the program has shown $1 frames more than it has now: a
# picture that must stand still (nothing shows that nothing moves) is
# watched for frames of the game, not for a time.
wait_frames() {
  local from
  from=$(frames_shown)
  wait_until 30 frames_past "$from" "$1" ||
    fail "the program did not show $1 frames (it showed $(($(frames_shown) - from)))"
}

# 1 while the program's main thread sleeps.
game_asleep() { [ "$(awk '{print $3}' "/proc/$GAME_PID/task/$GAME_PID/stat" 2>/dev/null)" = S ]; }

# 1 while the main thread sleeps in poll or ppoll: it waits for the next
# event from the window's display, having taken the ones before.
game_waits_for_events() {
  case $(cut -d' ' -f1 "/proc/$GAME_PID/task/$GAME_PID/syscall" 2>/dev/null) in
    7 | 271) return 0 ;;
  esac
  return 1
}

# Stops whatever the test started and removes its scratch folder.
e2e_cleanup() {
  if [ -n "$GAME_PID" ]; then
    kill "$GAME_PID" 2>/dev/null || true
    wait_until 5 game_ended || kill -9 "$GAME_PID" 2>/dev/null || true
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
# The server lets in only the clients that show its own cookie (in
# $XAUTHORITY, exported): a program of another test that names a display
# number this server took over from one that ended is refused, rather than
# opening its window over this test's.
# The screen is $1 (default 640x480, where the window opens at scale 1).
# Without -noreset the server starts over each time its last client leaves
# (the check below, a program that ended) and refuses whoever connects
# meanwhile, now and then, on a busy machine.
# The number file of a server started before is removed first: the new
# server's redirection empties it only once its process runs, and the wait
# would meanwhile take the old number, which another test's server may hold
# by then (its windows and this test's program would then share a display).
start_xvfb() {
  rm -f "$WORK/display" "$WORK/xauth"
  XVFB_COOKIE=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  xauth -q -f "$WORK/xserverauth" add :0 . "$XVFB_COOKIE" 2>/dev/null
  export XAUTHORITY="$WORK/xauth"
  Xvfb -displayfd 5 -screen 0 "${1:-640x480}x24" -nolisten tcp -noreset -auth "$WORK/xserverauth" \
    5>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  wait_until 20 xvfb_ready || fail "no Xvfb display could be started"
}

# 1 once the Xvfb started answers on its display (exported then); ends the
# wait at once if the server ended.
xvfb_ready() {
  if [ -s "$WORK/display" ]; then
    export DISPLAY=:$(head -n 1 "$WORK/display")
    [ -z "${XVFB_COOKIE:-}" ] || [ -s "$WORK/xauth" ] || xauth -q -f "$WORK/xauth" add "$DISPLAY" . "$XVFB_COOKIE" 2>/dev/null
    xdpyinfo >/dev/null 2>&1 && return 0
  fi
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended at its start"
  return 1
}

# Copies the game folder into the scratch folder and enters it.
game_copy() {
  mkdir -p "$WORK/game"
  cp -a "$GAME_DIR"/. "$WORK/game/"
  cd "$WORK/game"
}

# Starts the program ($GAME_PROGRAM, default ./vkgame) with the given
# arguments; stdin from $GAME_STDIN (default /dev/null, which passes the
# prompt at once), output to $WORK/out.txt; sets GAME_PID to its process.
# The windows already there are noted, so that the wait for its window
# does not take one of an earlier run that the server has not yet removed.
# A keeper subshell starts it and waits for it at once, and writes its exit
# status as $WORK/ended.PID: the test's own shell, which polls and starts
# processes meanwhile, can lose the status of a child that ended ("No
# record of process") on a busy machine.
start_game() {
  note_windows
  rm -f "$WORK/started"
  (
    "${GAME_PROGRAM:-./vkgame}" "$@" <"${GAME_STDIN:-/dev/null}" >"$WORK/out.txt" 2>"$WORK/err.txt" &
    pid=$!
    echo "$pid" >"$WORK/started.new"
    mv "$WORK/started.new" "$WORK/started"
    code=0
    wait "$pid" || code=$?
    # (The scratch folder is gone when the test ended first.)
    { echo "$code" >"$WORK/ended.new.$pid" && mv "$WORK/ended.new.$pid" "$WORK/ended.$pid"; } 2>/dev/null
  ) {TICK_FD}>&- 2>/dev/null &
  wait_until 20 test -s "$WORK/started" || fail "the program could not be started"
  GAME_PID=$(<"$WORK/started")
  : >"$WORK/kept.$GAME_PID"
}

# Forgets the program that ended (or was killed), setting RC to its exit
# status where its keeper gives it: for tests that wait for the end
# themselves.
forget_game() {
  RC=0
  if [ -e "$WORK/kept.$GAME_PID" ]; then
    wait_until 20 test -e "$WORK/ended.$GAME_PID" || fail "the program's keeper did not end"
    RC=$(<"$WORK/ended.$GAME_PID")
  else
    wait "$GAME_PID" 2>/dev/null || RC=$?
  fi
  GAME_PID=""
}

# Notes the game windows there are now: a program started after this has
# another one. None are noted at first.
: >"$WORK/windows_before"
note_windows() {
  xdotool search --name "Vorkan Game 1" >"$WORK/windows_before" 2>/dev/null || true
}

# 1 once the program has a window, one that was not there before it
# started (its id then in $WORK/window); ends the wait at once if the
# program ended.
window_found() {
  { xdotool search --name "Vorkan Game 1" 2>/dev/null || true; } |
    grep -vxFf "$WORK/windows_before" | head -n 1 >"$WORK/window" || true
  [ -s "$WORK/window" ] && return 0
  game_runs || fail "the program ended without a window; it wrote: $(tail -n 3 "$WORK/out.txt" 2>/dev/null) $(cat "$WORK/err.txt" 2>/dev/null)"
  return 1
}

# Waits for the program's window and prints its id.
game_window() {
  wait_until 20 window_found ||
    fail "the game window did not appear; the program wrote: $(tail -n 3 "$WORK/out.txt" 2>/dev/null) $(cat "$WORK/err.txt" 2>/dev/null)"
  cat "$WORK/window"
}

# 1 when window $1 is mapped (the graphics mode is set).
window_mapped() { xwininfo -id "$1" 2>/dev/null | grep "IsViewable" >/dev/null; }

# Waits until window $1 is mapped.
wait_mapped() {
  wait_until 20 window_mapped "$1" || fail "the game window was never shown"
}

# Waits for the program to end within $1 seconds (default 20); sets RC to its exit code.
wait_exit() {
  RC=0
  wait_until "${1:-20}" game_ended ||
    fail "the program did not end; it wrote: $(tail -c 200 "$WORK/out.txt") $(tail -c 200 "$WORK/err.txt");" \
      "its threads wait in: $(cat /proc/"$GAME_PID"/task/*/wchan 2>/dev/null | tr '\0' ' ')"
  if [ -e "$WORK/kept.$GAME_PID" ]; then
    forget_game
    return 0
  fi
  wait "$GAME_PID" 2>/dev/null || RC=$?
  # A wait that comes while the shell files away the ended program's
  # status can miss it ("No record of process"); a second one finds it.
  if [ "$RC" = 127 ]; then
    RC=0
    wait "$GAME_PID" || RC=$?
  fi
  GAME_PID=""
}

# 1 once the program's output holds the text $1.
output_has() { grep -qF -- "$1" "$WORK/out.txt"; }

# Waits until the program's output holds the text $1 (within $2 seconds, default 20).
wait_output() {
  wait_until "${2:-20}" output_has "$1" || fail "the program never wrote '$1': $(tail -c 300 "$WORK/out.txt")"
}

# Prints a checksum of what the display shows in area $1 and the number of
# its colours, by xshot, or where it is missing by ImageMagick.
xshot_or_import() {
  if [ -x "$XSHOT" ]; then
    "$XSHOT" "$1"
  else
    import -window root -crop "$1" +repage "$WORK/xshot.png"
    echo "$(md5sum <"$WORK/xshot.png" | cut -d' ' -f1) $(convert "$WORK/xshot.png" -format %k info:)"
  fi
}

# Prints a checksum of what the display shows in area $1 (WxH+X+Y, default
# the window's 320 x 200 at 0,0).
picture_sum() { xshot_or_import "${1:-320x200+0+0}" | cut -d' ' -f1; }

# 1 when the area $2 (default the window at 0,0) shows more than $1 colours.
shows_colours() { [ "$(xshot_or_import "${2:-320x200+0+0}" | cut -d' ' -f2)" -gt "$1" ]; }

# Waits until the area $2 shows more than $1 colours: the program's picture
# is on the screen.
wait_colours() {
  wait_until 20 shows_colours "$1" "${2:-}" || fail "the window shows almost nothing"
}

# 1 when the area $2 no longer shows the picture of checksum $1.
picture_differs() { [ "$(picture_sum "${2:-}")" != "$1" ]; }

# Waits until the area $2 (default the window at 0,0) no longer shows the
# picture of checksum $1, within $3 seconds (default 20).
wait_picture_changes() {
  wait_until "${3:-20}" picture_differs "$1" "${2:-}"
}

# Negates a command, for the waits.
not() { ! "$@"; }

# Saves a screenshot of the display as $SHOTS/$1.png (the window sits at 0,0).
screenshot() {
  import -window root -crop 320x200+0+0 +repage "$SHOTS/$1.png"
}

# Saves the area $2 (default the window's 320 x 200 at 0,0) as $WORK/$1.ppm,
# straight from the server: for shotinfo.
screenshot_ppm() {
  "$XSHOT" "${2:-320x200+0+0}" "$WORK/$1.ppm" >/dev/null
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

# 1 if a screenshot shows "Paused" in the middle of the view: the text in
# colour 100 on a black box, as the status line draws it.
shows_paused() {
  convert "$SHOTS/$1.png" -crop 56x16+132+97 +repage "$WORK/$1_box.png"
  [ "$(convert "$WORK/$1_box.png" -format %k info:)" = 2 ]
}

# 1 when the screen shows "Paused" now (screenshot paused_now).
paused_now() {
  screenshot paused_now
  shows_paused paused_now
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
