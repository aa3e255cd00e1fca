#!/usr/bin/env bash
# Plays an installed program from an empty directory under Xvfb: the shipped
# level comes from the data folder, the window shows it, Escape ends with
# code 0, and nothing is written into the directory.
#   play_installed.sh PROGRAM DATA_FOLDER
. "$(dirname "$0")/lib.sh" "$(dirname "$1")"
PROGRAM=$1
DATA=$2
start_xvfb
mkdir "$WORK/empty"
cd "$WORK/empty"
GAME_PROGRAM=$PROGRAM start_game
win=$(game_window)
wait_mapped "$win"
wait_colours 8
screenshot installed_play
[ "$(shot_colours installed_play)" -gt 8 ] || fail "the window shows almost nothing"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "exit code $RC: $(tail -c 300 "$WORK/out.txt")"
grep -qx "Loading level: $DATA/level1.lev" "$WORK/out.txt" || fail "the level was not read from $DATA"
grep -qx "Klart!" "$WORK/out.txt" || fail "the level did not load"
[ "$(tail -c 13 "$WORK/out.txt")" = "Back to DOS!" ] || fail "no 'Back to DOS!' at the end"
[ -z "$(ls -A)" ] || fail "the program wrote into the current directory: $(ls -A)"
echo "ok: $PROGRAM plays from an empty directory"
