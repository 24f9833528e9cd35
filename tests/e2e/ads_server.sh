#!/usr/bin/env bash
# The ads developer screen against the development ad server: starts tools/adserver on a free
# loopback port, runs the game headless with --ads-server at it and checks the expected lines
# (as run_script.sh does). The server is stopped at the end whatever happens.
# Usage: ads_server.sh GAME ADSERVER ASSETS SCRIPT EXPECTED [adserver mode options...]
set -uo pipefail

if [ $# -lt 5 ]; then
  echo "usage: $0 GAME ADSERVER ASSETS SCRIPT EXPECTED [adserver options...]" >&2
  exit 2
fi
game=$1 adserver=$2 assets=$3 script=$4 expected=$5
shift 5

work=$(mktemp -d)
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    for _ in $(seq 1 40); do
      kill -0 "$server_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -KILL "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 1' INT TERM

"$adserver" --port 0 --assets "$assets" "$@" >"$work/server.txt" 2>&1 &
server_pid=$!

# The server names its URL on its first line once it listens.
url=
for _ in $(seq 1 200); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/server.txt" 2>/dev/null | head -n 1)
  [ -n "$url" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "FAIL: the ad server did not start:" >&2
    cat "$work/server.txt" >&2
    exit 1
  fi
  sleep 0.05
done
if [ -z "$url" ]; then
  echo "FAIL: the ad server named no URL within 10 s" >&2
  exit 1
fi

bash "$(dirname "$0")/run_script.sh" "$game" "$script" "$expected" --scene DAds --ads-server "$url"
