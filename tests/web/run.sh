#!/usr/bin/env bash
# The web build's tests: the end-to-end scripts under node, then the phone-emulated browser.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
start=$(date +%s)
bash tests/web/e2e-node.sh build/web-build
if [ ! -d node_modules/puppeteer-core ]; then
  npm ci --no-audit --no-fund
fi
node tests/web/browser-test.mjs build/web
echo "web tests: $(($(date +%s) - start)) s"
