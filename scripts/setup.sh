#!/usr/bin/env bash
# Installs what is missing (Debian 12) and builds into build/ (the ready game
# folder is build/game/).
#   scripts/setup.sh play   what building and playing need; builds the game only
#   scripts/setup.sh test   also the test tools; builds everything, tests included,
#                           with warnings as errors
set -euo pipefail
cd "$(dirname "$0")/.."
MODE=${1:?usage: scripts/setup.sh play|test}

PLAY_PACKAGES="build-essential cmake pkg-config liballegro4-dev libmikmod-dev libsdl2-dev libx11-dev
  libxext-dev libxrender-dev libpng-dev libpulse-dev"
TEST_PACKAGES="libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick x11-utils python3
  strace clang clang-format libfuzzer-14-dev libclang-rt-14-dev desktop-file-utils appstream file dpkg-dev
  openbox weston pulseaudio pulseaudio-utils pipewire-pulse wireplumber dbus-daemon"
case $MODE in
  play) PACKAGES=$PLAY_PACKAGES; TESTS=OFF; WERROR=OFF; TARGET=vkgame ;;
  test) PACKAGES="$PLAY_PACKAGES $TEST_PACKAGES"; TESTS=ON; WERROR=ON; TARGET=all ;;
  *) echo "usage: scripts/setup.sh play|test" >&2; exit 2 ;;
esac

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -qq $missing
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_TESTS=$TESTS -DVK_WERROR=$WERROR >/dev/null
cmake --build build -j"$(nproc)" --target $TARGET
