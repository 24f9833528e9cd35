#!/usr/bin/env bash
# Kills a player's run of stage 1_1 (SIGKILL) at random instants while it finds objects, then
# starts it again, many times. After each kill the stage's saved finds are the ones saved
# before plus every find the log acknowledged ("found NAME" is written after the save), in
# order, and nothing else but at most the one find whose save landed just before the kill.
# Then a run is killed right after its last find, before the win: reopening wins at once.
# Usage: stage_kill.sh BINARY [KILLS]   (default QM_KILL_COUNT, else 30)
set -uo pipefail
binary=$(realpath "$1")
kills=${2:-${QM_KILL_COUNT:-30}}
source "$(dirname "$0")/stage_setup.sh"
# Says which kill it was.
fail() {
  echo "FAIL (kill $kill): $1" >&2
  tail -n 30 "$work/out.txt" >&2
  exit 1
}
run=(--headless --device 540x960 --stage 1_1 --no-tutorials --data-dir "$work/data")

mapfile -t names < <($tool names "$assets" 1 1)
[ ${#names[@]} -gt 0 ] || { echo "FAIL: stage 1_1 lists no objects" >&2; exit 1; }

# A script that finds every object not saved yet, quickly.
write_script() {
  local saved=" $* "
  {
    echo "wait 0.2"
    for n in "${names[@]}"; do
      case "$saved" in *" $n "*) ;; *) echo "tap-object $n"; echo "wait 0.05" ;; esac
    done
    echo "wait 4"
  } >"$work/script.txt"
}

saved=()
kill=0
rounds=0
acknowledged=0
while [ $kill -lt "$kills" ]; do
  kill=$((kill + 1))
  write_script "${saved[@]}"
  (cd "$work" && exec "$binary" "${run[@]}" --script "$work/script.txt" >"$work/out.txt" 2>&1) &
  pid=$!
  # A random instant once the stage is open, while the objects are being found.
  for _ in $(seq 500); do
    grep -q "GameFind: stage 1_1 open" "$work/out.txt" 2>/dev/null && break
    sleep 0.02
  done
  sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", 1.0 + 3.0 * r / 32767 }')"
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  mapfile -t acked < <(sed -n 's/.*INFO found \(.*\)$/\1/p' "$work/out.txt")
  acknowledged=$((acknowledged + ${#acked[@]}))
  [ -f "$work/data/prefs.json" ] || { [ ${#saved[@]} -eq 0 ] && [ ${#acked[@]} -eq 0 ] && continue; fail "the progress file is gone"; }
  mapfile -t now < <($tool saved "$work/data" 1 1)
  expected=("${saved[@]}" "${acked[@]}")
  if [ ${#now[@]} -eq 0 ] && [ ${#expected[@]} -eq ${#names[@]} ]; then
    # The win came before the kill and the save started the next play afresh.
    saved=()
    rounds=$((rounds + 1))
    continue
  fi
  prefix=("${now[@]:0:${#expected[@]}}")
  [ "${prefix[*]}" = "${expected[*]}" ] || fail "saved \"${now[*]}\", acknowledged \"${expected[*]}\""
  extra=$((${#now[@]} - ${#expected[@]}))
  [ $extra -le 1 ] || fail "saved \"${now[*]}\" holds more than one unacknowledged find"
  saved=("${now[@]}")
  if [ ${#saved[@]} -eq ${#names[@]} ]; then
    # Everything found, killed before the win: the next opening wins at once (checked below).
    rm -rf "$work/data"
    saved=()
    rounds=$((rounds + 1))
  fi
done

# Killed right after the last find, before the win's effects end.
rm -rf "$work/data"
write_script
(cd "$work" && exec "$binary" "${run[@]}" --script "$work/script.txt" >"$work/out.txt" 2>&1) &
pid=$!
for _ in $(seq 600); do
  grep -q "INFO found ${names[-1]}" "$work/out.txt" 2>/dev/null && break
  sleep 0.02
done
kill -KILL $pid 2>/dev/null
wait $pid 2>/dev/null
grep -q "GameFind: stage 1_1 won" "$work/out.txt" && fail "the run won before it could be killed"
mapfile -t now < <($tool saved "$work/data" 1 1)
[ ${#now[@]} -eq ${#names[@]} ] || fail "after the last find the save holds \"${now[*]}\""
printf 'wait 6\n' >"$work/script.txt"
(cd "$work" && "$binary" "${run[@]}" --script "$work/script.txt" >"$work/out.txt" 2>&1) || fail "the reopening run failed"
grep -q "GameFind: stage 1_1 won" "$work/out.txt" || fail "reopening a stage with every object found does not win"
grep -q "INFO found" "$work/out.txt" && fail "reopening found objects again"
# Kills that never reach a find would prove nothing.
[ $acknowledged -gt 0 ] || fail "no run got as far as a find before its kill"
echo "OK: $kills kills, $acknowledged finds acknowledged ($rounds whole stages), every acknowledged find kept in order; a fully found stage wins on reopening"
