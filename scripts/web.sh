#!/usr/bin/env bash
# The game in a browser: builds the same program to WebAssembly.
#   scripts/web.sh          installs what is missing, builds SDL2, Allegro 4.4 and libmikmod
#                           from Debian's source packages into build-web/deps (once), the
#                           assets on the host, then the game into build-web/ (vkgame.html,
#                           .js, .wasm, .data)
#   scripts/web.sh serve [PORT]   serves build-web/ on 127.0.0.1 (8000 by default)
#   scripts/web.sh test     builds, then runs the browser tests in headless Chromium
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=$ROOT/build-web
DEPS=$OUT/deps
PREFIX=$DEPS/prefix
MODE=${1:-build}

serve() {
  local port=${1:-8000}
  echo "Serving $OUT on http://127.0.0.1:$port/vkgame.html"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$OUT"
}
[ "$MODE" = serve ] && { shift; serve "$@"; }

# What the web build needs beside what the host build of the assets needs.
PACKAGES="emscripten chromium dpkg-dev python3 nodejs npm build-essential cmake pkg-config
  liballegro4-dev libmikmod-dev libsdl2-dev libx11-dev libxext-dev libxrender-dev"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# Node.js and npm may come from elsewhere than Debian's packages.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=$(echo "$missing" | tr ' ' '\n' | grep -vx -e nodejs -e npm | tr '\n' ' ' || true)
fi
if [ -n "${missing// /}" ]; then
  echo "Installing: $missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -qq $missing
fi

# Debian's emcc finds its node modules here.
export NODE_PATH=/usr/share/nodejs
JOBS=$(nproc)

# The three libraries' sources, fetched through a sources list of our own so
# the system's is left as it is.
fetch_sources() {
  local apt=$DEPS/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts" "$DEPS/src"
  cat >"$apt/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
  local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache")
  # As root apt would fetch as its own user, who cannot write into the build area.
  if [ "$(id -u)" -eq 0 ]; then opts+=(-o APT::Sandbox::User=root); fi
  apt-get "${opts[@]}" update -qq
  (cd "$DEPS/src" && apt-get "${opts[@]}" source -qq libsdl2 allegro4.4 libmikmod)
  # The project's own mends of a library for the browser: web/patches/LIBRARY-*.patch.
  local lib patch
  for lib in libsdl2 allegro4.4 libmikmod; do
    for patch in "$ROOT"/web/patches/"${lib#lib}"-*.patch; do
      if [ -f "$patch" ]; then patch -s -d "$(src_dir "$lib")" -p1 <"$patch"; fi
    done
  done
}

# Runs a step of a library's build into its log; on a failure shows the log's end.
logged() {
  local log=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "web.sh: failed: $* (the whole log: $log)" >&2
    exit 1
  fi
}

# The source folder of a package in deps/src.
src_dir() { find "$DEPS/src" -maxdepth 1 -type d -name "$1-*" | sort | tail -1; }

build_sdl() {
  local src
  src=$(src_dir libsdl2)
  local log=$DEPS/sdl2.log
  : >"$log"
  logged "$log" emcmake cmake -S "$src" -B "$DEPS/build/sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_THREADS=OFF -DSDL_TEST=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON
  logged "$log" cmake --build "$DEPS/build/sdl2" -j"$JOBS"
  logged "$log" cmake --install "$DEPS/build/sdl2"
}

build_allegro() {
  local src off=""
  src=$(src_dir allegro4.4)
  for want in ALSA JACK OSS SGIAUDIO TESTS EXAMPLES TOOLS ALLEGROGL LOADPNG LOGG JPGALLEG LINUX_CONSOLE \
    LINUX_FBCON LINUX_SVGALIB LINUX_TSLIB LINUX_VGA X11; do
    off="$off -DWANT_$want=OFF"
  done
  # shellcheck disable=SC2086
  local log=$DEPS/allegro.log
  : >"$log"
  logged "$log" emcmake cmake -S "$src" -B "$DEPS/build/allegro" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSHARED=OFF -DWANT_MODULES=OFF -DRT_LIBRARY=m $off
  logged "$log" cmake --build "$DEPS/build/allegro" -j"$JOBS" --target allegro
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  cp "$(find "$DEPS/build/allegro" -name 'liballeg*.a' | head -1)" "$PREFIX/lib/liballeg.a"
  cp -r "$src/include/." "$PREFIX/include/"
  cp -r "$DEPS/build/allegro/include/." "$PREFIX/include/"
}

build_mikmod() {
  local src
  src=$(src_dir libmikmod)
  local log=$DEPS/mikmod.log
  : >"$log"
  logged "$log" emcmake cmake -S "$src" -B "$DEPS/build/mikmod" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DENABLE_SDL=1 -DENABLE_STATIC=1 \
    -DENABLE_THREADS=0 -DENABLE_DL=0 -DENABLE_ALSA=0 -DENABLE_PULSE=0 -DENABLE_OSS=0 \
    -DENABLE_ESD=0 -DENABLE_NAS=0 -DENABLE_AF=0 -DENABLE_OPENAL=0 -DENABLE_STDOUT=0 \
    -DENABLE_PIPE=0 -DENABLE_RAW=0 -DENABLE_WAV=0 -DENABLE_AIFF=0 -DENABLE_SNDIO=0 \
    -DENABLE_SIMD=0 -DSDL_INCLUDE_DIR="$PREFIX/include/SDL2" -DSDL_LIBRARY="$PREFIX/lib/libSDL2.a"
  logged "$log" cmake --build "$DEPS/build/mikmod" -j"$JOBS" --target mikmod-static
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  cp "$(find "$DEPS/build/mikmod" -name 'libmikmod*.a' | head -1)" "$PREFIX/lib/libmikmod.a"
  cp "$src/include/mikmod.h" "$PREFIX/include/" 2>/dev/null ||
    cp "$(find "$DEPS/build/mikmod" -name mikmod.h | head -1)" "$PREFIX/include/"
}

# Each library is built once; its stamp says it is there.
deps() {
  # The sources are fetched again, and the libraries built again, when the patches change.
  local patches
  patches=$(cat "$ROOT"/web/patches/*.patch 2>/dev/null | sha256sum | cut -d' ' -f1)
  if [ "$(cat "$DEPS/sources.stamp" 2>/dev/null)" != "$patches" ]; then
    rm -rf "$DEPS/src" "$DEPS/build" "$DEPS/prefix" "$DEPS"/*.stamp
    fetch_sources
    echo "$patches" >"$DEPS/sources.stamp"
  fi
  # Allegro beside SDL (their configure steps are slow under emcc); libmikmod needs SDL.
  # (Each step is a plain command, not part of a condition, so that a failure
  # anywhere in it ends the script.)
  local allegro=""
  if [ ! -f "$DEPS/allegro.stamp" ]; then
    (
      build_allegro
      touch "$DEPS/allegro.stamp"
    ) &
    allegro=$!
  fi
  if [ ! -f "$DEPS/sdl2.stamp" ]; then
    build_sdl
    touch "$DEPS/sdl2.stamp"
  fi
  if [ ! -f "$DEPS/mikmod.stamp" ]; then
    build_mikmod
    touch "$DEPS/mikmod.stamp"
  fi
  if [ -n "$allegro" ] && ! wait "$allegro"; then
    echo "web.sh: Allegro did not build (see $DEPS/allegro.log)" >&2
    exit 1
  fi
}

# The game's files are made by the project's own tools on the host.
host_assets() {
  cmake -S . -B "$OUT/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_TESTS=OFF >/dev/null
  cmake --build "$OUT/host" -j"$JOBS" --target game_assets game_level >/dev/null
}

game() {
  emcmake cmake -S . -B "$OUT/game-build" -DCMAKE_BUILD_TYPE=Release -DVK_WEB_DEPS="$PREFIX" \
    -DVK_WEB_DATA="$OUT/host/game" -DVK_WEB_OUT="$OUT" >/dev/null
  cmake --build "$OUT/game-build" -j"$JOBS"
}

# playwright-core drives Debian's Chromium; it lives in the build area, not the repo.
node_deps() {
  if [ ! -d "$OUT/node/node_modules/playwright-core" ]; then
    npm install --silent --no-audit --no-fund --prefix "$OUT/node" playwright-core >/dev/null
  fi
}

case $MODE in
  deps | build | test) ;;
  *) echo "usage: scripts/web.sh [build|deps|test|serve [PORT]]" >&2; exit 2 ;;
esac
deps
[ "$MODE" = deps ] && exit 0
host_assets
game
if [ "$MODE" = test ]; then
  node_deps
  node --test "$ROOT"/tests/web/*.test.mjs
fi
