#!/usr/bin/env bash
# Runs the game headless with a script and checks that the expected lines appear in its
# output in the given order (each expected line is a fixed substring of one output line).
# Usage: run_script.sh BINARY SCRIPT EXPECTED_LINES_FILE [extra game options...]
# Blank lines and lines starting with "#" in EXPECTED_LINES_FILE are ignored.
# With QM_E2E_WINDOW=1 the game runs in a real window on a virtual X display (xvfb-run), in
# real time; without xvfb-run the run is skipped (exit 77).
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 BINARY SCRIPT EXPECTED_LINES_FILE [options...]" >&2
  exit 2
fi
binary=$1 script=$2 expected=$3
. "$(cd "$(dirname "$0")" && pwd)/expect_lines.sh"
shift 3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/output.txt"

if [ "${QM_E2E_WINDOW:-0}" = 1 ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (Debian package xvfb)"
    exit 77
  fi
  (cd "$work" && SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$binary" --data-dir "$work/data" --script "$script" "$@" >"$out" 2>&1)
else
  (cd "$work" && "$binary" --headless --data-dir "$work/data" --script "$script" "$@" >"$out" 2>&1)
fi
code=$?
if [ $code -ne 0 ]; then
  echo "FAIL: $binary exited with $code; output:" >&2
  tail -n 50 "$out" >&2
  exit 1
fi

expect_lines "$out" "$expected" || exit 1
echo "OK: all expected lines appeared in order"
