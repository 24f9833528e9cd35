#!/usr/bin/env bash
# Runs a command and checks its exit code and that its output (stdout and stderr) has a line
# containing TEXT; with --one-line-stderr, stderr must also be exactly one line.
# Usage: expect_exit.sh CODE TEXT [--one-line-stderr] -- COMMAND [ARGS...]
set -uo pipefail

want_code=$1 want_text=$2
shift 2
one_line=0
if [ "${1:-}" = "--one-line-stderr" ]; then one_line=1; shift; fi
[ "${1:-}" = "--" ] && shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$@") >"$work/stdout" 2>"$work/stderr"
code=$?
cat "$work/stdout" "$work/stderr" >"$work/all"

fail() {
  echo "FAIL: $1" >&2
  echo "--- stdout ---" >&2; tail -n 30 "$work/stdout" >&2
  echo "--- stderr ---" >&2; tail -n 30 "$work/stderr" >&2
  exit 1
}
[ "$code" -eq "$want_code" ] || fail "exit code $code, expected $want_code"
grep -q -F -- "$want_text" "$work/all" || fail "no output line contains: $want_text"
if [ $one_line -eq 1 ]; then
  lines=$(wc -l <"$work/stderr")
  [ "$lines" -eq 1 ] || fail "stderr has $lines lines, expected one"
fi
echo "OK: exit $code"
