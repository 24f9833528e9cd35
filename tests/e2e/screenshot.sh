#!/usr/bin/env bash
# Runs a few headless frames and checks that --screenshot and the script's screenshot
# command both write PNG files.
# Usage: screenshot.sh BINARY SCENE
set -uo pipefail
binary=$1 scene=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'frames 2\nscreenshot %s\nframes 1\n' "$work/shots/mid.png" >"$work/script.txt"
"$binary" --headless --scene "$scene" --data-dir "$work/data" --script "$work/script.txt" \
  --screenshot "$work/exit/last.png" >"$work/out" 2>&1
code=$?
if [ $code -ne 0 ]; then
  echo "FAIL: exit code $code" >&2; tail -n 30 "$work/out" >&2; exit 1
fi
for f in "$work/shots/mid.png" "$work/exit/last.png"; do
  if [ ! -s "$f" ]; then echo "FAIL: $f was not written" >&2; tail -n 30 "$work/out" >&2; exit 1; fi
  magic=$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')
  if [ "$magic" != "89504e470d0a1a0a" ]; then echo "FAIL: $f is not a PNG" >&2; exit 1; fi
done
echo "OK: screenshots written"
