#!/usr/bin/env bash
# Bad level files and missing assets end the program with their message and code 1.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
BANNER=$(printf 'Vorkan Game 1\n---------------------------\n\ne, Upp   - Jump\nf, Right   - Right\ns, Left   - Left\nEsc - Quit\n\nx')
BANNER=${BANNER%x}

# Runs the program with the given arguments and checks code 1 and the output's end.
expect_error() {
  local want=$1; shift
  start_game "$@"
  local rc
  wait_exit 20; rc=$RC
  [ "$rc" = 1 ] || fail "$*: exit code $rc"
  local got
  got=$(cat "$WORK/out.txt"; printf x)
  got=${got%x}
  [ "$got" = "$want" ] || { printf '%s' "$got" | od -c | tail -n 12 >&2; fail "$*: output differs"; }
}

expect_error "${BANNER}Loading level: nofile.lev
Error!
  - Error opening file!
Sorry abaout that..." nofile.lev

$LEV write wrong.lev 320 200 0 0 magic=VKL10X
expect_error "${BANNER}Loading level: wrong.lev
Error!
  - Wrong filetype!
Sorry abaout that..." wrong.lev

$LEV write full.lev 320 200 40 100 b:0:0:180 b:1:16:180
head -c 33 full.lev >cut_header.lev
expect_error "${BANNER}Loading level: cut_header.lev
Ident: 172
Length: 320
Height: 200
BlockCount: 2
Error!
  - The level file ends too early!
Sorry abaout that..." cut_header.lev

head -c 60 full.lev >cut_records.lev
expect_error "${BANNER}Loading level: cut_records.lev
Ident: 172
Length: 320
Height: 200
BlockCount: 2
EnemyCount: 0
ItemCount: 0
Player.x: 40
Player.y: 100
Error!
  - The level file is shorter than its object counts say!
Sorry abaout that..." cut_records.lev

$LEV write flat.lev 320 0 0 0
expect_error "${BANNER}Loading level: flat.lev
Ident: 172
Length: 320
Height: 0
BlockCount: 0
EnemyCount: 0
ItemCount: 0
Player.x: 0
Player.y: 0
Error!
  - The level has no width or height!
Sorry abaout that..." flat.lev

mv Block3.pcx Block3.away
expect_error "${BANNER}Error!
  - Cant load the file Block3.pcx!
Sorry abaout that..." level1.lev
mv Block3.away Block3.pcx

# A missing module or effect is the sound layer's failure.
for f in testmod.mod Snd2.wav; do
  mv "$f" "$f.away"
  start_game level1.lev
  wait_exit 20; rc=$RC
  [ "$rc" = 1 ] || fail "missing $f: exit code $rc"
  grep -q "^MIDAS error: ." "$WORK/out.txt" || fail "missing $f: no MIDAS error line"
  mv "$f.away" "$f"
done
echo "ok"
