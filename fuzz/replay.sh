#!/usr/bin/env bash
# Builds the fuzz targets (clang++, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs every file of the
# corpus once through each of them; any finding fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVK_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_play fuzz_editor
export UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
for target in fuzz_play fuzz_editor; do
  log=build-fuzz/$target-replay.log
  if ! build-fuzz/fuzz/$target -rss_limit_mb=4096 -timeout=60 fuzz/corpus/* >"$log" 2>&1; then
    grep -v '^Running: \|^Executed ' "$log" | tail -n 60
    echo "$target: a corpus file fails (the log is $log)"
    exit 1
  fi
  echo "$target: $(ls fuzz/corpus | wc -l) corpus files replayed, no finding"
done
