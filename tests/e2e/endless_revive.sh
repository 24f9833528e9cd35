#!/usr/bin/env bash
# A run revived once through the house rewarded ad: the log lines in order, then the day's
# analytics events (the revive paid once, two time-outs, the end logged once with its band).
# Usage: endless_revive.sh BINARY SCRIPT EXPECTED
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/expect_lines.sh"
binary=$1 script=$2 expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/output.txt"
(cd "$work" && "$binary" --headless --data-dir "$work/data" --script "$script" --scene MiniGame \
  --device 540x960 --seed 11 --ads-latency 0 >"$out" 2>&1)
code=$?
if [ $code -ne 0 ]; then echo "FAIL: exit code $code" >&2; tail -n 50 "$out" >&2; exit 1; fi
expect_lines "$out" "$expected" || exit 1
events=$(cat "$work"/data/analytics/*.jsonl 2>/dev/null)
count() { grep -c "\"name\":\"$1\"" <<<"$events"; }
[ "$(count DOD_Cgame_RewardAds_Revive_Done)" = 1 ] || { echo "FAIL: the revive is not logged once" >&2; exit 1; }
[ "$(count DOD_Cgame_Dialog_Timeout_Show)" = 2 ] || { echo "FAIL: not two time-outs" >&2; exit 1; }
# The end of a revivable time-out is not the end of the run: only the second one ends it.
[ "$(grep "\"name\":\"DOD_Cgame_End\"" <<<"$events" | grep -c '"score_rank":"1 - 250"')" -ge 1 ] ||
  { echo "FAIL: no DOD_Cgame_End with score_rank 1 - 250" >&2; grep DOD_Cgame_End <<<"$events" >&2; exit 1; }
echo "OK: revived run"
