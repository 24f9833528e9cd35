#!/usr/bin/env bash
# Sets everything up, builds the release game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target quillmoor
exec build/release/bin/quillmoor --scene DStories "$@"
