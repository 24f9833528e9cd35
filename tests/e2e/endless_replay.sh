#!/usr/bin/env bash
# The same seed and the same script replay an endless run exactly: the screenshots of two runs
# are identical, byte for byte; another seed plays another run.
# Usage: endless_replay.sh BINARY SCRIPT DEVICE [LANGUAGE]; OTHER_SEED=1 also plays another seed.
set -uo pipefail
binary=$1 script=$2 device=$3 language=${4:-English}
work=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] && echo "work folder: $work" || trap 'rm -rf "$work"' EXIT

run() {  # run NAME SEED
  mkdir -p "$work/$1"
  (cd "$work/$1" && "$binary" --headless --scene MiniGame --device "$device" --seed "$2" --ads-fill 0 --ads-latency 0 --language "$language" \
    --data-dir "$work/$1/data" --script "$script" >"$work/$1.out" 2>&1)
  local code=$?
  if [ $code -ne 0 ]; then echo "FAIL: run $1 exit code $code" >&2; tail -n 30 "$work/$1.out" >&2; exit 1; fi
  grep -q "endless: run over, score" "$work/$1.out" || { echo "FAIL: run $1 did not end" >&2; tail -n 30 "$work/$1.out" >&2; exit 1; }
}
run a 5
run b 5
[ -n "${OTHER_SEED:-}" ] && run c 6
# The screen opens after a real-time wait, so only the screen once the run is over, when
# nothing moves any more, is compared.
cmp -s "$work/a/result.png" "$work/b/result.png" || { echo "FAIL: the same seed and script drew different screens" >&2; exit 1; }
if [ -n "${OTHER_SEED:-}" ]; then
  cmp -s "$work/a/result.png" "$work/c/result.png" && { echo "FAIL: another seed drew the same screen" >&2; exit 1; }
fi
# No ad fills (--ads-fill 0), so that no interstitial covers the run; the failed ad loads are
# the only errors allowed.
errors=$(grep "ERROR" "$work/a.out" | grep -v -e "the house network has no ad to fill" -e "No fill")
[ -z "$errors" ] || { echo "FAIL: errors in the run" >&2; echo "$errors" >&2; exit 1; }
echo "OK: the run of seed 5 replayed alike on $device in $language"
