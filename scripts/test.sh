#!/usr/bin/env bash
# Sets everything up, builds the sanitizer build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
jobs=$(nproc)
ctest --preset asan -j "$jobs"
