#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game on the shipped level.
# Extra arguments go to the game, e.g. ./play.sh create mylevel.lev
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cd build/game
exec ./vkgame "$@"
