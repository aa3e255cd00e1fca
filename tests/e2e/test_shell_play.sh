#!/usr/bin/env bash
# Play mode on a small level: banner, key help and loading lines exactly; the
# window is shown only after a key at the prompt (typed into standard input);
# Escape ends with code 0.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
$LEV write small.lev 320 200 40 100 b:0:0:180 b:6:16:180 e:0:200:150:150:0:260:0 i:1:100:150

# A fifo that stays open and empty holds the program at the prompt.
mkfifo "$WORK/stdin"
exec 3<>"$WORK/stdin"
GAME_STDIN="$WORK/stdin" start_game small.lev
# The output is written out at the prompt, where the program then sleeps
# until the answer comes.
wait_output "Press [Enter]"
wait_until 20 game_asleep || fail "the program does not wait at the prompt"
for id in $(xdotool search --name "Vorkan Game 1" 2>/dev/null); do
  xwininfo -id "$id" | grep -q IsViewable && fail "the window is shown before the prompt was answered"
done
grep -q "Press \[Enter\]" "$WORK/out.txt" || fail "no prompt"
printf '\n' >&3
win=$(game_window)
wait_mapped "$win"
wait_colours 8
screenshot play_small
[ "$(shot_colours play_small)" -gt 8 ] || fail "the window shows almost nothing"
press_in "$win" Escape
wait_exit 10; rc=$RC
[ "$rc" = 0 ] || fail "exit code $rc"

printf 'Vorkan Game 1\n---------------------------\n\n' >"$WORK/want.txt"
printf 'e, Upp   - Jump\nf, Right   - Right\ns, Left   - Left\nEsc - Quit\n\n' >>"$WORK/want.txt"
printf 'Loading level: small.lev\nIdent: 172\nLength: 320\nHeight: 200\n' >>"$WORK/want.txt"
printf 'BlockCount: 2\nEnemyCount: 1\nItemCount: 1\nPlayer.x: 40\nPlayer.y: 100\n' >>"$WORK/want.txt"
printf 'Allokerar minne...\nLaddar koordinater till block\n..' >>"$WORK/want.txt"
printf '\nLaddar koordinater till fiender\n.\nLaddar koordinater till saker\n.' >>"$WORK/want.txt"
printf '\nSkapar LevelMask...\nKlart!\n' >>"$WORK/want.txt"
printf '\n[Starting VK Game 1!]\n  - Switching to graphics mode... Press [Enter]\n' >>"$WORK/want.txt"
printf 'Back to DOS!\n' >>"$WORK/want.txt"
expect_output "$WORK/want.txt"
echo "ok"
