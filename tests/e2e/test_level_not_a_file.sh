#!/usr/bin/env bash
# A FIFO or a device named as the level ends the program at once with the
# open-failure message and code 1, in play and in the editor, and the
# editor writes nothing in its place.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
mkfifo pipe.lev

# Runs the program with the given arguments; it must end with code 1 and
# the message $1 within a few seconds.
expect_refused() {
  local want=$1; shift
  start_game "$@"
  wait_exit 10
  [ "$RC" = 1 ] || fail "$*: exit code $RC"
  tail -c 200 "$WORK/out.txt" | grep -q "^  - $want$" || fail "$*: no '$want': $(cat "$WORK/out.txt")"
}

expect_refused "Error opening file!" pipe.lev
expect_refused "Error opening file!" /dev/null
expect_refused "Cant open file!" create pipe.lev
expect_refused "Cant open file!" create /dev/null
[ -p pipe.lev ] || fail "the editor replaced the FIFO"
[ -c /dev/null ] || fail "the editor replaced /dev/null"
ls | grep -q "pipe.lev." && fail "the editor left a file beside the FIFO: $(ls)"
echo "ok"
