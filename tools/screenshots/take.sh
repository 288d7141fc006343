#!/usr/bin/env bash
# Plays every screenshot script headless from a fresh data folder; the pictures land in docs/.
# usage: tools/screenshots/take.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
game="$(cd "$1" && pwd)/tencards"
if [ ! -x "$game" ]; then
  echo "no game binary at $game; build first" >&2
  exit 1
fi
mkdir -p "$root/docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for script in "$root"/tools/screenshots/*.script; do
  name=$(basename "$script" .script)
  echo "== $name"
  mkdir -p "$work/$name"
  # The scripts expect the first language at start, whatever the machine's locale.
  (cd "$root/docs" && "$game" --headless --dt 0.04 --lang zh-Hans \
    --data-dir "$work/$name" --script "$script" > "$work/$name.log" 2>&1) || {
    cat "$work/$name.log" >&2
    exit 1
  }
done

# The resume offer needs a session killed in the middle of a run first.
echo "== resume"
mkdir -p "$work/resume"
"$game" --headless --dt 0.04 --lang zh-Hans --data-dir "$work/resume" \
  --script "$root/tools/screenshots/resume/play.script" > "$work/resume.log" 2>&1 &
player=$!
for _ in $(seq 1 600); do
  grep -qx 'inputs=3' "$work/resume/android/run.dat" 2>/dev/null && break
  sleep 0.1
done
kill -KILL "$player"
wait "$player" 2>/dev/null || true
(cd "$root/docs" && "$game" --headless --dt 0.04 --data-dir "$work/resume" \
  --script "$root/tools/screenshots/resume/offer.script" >> "$work/resume.log" 2>&1) || {
  cat "$work/resume.log" >&2
  exit 1
}
