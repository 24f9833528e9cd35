#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each for a bounded time.
#   fuzz/run_short.sh [seconds per target, default 20]
# Exits non-zero when a target fails to build or finds a crash (the reproducer is kept in
# build/fuzz/findings/).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-${FUZZ_SECONDS:-20}}"
build="$root/build/fuzz"
clang="${CLANG:-clang++-14}"
command -v "$clang" >/dev/null || clang=clang++

# -O1 with line tables only: sanitizer reports keep file and line, and the build takes half the time.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_CXX_COMPILER="$clang" -DQM_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF >/dev/null

targets=()
for source in "$root"/fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
mkdir -p "$build/findings"
status=0
for target in "${targets[@]}"; do
  # One target that does not build does not hide the others.
  if ! cmake --build "$build" --target "$target"; then
    echo "!! $target did not build" >&2
    status=1
    continue
  fi
  # The seeds stay untouched in the tree; new inputs go to a scratch corpus.
  seeds="$root/fuzz/corpus/${target%_fuzz}"
  corpus="$build/corpus/${target%_fuzz}"
  mkdir -p "$corpus"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  echo "== $target: ${seconds}s"
  if ! "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$build/findings/$target-" -print_final_stats=1; then
    echo "!! $target found a problem; see $build/findings/" >&2
    status=1
  fi
done
exit $status
