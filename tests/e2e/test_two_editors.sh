#!/usr/bin/env bash
# Two editors on one level: while the first edits it, a second one on the
# same level (by its name or through a link; an existing or a new level)
# refuses at its start with a clear message and code 1, writing nothing.
# The first one's save then holds its edit, and no lock file is left.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy
$LEV write a.lev 320 200 40 100 b:3:0:180
cp a.lev "$WORK/before.lev"
# The link and every file of the test are made in the scratch folder.
ln -s a.lev "$WORK/game/link.lev"

# The first editor is stopped too if the test fails while a second runs.
FIRST_PID=""
trap '[ -n "$FIRST_PID" ] && kill "$FIRST_PID" 2>/dev/null; e2e_cleanup' EXIT

# Runs a second editor on $1 while the first one runs; it must refuse.
expect_second_refused() {
  local first=$GAME_PID
  FIRST_PID=$first
  start_game create "$1"
  wait_exit 20
  [ "$RC" = 1 ] || fail "a second editor on $1 ended with code $RC"
  tail -c 120 "$WORK/out.txt" | grep -q "^  - The level is open in another editor!$" ||
    fail "a second editor on $1: no clear message: $(cat "$WORK/out.txt")"
  GAME_PID=$first
  FIRST_PID=""
  kill -0 "$GAME_PID" 2>/dev/null || fail "the first editor ended"
  # The second window took the keyboard focus with it; give it back.
  xdotool windowfocus "$WIN" 2>/dev/null
}

start_editor a.lev
expect_second_refused a.lev
expect_second_refused link.lev
cmp -s a.lev "$WORK/before.lev" || fail "a refused editor changed the level"
click_at 50 100
leave_editor
dump_has a.lev "block 0 49 89 0 0 0 0" "the first editor's edit is not saved"
[ ! -e a.lev.lock ] || fail "the lock file was left behind"

start_editor new.lev
point 100 100
expect_second_refused new.lev
[ ! -e new.lev ] || fail "a refused editor wrote the new level"
leave_editor
[ -f new.lev ] || fail "the first editor did not save the new level"
[ "$(ls new.lev.* a.lev.* 2>/dev/null | wc -l)" = 0 ] || fail "files were left: $(ls)"

# Once the first editor has ended, the level opens again.
start_editor a.lev
point 100 100
leave_editor
echo "ok"
