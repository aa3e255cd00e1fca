#!/usr/bin/env bash
# Runs the whole suite N times (default 20) at -j$(nproc) beside $(nproc)
# busy loops, and prints "K of N passed" with the names of the tests that
# failed and how often. The loops end with the script, however it ends.
#   scripts/stress.sh [N] [BUILD_DIR]
# Each run's output is kept in a folder the script names at its end.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
runs=${1:-20}
build=${2:-build}
jobs=$(nproc)
logs=$(mktemp -d /tmp/vkstress.XXXXXX)

loops=()
stop_loops() {
  local pid
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null || true; done
  loops=()
}
trap stop_loops EXIT
trap 'exit 130' INT TERM

for _ in $(seq "$jobs"); do
  (while :; do :; done) &
  loops+=($!)
done

passed=0
: >"$logs/failures"
for run in $(seq "$runs"); do
  log="$logs/run$run.txt"
  if ctest --test-dir "$build" -j"$jobs" --output-on-failure >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "run $run of $runs: passed"
  else
    # ctest's list of failures: "  12 - e2e_test_goal (Failed)".
    failed=$(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' "$log")
    [ -n "$failed" ] || failed="(no list from ctest, see $log)"
    echo "run $run of $runs: failed: $(tr '\n' ' ' <<<"$failed")"
    echo "$failed" >>"$logs/failures"
  fi
done

echo "$passed of $runs passed"
if [ -s "$logs/failures" ]; then
  echo "failures (times, test):"
  sort "$logs/failures" | uniq -c | sort -rn
fi
echo "logs: $logs"
[ "$passed" = "$runs" ]
