#!/usr/bin/env bash
# Fuzzes one target for a while, from the seed corpus on:
#   fuzz/run.sh fuzz_play|fuzz_editor|fuzz_wav|fuzz_pcx|fuzz_demo SECONDS [FORKS]
# The growing corpus is build-fuzz/corpus-TARGET, findings are written to
# build-fuzz/artifacts-TARGET/, libFuzzer's output to build-fuzz/TARGET.log.
# Build the targets first (fuzz/replay.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/corpora.sh
target=$1 seconds=$2 forks=${3:-1}
corpus=build-fuzz/corpus-$target
mkdir -p "$corpus" "build-fuzz/artifacts-$target"
cp -n "$(corpus_of "$target")"/* "$corpus"/
parallel=()
[ "$forks" -gt 1 ] && parallel=(-fork="$forks")
export UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
exec build-fuzz/fuzz/"$target" "$corpus" ${parallel[@]+"${parallel[@]}"} -max_total_time="$seconds" \
  -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="build-fuzz/artifacts-$target/" >"build-fuzz/$target.log" 2>&1
