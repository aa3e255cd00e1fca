#!/usr/bin/env bash
# A stop signal ends the program the way the window's close button does,
# then by that signal (a shell sees 128 + its number): SIGTERM, SIGHUP and
# SIGINT in the editor save the edit and leave no lock file, also from
# test-play; play prints "Back to DOS!"; at the prompt the program ends at
# once, having made nothing. A save past the file-size limit (ulimit -f,
# with SIGXFSZ left to the game) is a failed write with its message.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy
$LEV write base.lev 320 200 40 100 b:3:0:180

# The exit code after signal $1.
code_of() {
  echo $((128 + $(kill -l "$1")))
}

# Checks that level $1 was saved with its growth and nothing is left beside it.
expect_saved_grown() {
  local width
  width=$($LEV dump "$1" | awk '/^size/ {print $2}')
  [ "$width" -gt 320 ] || fail "$1: the edit was not saved (width $width)"
  [ -z "$(ls "$1".* 2>/dev/null)" ] || fail "$1: files were left: $(ls "$1".*)"
  [ "$(tail -n 1 "$WORK/out.txt")" = "Back to DOS!" ] || fail "$1: no clean shutdown: $(tail -c 200 "$WORK/out.txt")"
}

for sig in TERM HUP INT; do
  cp base.lev "$sig.lev"
  start_editor "$sig.lev"
  grow_level
  kill -s "$sig" "$GAME_PID"
  wait_exit 20
  [ "$RC" = "$(code_of "$sig")" ] || fail "SIG$sig in the editor: exit code $RC"
  expect_saved_grown "$sig.lev"
done

# From test-play, the editor's save follows.
cp base.lev testplay.lev
start_editor testplay.lev
grow_level
press_until F5 title_matches "*test-play*" || fail "test-play did not start"
kill -s TERM "$GAME_PID"
wait_exit 20
[ "$RC" = "$(code_of TERM)" ] || fail "SIGTERM in test-play: exit code $RC"
expect_saved_grown testplay.lev

# Play ends as with the close button.
start_game base.lev
win=$(game_window)
wait_mapped "$win"
kill -s TERM "$GAME_PID"
wait_exit 20
[ "$RC" = "$(code_of TERM)" ] || fail "SIGTERM in play: exit code $RC"
[ "$(tail -n 1 "$WORK/out.txt")" = "Back to DOS!" ] || fail "play: no clean shutdown"

# At the prompt (a FIFO that stays open and empty holds it there).
mkfifo "$WORK/stdin"
exec 3<>"$WORK/stdin"
GAME_STDIN="$WORK/stdin" start_game create prompt.lev
wait_until 20 output_has "Press [Enter]" || fail "no prompt"
kill -s INT "$GAME_PID"
wait_exit 20
[ "$RC" = "$(code_of INT)" ] || fail "SIGINT at the prompt: exit code $RC"
[ -z "$(ls prompt.lev* 2>/dev/null)" ] || fail "the prompt left files: $(ls prompt.lev*)"
exec 3>&-

# A file-size limit that the level's save passes: its write fails, the old
# file is kept. The limit is 1024 bytes; the level has 1081.
blocks=$(for y in 120 140 160 180; do for x in $(seq 0 16 304); do printf 'b:3:%d:%d ' "$x" "$y"; done; done)
# shellcheck disable=SC2086
$LEV write big.lev 320 200 40 100 $blocks
cp big.lev "$WORK/big_before.lev"
printf '#!/bin/sh\nulimit -S -f 1\nexec ./vkgame "$@"\n' >"$WORK/limited.sh"
chmod +x "$WORK/limited.sh"
GAME_PROGRAM=$WORK/limited.sh start_editor big.lev
grow_level
xdotool key Escape
wait_until 20 grep -qxF "Cant save the level: writing the new file failed! The old file is kept. (File too large)" "$WORK/err.txt" ||
  fail "no message for the failed write: $(cat "$WORK/err.txt")"
game_runs || fail "the editor ended on a failed save: $(tail -c 300 "$WORK/out.txt")"
# A stop signal then ends it with the message; the old file is kept.
kill -s TERM "$GAME_PID"
wait_exit 20
[ "$RC" = 1 ] || fail "a save past the file-size limit after SIGTERM ended with code $RC"
grep -q "^Error!$" "$WORK/out.txt" || fail "no error message: $(tail -c 300 "$WORK/out.txt")"
grep -q "Cant save the level: writing the new file failed! The old file is kept." "$WORK/out.txt" ||
  fail "no message for the failed write: $(tail -c 300 "$WORK/out.txt")"
cmp -s big.lev "$WORK/big_before.lev" || fail "the old level was changed"
[ -z "$(ls big.lev.* 2>/dev/null)" ] || fail "files were left: $(ls big.lev.*)"
echo "ok"
