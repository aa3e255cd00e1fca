#!/usr/bin/env bash
# What the editor finds at its start: a level is there when its exact name
# is there (a hidden name too; a name with wildcards is only itself); a
# folder, a read-only level and a lock file that is a FIFO are refused with
# a message and code 1, touching nothing; a second editor on another hard
# link of an open level is refused, as on the same name.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy
mkdir sub
cp level1.lev .hidden.lev
cp level1.lev sub/.dot.lev

# Leaves the editor with Escape; it must end with code 0.
leave() {
  press_until Escape game_ended || fail "the editor did not end on Escape"
  wait_exit 20
  [ "$RC" = 0 ] || fail "the editor ended with code $RC: $(tail -c 300 "$WORK/out.txt")"
}

# A hidden level opens as the level it is and is kept byte for byte.
for level in .hidden.lev sub/.dot.lev; do
  start_editor "$level"
  leave
  output_has "ppnar en existerande fil" || fail "$level was not opened: $(head -c 400 "$WORK/out.txt")"
  cmp -s "$level" level1.lev || fail "$level was overwritten"
done

# A new level whose name holds wildcards is new, beside level1.lev.
start_editor 'lev*.lev'
leave
grep -qx "Skapar ny fil" "$WORK/out.txt" || fail "lev*.lev was not made new"
[ "$(stat -c %s 'lev*.lev')" = 41 ] || fail "lev*.lev was not saved"
cmp -s level1.lev "$GAME_DIR/level1.lev" || fail "level1.lev was changed"

# Refusals: code 1 and the message, nothing made or changed.
mkdir folder.lev
cp level1.lev ro.lev
chmod 0444 ro.lev
cp level1.lev piped.lev
mkfifo piped.lev.lock
expect_refused() {
  start_game create "$1"
  wait_exit 20
  [ "$RC" = 1 ] || fail "$1: exit code $RC"
  tail -c 200 "$WORK/out.txt" | grep -qx "  - $2" || fail "$1: no '$2': $(tail -c 300 "$WORK/out.txt")"
}
expect_refused folder.lev "The level is a folder, not a file!"
expect_refused ro.lev "The level is read-only!"
expect_refused piped.lev "Cant lock the level: the file piped.lev.lock is not a regular file!"
[ -z "$(ls -A folder.lev)" ] || fail "something was made in the folder"
cmp -s ro.lev level1.lev || fail "the read-only level was changed"
cmp -s piped.lev level1.lev && [ -p piped.lev.lock ] || fail "the level or its FIFO was changed"
[ -z "$(ls folder.lev.* ro.lev.* 2>/dev/null)" ] || fail "files were left: $(ls folder.lev.* ro.lev.*)"

# Two hard links of one level are one level.
cp level1.lev a.lev
ln a.lev b.lev
start_editor a.lev
first=$GAME_PID
FIRST_PID=$first
trap '[ -n "${FIRST_PID:-}" ] && kill "$FIRST_PID" 2>/dev/null; e2e_cleanup' EXIT
expect_refused b.lev "The level is open in another editor!"
GAME_PID=$first
FIRST_PID=""
[ ! -e b.lev.lock ] || fail "the refused editor left its lock file"
wait_until 20 nudge_into_view || fail "the first editor is gone"
leave
echo "ok"
