#!/usr/bin/env bash
# The installed desktop entry starts the installed program by its full
# path, whatever the prefix: Exec= is PREFIX/games/vkgame, quoted where the
# path holds characters the entry's command line reserves (the entry stays
# valid, and its command, unquoted as a menu does, runs the program), and
# under DESTDIR it names the final place, not the staging folder.
. "$(dirname "$0")/lib.sh" "$1"
BUILD_DIR=$(cd "$GAME_DIR/.." && pwd)

# Installs into prefix $1 (with DESTDIR $2 when given); prints the entry's Exec= value.
install_exec() {
  DESTDIR=${2:-} cmake --install "$BUILD_DIR" --prefix "$1" >"$WORK/install.log" 2>&1 ||
    fail "install into $1: $(tail -n 5 "$WORK/install.log")"
  local entry=${2:-}$1/share/applications/vkgame.desktop
  desktop-file-validate "$entry" || fail "the entry under $1 is not valid"
  sed -n 's/^Exec=//p' "$entry"
}

P=$WORK/prefix
[ "$(install_exec "$P")" = "$P/games/vkgame" ] || fail "Exec= under $P: $(install_exec "$P")"

Q="$WORK/my games \$HOME"
exec_value=$(install_exec "$Q")
[ "$exec_value" = "\"$WORK/my games \\\\\$HOME/games/vkgame\"" ] || fail "Exec= under '$Q': $exec_value"
# The entry's string escapes first (\\ is \), then its quoting, which is the shell's.
eval "set -- ${exec_value//\\\\/\\}"
[ "$#" = 1 ] && [ "$1" = "$Q/games/vkgame" ] || fail "the command unquotes to: $*"
"$1" --version | grep -q "^Vorkan Game 1 (vkgame) " || fail "the entry's command does not run the game"

[ "$(install_exec /usr "$WORK/stage")" = "/usr/games/vkgame" ] || fail "Exec= of a staged /usr install"
[ -e "$WORK/stage/usr/share/applications/vkgame.desktop" ] || fail "the staged install did not go under DESTDIR"
echo "ok"
