#!/usr/bin/env bash
# Records the shipped levels' demos again: for each level, a crossing found
# by the level tests' search, played through the recorder, written as
# tests/demos/levelN.dem with its end-state line in tests/demos/levelN.end.
# Run it when a change of a level or of play is meant; the end-to-end test
# test_shipped_demos.sh plays each demo in the real program and compares.
# The first level's demo is also the fuzz corpus's valid_shipped1.dem (and
# the seed of its demo past the goal, which fuzz/seeds.py makes). Builds
# into build/ first (configured as scripts/setup.sh test does).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_TESTS=ON >/dev/null
cmake --build build -j8 --target unit_tests vkgame
demos=$PWD/tests/demos
mkdir -p "$demos"
(cd build/game && VK_RECORD_DEMOS=$demos ../tests/unit_tests \
  --gtest_filter='Shipped/LevelPlay.ItsRecordedCrossingPlaysBackToTheSameEnd/*') | grep -E '^level|FAILED|PASSED'
for end in "$demos"/*.end; do echo "$(basename "$end" .end): $(cat "$end")"; done
cp "$demos/level1.dem" fuzz/corpus-demo/valid_shipped1.dem
python3 fuzz/seeds.py
