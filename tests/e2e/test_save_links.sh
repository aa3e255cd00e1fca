#!/usr/bin/env bash
# The editor's save on the real program: a link planted where the new file
# could be made is never followed, a temporary file left by a killed save is
# removed, and a save through a link writes the link's target, in the
# target's folder, and the link stays.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy

# Edits $1: places one block at level (49, 89) and leaves with Escape.
place_one_block() {
  start_editor "$1"
  click_at 50 100
  leave_editor
}

# Checks that the level file $1 holds the one placed block on top of the
# block the test level was made with.
expect_placed() {
  grep -q "^size 320 200 counts 2 0 0 " <<<"$($LEV dump "$1")" ||
    fail "$1 does not hold the placed block: $($LEV dump "$1")"
  dump_has "$1" "block 0 49 89 0 0 0 0" "$1: the placed block is missing"
}

$LEV write a.lev 320 200 40 100 b:3:0:180
printf 'not a level' >victim
ln -s victim a.lev.saving
ln -s "$PWD/victim" a.lev.saving.AAAAAAAA
printf 'half a level' >a.lev.saving.x1Y2z3W4
place_one_block a.lev
[ "$(cat victim)" = "not a level" ] || fail "the save wrote through a planted link"
[ -f a.lev ] && [ ! -L a.lev ] || fail "a.lev is no longer a regular file"
expect_placed a.lev
[ ! -e a.lev.saving.x1Y2z3W4 ] || fail "the killed save's temporary file is still there"
[ -L a.lev.saving ] && [ -L a.lev.saving.AAAAAAAA ] || fail "the planted links were touched"
[ "$(ls a.lev.* | wc -l)" = 2 ] || fail "files were left beside a.lev: $(ls a.lev.*)"

mkdir levels
$LEV write levels/real.lev 320 200 40 100 b:3:0:180
ln -s levels/real.lev link.lev
place_one_block link.lev
[ -L link.lev ] || fail "the save replaced the link by a file"
[ "$(readlink link.lev)" = levels/real.lev ] || fail "the link points elsewhere now"
expect_placed levels/real.lev
ls link.lev.* levels/real.lev.* >/dev/null 2>&1 && fail "files were left beside the level"

ln -s levels/new.lev newlink.lev
place_one_block newlink.lev
[ -L newlink.lev ] || fail "the save of a new level replaced its link by a file"
dump_has levels/new.lev "block 0 49 89 0 0 0 0" "the new level was not saved"
echo "ok"
