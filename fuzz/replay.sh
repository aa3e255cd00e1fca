#!/usr/bin/env bash
# Builds the fuzz targets (clang++, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs every file of each
# target's corpus once through it: the levels of fuzz/corpus through
# fuzz_play and fuzz_editor, fuzz/corpus-wav through fuzz_wav,
# fuzz/corpus-pcx through fuzz_pcx, fuzz/corpus-demo through fuzz_demo; any
# finding fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/corpora.sh
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVK_FUZZ=ON -DVK_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${FUZZ_TARGETS[@]}"
export UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
for target in "${FUZZ_TARGETS[@]}"; do
  corpus=$(corpus_of "$target")
  log=build-fuzz/$target-replay.log
  if ! build-fuzz/fuzz/$target -rss_limit_mb=4096 -timeout=60 "$corpus"/* >"$log" 2>&1; then
    grep -v '^Running: \|^Executed ' "$log" | tail -n 60
    echo "$target: a corpus file fails (the log is $log)"
    exit 1
  fi
  echo "$target: $(ls "$corpus" | wc -l) corpus files replayed, no finding"
done
