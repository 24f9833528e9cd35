#!/usr/bin/env bash
# A fresh player opens stage 1_1 directly, finds every object with tap-object through the real
# input path and wins: each find is logged after its save, the win is logged once with its
# analytics events, and the win screen (when the build has one) records the completion.
# Wrong taps on the empty picture mark and cool down: a second tap during the mark counts for
# nothing. Usage: stage_win.sh BINARY
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/stage_setup.sh"

mapfile -t names < <($tool names "$assets" 1 1)
[ ${#names[@]} -gt 0 ] || fail "stage 1_1 lists no objects"
{
  echo "wait 3"
  # The cabinet doors in the middle of the first view hold no object.
  echo "tap 540 1270"
  echo "wait 0.5"
  echo "tap 540 1270"
  echo "wait 1.5"
  echo "tap 540 1270"
  echo "wait 1.6"
  for n in "${names[@]}"; do
    echo "tap-object $n"
    echo "wait 0.3"
  done
  echo "wait 3"
} >"$work/script.txt"

(cd "$work" && "$binary" --headless --device 1080x2400 --data-dir "$work/data" --stage 1_1 --no-tutorials \
  --script "$work/script.txt" >"$work/out.txt" 2>&1) || fail "the run exited with $?"

mapfile -t found < <(sed -n 's/.*INFO found \(.*\)$/\1/p' "$work/out.txt")
[ "${found[*]}" = "${names[*]}" ] || fail "found \"${found[*]}\", expected \"${names[*]}\""
[ "$(grep -c 'GameFind: stage 1_1 won' "$work/out.txt")" -eq 1 ] || fail "the win is not logged once"
# The win comes after the last find.
last_find=$(grep -n "INFO found ${names[-1]}" "$work/out.txt" | cut -d: -f1)
win=$(grep -n 'GameFind: stage 1_1 won' "$work/out.txt" | cut -d: -f1)
[ "$win" -gt "$last_find" ] || fail "the win is logged before the last find"

expect_events() {  # NAME COUNT JSON-OF-ONE-PARAMS-LINE-PATTERN
  local got
  got=$($tool events "$work/data" "$1")
  [ "$(printf '%s' "$got" | grep -c .)" -eq "$2" ] || fail "$1 logged $(printf '%s' "$got" | grep -c .) times, expected $2: $got"
  [ -z "${3:-}" ] || printf '%s\n' "$got" | grep -q -E "$3" || fail "$1 parameters $got do not match $3"
}
expect_events Game_Show 1 '^\{"stage_number": "1_1"\}$'
expect_events Game_Win 1 '^\{"stage_number": "1_1", "time_sec": [0-9]+(\.[0-9])?\}$'
expect_events Game_Win_1_1 1 '^\{"time_sec": [0-9]+(\.[0-9])?\}$'
expect_events Game_WrongObject_ScreenClick 2 '^\{"stage_number": "1_1"\}$'

if grep -q 'there is no "Win" screen' "$work/out.txt"; then
  echo "NOTE: this build has no win screen; the completion is not checked"
else
  [ "$($tool completed "$work/data" 1 1)" = yes ] || fail "USER_DATA does not have 1_1 completed"
  [ "$($tool unlocked "$work/data" 1 2)" = yes ] || fail "USER_DATA does not have 1_2 unlocked"
fi
echo "OK: stage 1_1 won with ${#names[@]} finds"
