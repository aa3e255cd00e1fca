#!/usr/bin/env bash
# Installs what is missing, the test tools included, builds everything, checks
# the house rules and runs every test: logic tests and the end-to-end tests
# that drive the real program under Xvfb; then the logic tests under the
# sanitizers and every fuzz corpus through its fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh test
# The house rules: formatted sources, no extern in a .cpp, no ".." in an include (the build
# itself has made warnings errors and refused an include of a higher layer).
scripts/check_house.sh
# The layers as the linker sees them: no library needs what only a higher one defines, SDL only in vkshell.
scripts/check_layers.sh build
ctest --test-dir build -j"$(nproc)" --output-on-failure --no-tests=error

# The other build types and compilers, so a warning only they find is seen: Release with GCC, built
# only; the logic tests with clang, built and run.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF -DVK_WERROR=ON >/dev/null
cmake --build build-release -j"$(nproc)"
CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_TESTS=ON -DVK_WERROR=ON >/dev/null
cmake --build build-clang -j"$(nproc)" --target unit_tests
ctest --test-dir build-clang -L unit -j"$(nproc)" --output-on-failure --no-tests=error

# The logic tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_SANITIZE=ON -DVK_TESTS=ON -DVK_WERROR=ON \
  >/dev/null
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -L unit -j"$(nproc)" --output-on-failure --no-tests=error
# Shuffled, in three fixed orders that once failed and in one new order each run (its seed printed,
# to be added to the fixed ones if it fails): no test depends on what another left behind. Each
# order's whole output goes to build-asan/shuffled-SEED.log; on a failure its failures are shown.
seeds="44294 11 14 $(((RANDOM * 32768 + RANDOM) % 99999 + 1))"
echo "test.sh: the shuffled logic tests, seeds $seeds"
declare -A run
for seed in $seeds; do
  (cd build-asan/game && ASAN_OPTIONS=detect_stack_use_after_return=1 \
    LSAN_OPTIONS=suppressions=$PWD/../../tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
    ../tests/unit_tests --gtest_shuffle --gtest_random_seed="$seed" >../shuffled-"$seed".log 2>&1) &
  run[$seed]=$!
done
failed=""
for seed in $seeds; do
  wait "${run[$seed]}" && continue
  grep -E 'FAILED|Failure|ERROR|Sanitizer' build-asan/shuffled-"$seed".log || tail -20 build-asan/shuffled-"$seed".log
  failed="$failed $seed"
done
if [ -n "$failed" ]; then
  echo "test.sh: the shuffled logic tests failed with the seeds$failed (build-asan/shuffled-SEED.log)"
  exit 1
fi

# Every file of the fuzz corpora once through its fuzz targets, under the same sanitizers.
fuzz/replay.sh
