#!/usr/bin/env bash
# The console bytes of a load of 6,000 objects are the same whether standard
# output is a file, a pipe or a terminal, on the normal path and on an error
# exit in the middle of the load; and the whole text phase reaches standard
# output in a handful of writes, not one per object.
. "$(dirname "$0")/lib.sh" "$1"
start_xvfb
game_copy
command -v strace >/dev/null || fail "strace is not installed (./test.sh installs it)"

N=2000
objects=""
for i in $(seq 0 $((N - 1))); do
  objects="$objects b:$((i % 13)):$((i % 1900)):300 e:$((i % 7)):$((i % 1900)):200:0:0:0:0 i:$((i % 3)):$((i % 1900)):100"
done
# shellcheck disable=SC2086
$LEV write many.lev 2000 400 40 100 $objects
head -c 33 many.lev >cut.lev

dots() { head -c "$1" /dev/zero | tr '\0' .; }
{
  printf 'Vorkan Game 1\n---------------------------\n\n'
  printf 'e, Upp   - Jump\nf, Right   - Right\ns, Left   - Left\nEsc - Quit\n\n'
} >"$WORK/banner.txt"
{
  cat "$WORK/banner.txt"
  printf 'Loading level: many.lev\nIdent: 172\nLength: 2000\nHeight: 400\n'
  printf 'BlockCount: %d\nEnemyCount: %d\nItemCount: %d\nPlayer.x: 40\nPlayer.y: 100\n' $N $N $N
  printf 'Allokerar minne...\nLaddar koordinater till block\n'
  dots $N
  printf '\nLaddar koordinater till fiender\n'
  dots $N
  printf '\nLaddar koordinater till saker\n'
  dots $N
  printf '\nSkapar LevelMask...\nKlart!\n'
  printf '\n[Starting VK Game 1!]\n  - Switching to graphics mode... Press [Enter]\n'
  printf 'Back to DOS!\n'
} >"$WORK/want_many.txt"
{
  cat "$WORK/banner.txt"
  printf 'Loading level: cut.lev\nIdent: 172\nLength: 2000\nHeight: 400\nBlockCount: %d\n' $N
  printf 'Error!\n  - The level file ends too early!\nSorry abaout that...'
} >"$WORK/want_cut.txt"

# Plays many.lev until its window is shown, then Escape.
play_and_leave() {
  local win
  win=$(game_window)
  wait_mapped "$win"
  press_in "$win" Escape
  wait_exit 20
  [ "$RC" = 0 ] || fail "$1: exit code $RC"
}

# Waits for the error exit of cut.lev.
stop_at_error() {
  wait_exit 20
  [ "$RC" = 1 ] || fail "$1: exit code $RC"
}

# Counts the writes to standard output in an strace log.
stdout_writes() {
  grep -c '^[0-9]* *write(1,' "$1" || true
}

for level in many cut; do
  want=$WORK/want_$level.txt
  # To a file, under strace, which counts the writes.
  note_windows
  strace -f -qq -e trace=write -o "$WORK/trace" ./vkgame $level.lev </dev/null >"$WORK/out.txt" 2>/dev/null &
  GAME_PID=$!
  if [ $level = many ]; then play_and_leave "file"; else stop_at_error "file"; fi
  expect_output "$want"
  writes=$(stdout_writes "$WORK/trace")
  [ "$writes" -le 3 ] || fail "$level.lev: $writes writes to standard output"
  # To a pipe.
  note_windows
  ./vkgame $level.lev </dev/null 2>/dev/null | cat >"$WORK/out.txt" &
  GAME_PID=$!
  if [ $level = many ]; then play_and_leave "pipe"; else wait_exit 20; fi
  expect_output "$want"
  # To a terminal: the same bytes after the screen clear.
  note_windows
  python3 "$E2E_DIR/on_pty.py" "$WORK/tty.txt" ./vkgame $level.lev &
  GAME_PID=$!
  if [ $level = many ]; then play_and_leave "terminal"; else stop_at_error "terminal"; fi
  { printf '\033[H\033[2J'; cat "$want"; } >"$WORK/want_tty.txt"
  cp "$WORK/tty.txt" "$WORK/out.txt"
  expect_output "$WORK/want_tty.txt"
done
echo "ok"
