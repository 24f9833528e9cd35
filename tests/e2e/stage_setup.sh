# Sourced by the stage scripts after `binary` is set: the stage tool, the packed assets next to
# the binary, a scratch folder removed at exit, and fail MESSAGE (shows the run's last lines).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool="python3 $here/stage_tool.py"
assets=$(dirname "$binary")/assets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $1" >&2
  tail -n 40 "$work/out.txt" >&2
  exit 1
}
