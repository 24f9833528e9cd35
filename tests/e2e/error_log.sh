#!/usr/bin/env bash
# Runs the game headless with a script whose last line fails, and checks that the error it
# logs was written to the day's error log in the data folder.
# Usage: error_log.sh BINARY SCENE SCRIPT TEXT
set -uo pipefail
binary=$1 scene=$2 script=$3 text=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && "$binary" --headless --scene "$scene" --data-dir "$work/data" --script "$script") \
  >"$work/out" 2>&1
code=$?
if [ $code -ne 3 ]; then
  echo "FAIL: exit code $code, expected 3" >&2; tail -n 30 "$work/out" >&2; exit 1
fi
shopt -s nullglob
logs=("$work"/data/log_????????.txt)
if [ ${#logs[@]} -eq 0 ]; then
  echo "FAIL: no log_yyyyMMdd.txt in the data folder" >&2; ls -la "$work/data" >&2; exit 1
fi
if ! grep -q -F -- "$text" "${logs[@]}"; then
  echo "FAIL: the day's log does not hold: $text" >&2; cat "${logs[@]}" >&2; exit 1
fi
grep -q -F -- "Log type: Error." "${logs[@]}" || { echo "FAIL: no error record" >&2; exit 1; }
echo "OK: the error is in ${logs[0]##*/}"
