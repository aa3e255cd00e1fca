#!/usr/bin/env bash
# --help and --version as the first argument print their text and exit 0,
# without a display and before anything else; any other first argument keeps
# its meaning.
. "$(dirname "$0")/lib.sh" "$1"
cd "$GAME_DIR"
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$GAME_DIR/../CMakeCache.txt")
[ -n "$VERSION" ] || fail "no project version in the build's cache"

out=$(env -u DISPLAY ./vkgame --version) || fail "--version: exit code $?"
[ "$out" = "Vorkan Game 1 (vkgame) $VERSION" ] || fail "--version printed: $out"

env -u DISPLAY ./vkgame --help extra >"$WORK/help.txt" || fail "--help: exit code $?"
head -c 14 "$WORK/help.txt" | grep -q "^Vorkan Game 1," || fail "--help starts with: $(head -n 1 "$WORK/help.txt")"
for want in "vkgame \[LEVEL\]" "vkgame create \[LEVEL\]" "Press \[Enter\]" "e, Up" "f, Right" "s, Left" \
  "^  b " "p, Pause" "F11, Alt+Enter" "gamepad" "Ctrl+Right, Ctrl+Down" "Page Up, Page Down" \
  "Home, End" "e, d, s, f" "Ctrl+Z" "Ctrl+Y, Ctrl+Shift+Z" "^  g " "^  n " "F5" "Shift+F5" \
  "the current directory" "^  $GAME_DIR\$" "^  $(dirname "$GAME_DIR")/share/games/vkgame\$" \
  "XDG_CONFIG_HOME/vkgame/vkgame.cfg" "scale = auto or 1 to 8" "fullscreen = 0 or 1" "Exit status: 0" \
  "timer = 0 or 1" "XDG_DATA_HOME/vkgame/records.txt" "series.txt" "Choose level" "Level complete"; do
  grep -q -e "$want" "$WORK/help.txt" || fail "--help does not say '$want'"
done

# Other first arguments are level files, as before.
start_xvfb
for arg in --HELP --version2 -h; do
  start_game "$arg"
  wait_exit 20
  [ "$RC" = 1 ] || fail "$arg: exit code $RC"
  grep -qx -e "Loading level: $arg" "$WORK/out.txt" || fail "$arg: not taken as a level: $(tail -c 80 "$WORK/out.txt")"
done
echo "ok"
