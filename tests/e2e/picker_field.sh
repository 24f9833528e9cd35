#!/usr/bin/env bash
# The endless field through the real binary: the same --seed draws the same field (the
# screenshots of two runs are identical, byte for byte), another seed another one, and the
# field's seed is in the log and in "RandomState.txt" in the data folder.
# Usage: picker_field.sh BINARY DEVICE
set -uo pipefail
binary=$1 device=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The field is built once analytics has settled, which a worker thread answers after a number
# of frames that depends on the machine's load: the screenshot waits until every picker has
# long finished its show animation.
run() {  # run NAME SEED
  "$binary" --headless --scene DPicker --device "$device" --seed "$2" --frames 240 \
    --data-dir "$work/$1" --screenshot "$work/$1.png" >"$work/$1.out" 2>&1
  local code=$?
  if [ $code -ne 0 ]; then echo "FAIL: run $1 exit code $code" >&2; tail -n 30 "$work/$1.out" >&2; exit 1; fi
}
run a 5
run b 5
run c 6
cmp -s "$work/a.png" "$work/b.png" || { echo "FAIL: the same seed drew different fields" >&2; exit 1; }
cmp -s "$work/a.png" "$work/c.png" && { echo "FAIL: another seed drew the same field" >&2; exit 1; }
seed=$(sed -n 's/.*INFO Endless field seed \([0-9][0-9]*\)$/\1/p' "$work/a.out" | head -n 1)
[ -n "$seed" ] || { echo "FAIL: no field seed in the log" >&2; tail -n 30 "$work/a.out" >&2; exit 1; }
stored=$(cat "$work/a/RandomState.txt" 2>/dev/null)
[ "$stored" = "$seed " ] || { echo "FAIL: RandomState.txt holds \"$stored\", the log says $seed" >&2; exit 1; }
grep -q "ERROR" "$work/a.out" && { echo "FAIL: errors in the run" >&2; grep ERROR "$work/a.out" >&2; exit 1; }
echo "OK: field of seed $seed drawn twice alike on $device"
