#!/usr/bin/env bash
# The editor started in the game's own folder does not save over its
# levels: `vkgame create` alone and a shipped level named are refused with
# code 1 and the copy to make; the copy it names then opens.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
start_xvfb
game_copy
here=$(pwd -P)

for args in "" "level2.lev"; do
  # shellcheck disable=SC2086
  start_game create $args
  wait_exit 20
  [ "$RC" = 1 ] || fail "vkgame create $args: exit code $RC"
  level=${args:-level1.lev}
  grep -qF "$level is one of the game's own levels (in $here)" "$WORK/out.txt" ||
    fail "vkgame create $args: $(tail -c 300 "$WORK/out.txt")"
  grep -qF "cp $here/$level my_$level && vkgame create my_$level" "$WORK/out.txt" ||
    fail "vkgame create $args names no copy: $(tail -c 300 "$WORK/out.txt")"
  cmp -s "$level" "$GAME_DIR/$level" || fail "$level was changed"
  [ ! -e "$level.lock" ] || fail "the refused editor left a lock"
done

cp level1.lev my_level1.lev
start_editor my_level1.lev
leave_editor
output_has "ppnar en existerande fil" || fail "the copy was not opened"
echo "ok"
