#!/usr/bin/env bash
# A fresh player's first stage from the story list: story 1, its first stage, every object found
# with tap-object, the win screen, Next to stage 1_2. The analytics file has the stage card's
# tap, the game screen's show and win events with their parameters; USER_DATA has 1_1 completed
# and 1_2 unlocked. Usage: story_play.sh BINARY
set -uo pipefail
binary=$(realpath "$1")
. "$(dirname "$0")/stage_setup.sh"

mapfile -t names < <($tool names "$assets" 1 1)
{
  printf '%s\n' "wait 3" "click Story1" "wait 2" "click Stage1"
  for n in "${names[@]}"; do printf '%s\n' "tap-object $n" "wait 0.3"; done
  printf '%s\n' "wait 4" "click Next" "wait 5"
} >"$work/script.txt"
(cd "$work" && "$binary" --headless --scene DStories --no-tutorials --data-dir "$work/data" \
  --script "$work/script.txt" >"$work/out.txt" 2>&1) || fail "the run exited with $?"

mapfile -t found < <(sed -n 's/.*INFO found \(.*\)$/\1/p' "$work/out.txt")
[ "${found[*]}" = "${names[*]}" ] || fail "found \"${found[*]}\", expected \"${names[*]}\""
grep -q "GameFind: stage 1_1 won" "$work/out.txt" || fail "no win of 1_1"
grep -q "GameFind: stage 1_2 open" "$work/out.txt" || fail "Next did not open stage 1_2"
one_event() {  # NAME PARAMS-REGEX
  local got
  got=$($tool events "$work/data" "$1")
  [ "$(printf '%s' "$got" | grep -c .)" -ge 1 ] || fail "no $1 event"
  printf '%s\n' "$got" | head -n 1 | grep -q -E "$2" || fail "$1 parameters $got do not match $2"
}
one_event StageSelect_Stage_Click '"stage_number": "1_1"'
one_event Game_Show '^\{"stage_number": "1_1"\}$'
one_event Game_Win '^\{"stage_number": "1_1", "time_sec": [0-9]+(\.[0-9])?\}$'
one_event Game_Win_1_1 '^\{"time_sec": [0-9]+(\.[0-9])?\}$'
[ "$($tool completed "$work/data" 1 1)" = yes ] || fail "USER_DATA does not have 1_1 completed"
[ "$($tool unlocked "$work/data" 1 2)" = yes ] || fail "USER_DATA does not have 1_2 unlocked"
echo "OK: story 1, stage 1_1 won from the story list, on to 1_2"
