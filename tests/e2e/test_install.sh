#!/usr/bin/env bash
# The install target into a temporary prefix: every file in its place, the
# desktop entry and metainfo valid; the installed program plays from an
# empty directory; files are looked for in the current directory, then the
# program's directory, then the data folder; a level named by a path is
# taken as given, one named by a bare name is looked for like the other
# files; a series' first level that cannot be played is passed over; the
# editor writes only the level it was given.
. "$(dirname "$0")/lib.sh" "$1"
. "$(dirname "$0")/editor_lib.sh"
BUILD_DIR=$(cd "$GAME_DIR/.." && pwd)
P=$WORK/prefix
DATA=$P/share/games/vkgame
cmake --install "$BUILD_DIR" --prefix "$P" >"$WORK/install.log" || fail "install: $(tail "$WORK/install.log")"

# The tree: the program, every data file of the game folder, the desktop files.
[ -x "$P/games/vkgame" ] || fail "no $P/games/vkgame"
for f in "$GAME_DIR"/*.pcx "$GAME_DIR"/*.wav "$GAME_DIR"/pfont.dat "$GAME_DIR"/testmod.mod "$GAME_DIR"/level1.lev; do
  cmp -s "$f" "$DATA/$(basename "$f")" || fail "$(basename "$f") is not installed in $DATA"
done
for f in "$DATA"/*; do
  cmp -s "$f" "$GAME_DIR/$(basename "$f")" || fail "$(basename "$f") in $DATA is no file of the game folder"
done
for size in 16 24 32 48 64 128 256; do
  icon=$P/share/icons/hicolor/${size}x${size}/apps/vkgame.png
  [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${size}x${size}" ] || fail "no ${size}px icon"
done
desktop-file-validate "$P/share/applications/vkgame.desktop" || fail "the desktop entry is not valid"
grep -qx "Categories=Game;ArcadeGame;" "$P/share/applications/vkgame.desktop" || fail "desktop entry categories"
appstreamcli validate --no-net "$P/share/metainfo/vkgame.metainfo.xml" >"$WORK/appstream.log" ||
  fail "the metainfo is not valid: $(cat "$WORK/appstream.log")"
zcat "$P/share/man/man6/vkgame.6.gz" | grep -q '^\.SH EXIT STATUS' || fail "no man page"

# Played from an empty directory, the shipped level comes from the data folder.
bash "$E2E_DIR/play_installed.sh" "$P/games/vkgame" "$DATA" || fail "the installed program does not play"

start_xvfb
mkdir "$WORK/here"
cd "$WORK/here"
GAME_PROGRAM=$P/games/vkgame
export GAME_PROGRAM
BANNER=$(printf 'Vorkan Game 1\n---------------------------\n\ne, Upp   - Jump\nf, Right   - Right\ns, Left   - Left\nEsc - Quit\n\nx')
BANNER=${BANNER%x}

# Runs the installed program and checks code 1 and the whole output.
expect_error() {
  local want=$1; shift
  start_game "$@"
  wait_exit 20
  [ "$RC" = 1 ] || fail "$*: exit code $RC"
  local got
  got=$(cat "$WORK/out.txt"; printf x)
  got=${got%x}
  [ "$got" = "$want" ] || { printf '%s' "$got" | od -c | tail -n 12 >&2; fail "$*: output differs"; }
}
cant_load() {
  printf '%sError!\n  - Cant load the file %s!\nSorry abaout that...' "$BANNER" "$1"
}

# An asset: the current directory first, then the program's directory, then
# the data folder; a file found nowhere is named by its bare name.
echo "not an image" >Block3.pcx
cp Block3.pcx "$P/games/Block3.pcx"
expect_error "$(cant_load Block3.pcx)"
rm Block3.pcx
expect_error "$(cant_load "$P/games/Block3.pcx")"
rm "$P/games/Block3.pcx"
mv "$DATA/Block3.pcx" "$WORK/Block3.pcx"
expect_error "$(cant_load Block3.pcx)"
mv "$WORK/Block3.pcx" "$DATA/"
mv "$DATA/pfont.dat" "$WORK/pfont.dat"
expect_error "$(cant_load pfont.dat)"
mv "$WORK/pfont.dat" "$DATA/"

# A level named by a bare name likewise; a level that has no height stops
# the load at once.
$LEV write flat.lev 320 0 0 0
flat_error() {
  printf '%sLoading level: %s\nIdent: 172\nLength: 320\nHeight: 0\nBlockCount: 0\nEnemyCount: 0\n' "$BANNER" "$1"
  printf 'ItemCount: 0\nPlayer.x: 0\nPlayer.y: 0\nError!\n  - The level has no width or height!\nSorry abaout that...'
}
cp flat.lev level1.lev
cp flat.lev "$P/games/level1.lev"
expect_error "$(flat_error level1.lev)" level1.lev
rm level1.lev
expect_error "$(flat_error "$P/games/level1.lev")" level1.lev
rm "$P/games/level1.lev"

# 1 when the status line reads Frost Well's start.
shows_frost_well() {
  screenshot named_level
  convert "$SHOTS/named_level.png" ppm:"$WORK/named_level.ppm"
  (cd "$DATA" && "$GAME_DIR/../tests/shotinfo" level2.lev "$WORK/named_level.ppm") >"$WORK/named_level.txt"
  grep -qx "status Frost Well  Score: 0  Health: 3" "$WORK/named_level.txt"
}
# The series' first level, found here, cannot be played: it is passed over
# as a later one is, and the title's first entry starts the next, Frost Well.
mv flat.lev level1.lev
start_game
win=$(game_window)
wait_mapped "$win"
# Enter on the title's first entry (and on the level's card) until it plays.
enter_shows_frost_well() {
  press_in "$win" Return
  shows_frost_well
}
wait_until 20 enter_shows_frost_well ||
  fail "a first level that cannot be played: $(cat "$WORK/named_level.txt")"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "a first level that cannot be played: exit code $RC"
grep -qF "The level level1.lev of the series cannot be played: the level has no width or height." "$WORK/err.txt" ||
  fail "the first level passed over was not named: $(cat "$WORK/err.txt")"
rm level1.lev

# A level named on the command line by a path is taken as given; a bare
# name found nowhere is named on stderr with the places looked in.
expect_error "$(printf '%sLoading level: ./level1.lev\nError!\n  - Error opening file!\nSorry abaout that...' "$BANNER")" ./level1.lev
expect_error "$(printf '%sLoading level: nowhere.lev\nError!\n  - Error opening file!\nSorry abaout that...' "$BANNER")" nowhere.lev
grep -qxF "The level nowhere.lev is in none of the current directory, $P/games, $DATA." "$WORK/err.txt" ||
  fail "a level found nowhere: $(cat "$WORK/err.txt")"

# A bare name that is no file here is looked for like the other files:
# "vkgame level2.lev" plays the installed Frost Well from an empty folder.
mkdir "$WORK/empty"
cd "$WORK/empty"
start_game level2.lev
win=$(game_window)
wait_mapped "$win"
wait_until 10 shows_frost_well || fail "vkgame level2.lev: $(cat "$WORK/named_level.txt")"
press_in "$win" Escape
wait_exit 10
[ "$RC" = 0 ] || fail "vkgame level2.lev: exit code $RC"
grep -qx "Loading level: $DATA/level2.lev" "$WORK/out.txt" || fail "level2.lev was not read from $DATA"
[ -z "$(ls -A)" ] || fail "vkgame level2.lev wrote into the current directory: $(ls -A)"
cd "$WORK/here"

# Starts the editor with the given arguments and waits until it runs.
edit() {
  start_editor "$@"
  point 100 100
}

# The editor makes level1.lev here, not in the data folder, and touches nothing
# else; a second run opens it. Its texts are UTF-8.
(cd "$P" && find . -type f -exec md5sum {} + | sort) >"$WORK/tree.before"
edit
leave_editor
[ "$(ls -A)" = "level1.lev" ] || fail "the editor wrote $(ls -A) in the current directory"
[ "$(stat -c %s level1.lev)" = 41 ] || fail "the editor did not save a new level here"
grep -qx "Skapar ny fil" "$WORK/out.txt" || fail "the editor opened a level it was not given"
grep -qx "Nollst$(printf '\303\244')ller minne" "$WORK/out.txt" || fail "'Nollställer minne' is not UTF-8"
mkdir sub
edit sub/mine.lev
leave_editor
edit
leave_editor
grep -qx "$(printf '\303\226')ppnar en existerande fil" "$WORK/out.txt" ||
  fail "'Öppnar en existerande fil' is not UTF-8: $(grep -a ppnar "$WORK/out.txt" | od -c)"
[ "$(find . -type f | sort | tr '\n' ' ')" = "./level1.lev ./sub/mine.lev " ] ||
  fail "the editor wrote other files: $(find . -type f)"
(cd "$P" && find . -type f -exec md5sum {} + | sort) >"$WORK/tree.after"
cmp -s "$WORK/tree.before" "$WORK/tree.after" || fail "the editor changed the installed tree"
echo "ok"
