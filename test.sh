#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: logic tests and the
# end-to-end tests that drive the real program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
ctest --test-dir build -j"$(nproc)" --output-on-failure
