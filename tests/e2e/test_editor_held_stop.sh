#!/usr/bin/env bash
# A stop signal that comes while the left button is held in the editor
# ends the editor as the close button does, with the save, whichever wait
# on the button it comes in: a block (its painting drag), an enemy (before
# its stops), an item, the player start, a click in the overview. Ctrl+\
# (SIGQUIT) is one of the stop signals, and at the "Press [Enter]" prompt
# it gives the terminal its settings back.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy
$LEV write big.lev 1280 800 40 100 b:3:0:780
cp big.lev big_before.lev

# Presses the left button at (200, 100) and drags it to (200, 150), where
# the pointer's own sprite no longer hides what the press made, and waits
# until the picture differs from both pictures before the press (the
# pointer at either place): the editor has taken it. The button stays down.
hold_left() {
  local below above
  point 200 150
  below=$(picture_sum)
  point 200 100
  above=$(picture_sum)
  xdotool mousedown 1
  xdotool mousemove 200 150
  wait_until 20 pressed_picture "$below" "$above" || fail "$1: the held press was not taken"
}
pressed_picture() {
  local now
  now=$(picture_sum)
  [ "$now" != "$1" ] && [ "$now" != "$2" ]
}

# Each case: its name, the tool bar label's x (none: the block tool at the
# start; "o": the overview over the big level), the signal, and the counts
# and player start the saved level holds (a glob: the drag paints blocks).
while read -r name label sig saved; do
  file=$name.lev
  if [ "$label" = o ]; then
    cp big.lev "$file"
    start_editor "$file"
    point 200 150
    before=$(picture_sum)
    xdotool key o
    wait_picture_changes "$before" || fail "$name: the overview did not open"
  else
    rm -f "$file"
    start_editor "$file"
    [ "$label" = - ] || click_at "$label" 4
  fi
  hold_left "$name"
  kill -s "$sig" "$GAME_PID"
  wait_exit 20
  xdotool mouseup 1
  [ "$RC" = $((128 + $(kill -l "$sig"))) ] || fail "$name: SIG$sig ended the editor with code $RC"
  [ "$(tail -n 1 "$WORK/out.txt")" = "Back to DOS!" ] || fail "$name: no clean end: $(tail -c 200 "$WORK/out.txt")"
  [ -z "$(ls "$file".* 2>/dev/null)" ] || fail "$name: files were left: $(ls "$file".*)"
  if [ "$saved" = unchanged ]; then
    cmp -s "$file" big_before.lev || fail "$name: the level without an edit was written"
  else
    got=$($LEV dump "$file" | awk '/^size/ {print $5, $6, $7, $9, $10}')
    # shellcheck disable=SC2053
    [[ "$got" == ${saved//_/ } ]] || fail "$name: saved '$got', not '${saved//_/ }'"
  fi
done <<'CASES'
block - TERM [1-9]*_0_0_0_0
enemy 60 INT 0_0_0_0_0
item 116 HUP 0_0_1_0_0
start 164 QUIT 0_0_0_199_89
overview o TERM unchanged
CASES

# At the prompt on a terminal, Ctrl+\ ends the program by SIGQUIT with
# the terminal's echo and line editing back.
python3 - "$WORK/out.txt" <<'PY' || fail "SIGQUIT at the prompt: $(tail -c 300 "$WORK/out.txt")"
import os, pty, signal, subprocess, sys, termios, time
master, slave = pty.openpty()
with open(sys.argv[1], "wb") as out:
    game = subprocess.Popen(["./vkgame", "create", "prompt.lev"], stdin=slave, stdout=out,
                            stderr=subprocess.DEVNULL)
limit = time.monotonic() + 20
while b"Press [Enter]" not in open(sys.argv[1], "rb").read():
    if time.monotonic() > limit or game.poll() is not None:
        sys.exit("no prompt")
    time.sleep(0.05)
# The prompt reads keys one by one once it has turned echo off.
while termios.tcgetattr(slave)[3] & termios.ECHO:
    if time.monotonic() > limit:
        sys.exit("the prompt kept the echo")
    time.sleep(0.05)
game.send_signal(signal.SIGQUIT)
if game.wait(20) != -signal.SIGQUIT:
    sys.exit("ended with %d" % game.returncode)
lflag = termios.tcgetattr(slave)[3]
if not (lflag & termios.ECHO and lflag & termios.ICANON):
    sys.exit("the terminal was left without echo")
PY
[ -z "$(ls prompt.lev* 2>/dev/null)" ] || fail "the prompt left files: $(ls prompt.lev*)"
echo "ok"
