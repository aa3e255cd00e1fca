#!/usr/bin/env bash
# Installs what is missing, the test tools included, builds everything, checks
# the house rules and runs every test: logic tests and the end-to-end tests
# that drive the real program under Xvfb; then the logic tests under the
# sanitizers and every fuzz corpus through its fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh test
# The house rules: formatted sources, no extern in a .cpp, no include out of its folder
# (the build itself has made warnings errors and refused an include of a higher layer).
scripts/check_house.sh
ctest --test-dir build -j"$(nproc)" --output-on-failure --no-tests=error

# The logic tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_SANITIZE=ON -DVK_TESTS=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -L unit -j"$(nproc)" --output-on-failure --no-tests=error
# Once in a shuffled order, three times over: no test depends on what another left behind.
# The whole output goes to a log; on a failure the seeds and the failures are shown.
if ! (cd build-asan/game && ASAN_OPTIONS=detect_stack_use_after_return=1 \
  LSAN_OPTIONS=suppressions=$PWD/../../tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
  ../tests/unit_tests --gtest_shuffle --gtest_repeat=3 >../shuffled.log 2>&1); then
  grep -E 'seed of|FAILED|Failure|ERROR|Sanitizer' build-asan/shuffled.log || tail -20 build-asan/shuffled.log
  echo "test.sh: the shuffled logic tests failed (whole output in build-asan/shuffled.log)"
  exit 1
fi

# Every file of the fuzz corpora once through its fuzz targets, under the same sanitizers.
fuzz/replay.sh
