#!/usr/bin/env bash
# An endless run through the real binary, from the story list's endless button through the mode
# carousel to the result panel, home and back to the list: the log lines in order, then the analytics events of the day and the stored
# leaderboard record.
# Usage: endless_run.sh BINARY SCRIPT EXPECTED DEVICE
set -uo pipefail
binary=$1 script=$2 expected=$3 device=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/expect_lines.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same harness as every scripted run, but keeping the data folder to look into.
out="$work/output.txt"
(cd "$work" && "$binary" --headless --data-dir "$work/data" --script "$script" --scene DStories \
  --device "$device" --seed 11 --ads-fill 0 --ads-latency 0 >"$out" 2>&1)
code=$?
if [ $code -ne 0 ]; then echo "FAIL: exit code $code" >&2; tail -n 50 "$out" >&2; exit 1; fi
expect_lines "$out" "$expected" || exit 1

events=$(cat "$work"/data/analytics/*.jsonl 2>/dev/null)
for e in StorySelect_Btn_FTAminigame_Click FTAminigameScreen_Show DOD_Btn_LeaderBoard_Tap DOD_ChristmasMode_Tap DOD_Cgame_Show DOD_Cgame_Item_True_Tap \
  DOD_Cgame_Item_Wrong_Tap DOD_Cgame_Dialog_Timeout_Show DOD_Cgame_Dialog_Timeout_BtnHome_Tap DOD_Btn_Back_Tap; do
  grep -q "\"$e\"" <<<"$events" || { echo "FAIL: no analytics event $e" >&2; exit 1; }
done
# Three right picks of 50..59 points fall in the first band.
grep "\"DOD_Cgame_End\"" <<<"$events" | grep -q '"score_rank":"1 - 250"' ||
  { echo "FAIL: no DOD_Cgame_End with score_rank 1 - 250" >&2; grep DOD_Cgame_End <<<"$events" >&2; exit 1; }
score=$(sed -n 's/.*endless: run over, score \([0-9]*\),.*/\1/p' "$out" | tail -n 1)
python3 "$here/endless_record_check.py" "$work/data" "$score" || exit 1
# No ad fills (--ads-fill 0), so that no interstitial covers the run; the failed ad loads are
# the only errors allowed.
errors=$(grep "ERROR" "$out" | grep -v -e "the house network has no ad to fill" -e "No fill")
[ -z "$errors" ] || { echo "FAIL: errors in the run" >&2; echo "$errors" >&2; exit 1; }
echo "OK: endless run of score $score on $device"
