#!/usr/bin/env bash
# Sets everything up, builds the sanitizer build and runs every test: a short bounded fuzzing
# run of each parser of outside data, then the unit and end-to-end tests, then the tests of the
# code that crosses threads (ads, analytics and messaging) under the thread sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
FUZZ_SECONDS="${FUZZ_SECONDS:-10}" fuzz/run_short.sh >build/fuzz-run.log 2>&1 || {
  tail -n 40 build/fuzz-run.log
  echo "fuzzing failed (full log: build/fuzz-run.log)" >&2
  exit 1
}
grep -E '^== |Done [0-9]+ runs' build/fuzz-run.log || true
ctest --preset asan -j "$(nproc)"
# Only the test programs whose code meets worker threads are run from the tsan tree.
cmake --preset tsan >/dev/null
cmake --build --preset tsan
for program in test_ads test_analytics test_engine_render; do
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/sanitizer/tsan.supp" \
    build/tsan/tests/$program --gtest_brief=1
done
