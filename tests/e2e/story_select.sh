#!/usr/bin/env bash
# The story and stage lists through the real binary, as a fresh player meets them:
#   open   - story 1, then its first stage: the tap is logged with its stage key and the game
#            screen is asked for that stage;
#   locked - story 2 is locked: its tap opens the locked-story popup and nothing else;
#   scroll - a drag brings story 7, which every start opens, into view, and it opens.
# Usage: story_select.sh BINARY open|locked|scroll
set -uo pipefail
binary=$1 mode=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case "$mode" in
  open) printf '%s\n' "wait 3" "click Story1" "wait 2" "click Stage1" "wait 2" "quit" >"$work/script.txt" ;;
  locked) printf '%s\n' "wait 3" "click Story2" "wait 2" "click OkButton" "wait 1" "click Story1" "wait 2" "quit" \
    >"$work/script.txt" ;;
  scroll) printf '%s\n' "wait 3" "drag 540 1500 540 300 0.5" "wait 1" \
    "drag 540 1500 540 300 0.5" "wait 1.5" "click Story7" "wait 2" "quit" >"$work/script.txt" ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

(cd "$work" && "$binary" --headless --scene DStories --data-dir "$work/data" --script "$work/script.txt" \
  >"$work/out.txt" 2>&1)
code=$?
fail() { echo "FAIL: $*" >&2; tail -n 40 "$work/out.txt" >&2; exit 1; }
[ $code -eq 0 ] || fail "exit code $code"
events=$(cat "$work"/data/analytics/*.jsonl 2>/dev/null)
has_event() {  # has_event NAME [PARAMS-JSON-FRAGMENT]
  grep -F "\"name\":\"$1\"" <<<"$events" | grep -q -F -- "${2:-}"
}

case "$mode" in
  open)
    has_event StorySelect_Story1_Click || fail "no StorySelect_Story1_Click event"
    has_event StageSelect_Stage_Click '"stage_number":"1_1"' || fail "no StageSelect_Stage_Click with stage 1_1"
    grep -q "INFO Opening stage 1_1" "$work/out.txt" || fail "the game screen was not asked for stage 1_1"
    ;;
  locked)
    has_event StorySelect_Story2_Click && fail "the locked story's tap was taken as an open one"
    grep -q "Opening stage" "$work/out.txt" && fail "a stage was opened"
    # After the popup closed, the list takes taps again.
    has_event StorySelect_Story1_Click || fail "the story list did not come back after the popup"
    ;;
  scroll)
    has_event StorySelect_Story7_Click || fail "story 7 did not open"
    ;;
esac
echo "OK: $mode"
