#!/usr/bin/env bash
# The editor on a file that is not a level ends with code 1 and "Wrong
# filetype!", and leaves the file byte for byte as it was. (A save that
# cannot be written, as on a full disk, is test_stop_signals.sh's: its
# file-size limit.)
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy

printf 'NOTALEVEL and some more bytes' >other.lev
cp other.lev "$WORK/other_before"
start_game create other.lev
wait_exit 10
[ "$RC" = 1 ] || fail "a wrong file type ended with code $RC"
grep -q "Wrong filetype!" "$WORK/out.txt" || fail "no 'Wrong filetype!' message"
cmp other.lev "$WORK/other_before" || fail "the file that is not a level was changed"
echo "ok"
