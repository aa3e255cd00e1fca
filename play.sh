#!/usr/bin/env bash
# Installs what building and playing need, builds the game, and starts it on
# the shipped level. Extra arguments go to the game, e.g. ./play.sh create mylevel.lev
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh play
cd build/game
exec ./vkgame "$@"
