#!/usr/bin/env bash
# Runs every end-to-end script of tests/e2e against the WebAssembly build under node, each in a
# fresh data folder and the locale that ctest gives them natively: e2e-node.sh WEB_BUILD_DIR
# [SCRIPT...]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
shift
scripts=("$@")
[ ${#scripts[@]} -eq 0 ] && scripts=("$root"/tests/e2e/*.script)
work=$build/e2e-node
failed=()
for script in "${scripts[@]}"; do
  script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
  name=$(basename "$script" .script)
  rm -rf "${work:?}/$name"
  mkdir -p "$work/$name/data"
  if (cd "$work/$name" && LC_ALL=zh_CN.UTF-8 LC_MESSAGES= LANG= LANGUAGE= timeout 300 node --no-experimental-fetch \
    "$build/tencards-node.js" --headless --dt 0.04 --assets "$build/assets" \
    --data-dir "$work/$name/data" --script "$script" >"$work/$name/output.txt" 2>&1); then
    echo "ok   $name"
  else
    echo "FAIL $name (output in $work/$name/output.txt)"
    tail -n 5 "$work/$name/output.txt"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "e2e under node: ${#failed[@]} failed: ${failed[*]}"
  exit 1
fi
echo "e2e under node: all ${#scripts[@]} passed"
