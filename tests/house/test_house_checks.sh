#!/usr/bin/env bash
# The house checks catch what they are for: each passes on a scratch copy
# of the real tree (or of the build's real libraries) and fails once a
# violation is planted in it.
#   tests/house/test_house_checks.sh SOURCE BUILD
set -euo pipefail
SRC=$(cd "$1" && pwd)
BUILD=$(cd "$2" && pwd)
WORK=$(mktemp -d /tmp/vkhouse.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs a check ($2...) that must end with code $1 and, on a failure, say $EXPECT.
expect() {
  local want=$1 code=0
  shift
  "$@" >"$WORK/out" 2>&1 || code=$?
  if [ "$code" -ne "$want" ]; then
    fail "$CASE: $* ended with $code, not $want"
    cat "$WORK/out"
  elif [ "$want" -ne 0 ] && ! grep -qF -- "$EXPECT" "$WORK/out"; then
    fail "$CASE: $* did not say \"$EXPECT\""
    cat "$WORK/out"
  fi
}

# The include check, on a copy of the sources.
tree=$WORK/tree
mkdir -p "$tree"
cp -r "$SRC"/{app,shell,level,play,game,editor,tests,bench,fuzz,tools,scripts,.clang-format} "$tree"/
CASE="the real tree" expect 0 "$tree/scripts/check_house.sh"
# Each line planted at the top of level/globals.cpp, which is put back after.
includes=(
  '#include "level/../play/play.h"'
  '#include "../play/play.h"'
  '#include <shell/../play/play.h>'
  '  #  include "play/../../play/play.h"'
)
cp "$tree/level/globals.cpp" "$WORK/globals.cpp"
for line in "${includes[@]}"; do
  { echo "$line"; cat "$WORK/globals.cpp"; } >"$tree/level/globals.cpp"
  CASE="planted $line" EXPECT='an include with ".." in its path' expect 1 "$tree/scripts/check_house.sh"
done
cp "$WORK/globals.cpp" "$tree/level/globals.cpp"

# The link check, on copies of the build's libraries with one object added.
libs=$WORK/libs
mkdir -p "$libs"
check_layers() { "$SRC/scripts/check_layers.sh" "$libs"; }
reset_libs() { cp "$BUILD"/libvk{shell,level,play,session,editor}.a "$libs"/; }
# Compiles the C++ source $2 and adds it to the library $1 (vkNAME).
plant() {
  printf '%s\n' "$2" >"$WORK/planted.cpp"
  "${CXX:-c++}" -c "$WORK/planted.cpp" -o "$WORK/planted.o"
  ar rc "$libs/lib$1.a" "$WORK/planted.o"
}
reset_libs
CASE="the real libraries" expect 0 check_layers
# A lower layer's own call downwards is allowed; only climbs and SDL are not.
plant vklevel 'void load_settings(); void planted() { load_settings(); }'
CASE="a level function calling the shell" expect 0 check_layers
reset_libs
plant vklevel 'void reset_pause(); void planted() { reset_pause(); }'
CASE="a session prototype typed into the level" EXPECT='reset_pause()' expect 1 check_layers
grep -qF 'check_layers: vklevel needs' "$WORK/out" || fail "the climb is not named as vklevel's"
reset_libs
plant vkshell 'void draw_controls_page(struct BITMAP *); void planted() { draw_controls_page(0); }'
CASE="a session function called from the shell" EXPECT='check_layers: vkshell needs' expect 1 check_layers
reset_libs
# The simulation below the session: play calling the session's pause or
# demos is a climb, the session calling play's frame is not.
plant vkplay 'void reset_pause(); void planted() { reset_pause(); }'
CASE="a session function called from play" EXPECT='check_layers: vkplay needs' expect 1 check_layers
reset_libs
plant vksession 'void play_frame(); void planted() { play_frame(); }'
CASE="a session function calling play" expect 0 check_layers
reset_libs
plant vkplay 'extern "C" unsigned SDL_GetTicks(); unsigned planted() { return SDL_GetTicks(); }'
CASE="an SDL call in the play layer" EXPECT='check_layers: vkplay calls SDL' expect 1 check_layers
reset_libs
plant vkshell 'extern "C" unsigned SDL_GetTicks(); unsigned planted() { return SDL_GetTicks(); }'
CASE="an SDL call in the shell" expect 0 check_layers

# The include directories: a play file sees the layers below it and not the
# session above it, whose header does not compile there.
compile_as_play() {
  printf '#include "%s"\n' "$1" >"$WORK/included.cpp"
  "${CXX:-c++}" -std=c++20 -fsyntax-only $(pkg-config --cflags allegro sdl2) \
    -I"$BUILD/include/play" -I"$BUILD/include/level" -I"$BUILD/include/shell" "$WORK/included.cpp"
}
CASE="a play file including play's own header" expect 0 compile_as_play play/play.h
CASE="a play file including the session's header" EXPECT='game/pause.h' expect 1 compile_as_play game/pause.h

if [ "$failures" -ne 0 ]; then
  echo "$failures house check cases failed"
  exit 1
fi
echo "every house check case passed"
