#!/usr/bin/env bash
# Builds the Debian package from the build in build/, installs it with apt,
# and plays the installed /usr/games/vkgame from an empty directory under
# Xvfb (window shown, Escape, exit code 0); then removes the package again.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

rm -f build/vkgame_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/vkgame_*_amd64.deb)
echo "Package: $deb"
dpkg-deb -f "$deb" Depends
trap '$SUDO apt-get -o DPkg::Lock::Timeout=300 remove -y -qq vkgame >/dev/null' EXIT
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -qq "./$deb" >/dev/null
bash tests/e2e/play_installed.sh /usr/games/vkgame /usr/share/games/vkgame
/usr/games/vkgame --version
