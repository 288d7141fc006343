#!/usr/bin/env bash
# The web build's tests: the end-to-end scripts under node, then the phone-emulated browser.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
start=$(date +%s)
bash tests/web/e2e-node.sh build/web-build
if [ ! -d node_modules/puppeteer-core ]; then
  # Debian's node comes without npm (a node that brings its own conflicts with Debian's npm).
  if ! command -v npm >/dev/null; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install \
      -y -qq --no-install-recommends npm
  fi
  npm ci --no-audit --no-fund
fi
# The native build's picture of the start menu, in the browser's language (English).
native=
for game in build/test/tencards build/release/tencards; do
  if [ -x "$game" ]; then
    work=build/web-native-picture
    rm -rf "$work" && mkdir -p "$work/data"
    (cd "$work" && env -u LC_ALL LANG=en_US.UTF-8 "$root/$game" --headless --dt 0.04 \
      --data-dir data --script "$root/tests/web/start-menu.script" >output.txt 2>&1)
    native=$work/start-menu.png
    break
  fi
done
if [ -z "$native" ]; then
  echo "web tests: no native build to compare pictures with; run make test or make build first" >&2
  exit 1
fi
# A content update for the page's own origin: the content with one English text changed and
# one resource file, published as a host would.
publish=
for tool in build/test/tools/publish/tencards-publish build/release/tools/publish/tencards-publish; do
  if [ -x "$tool" ]; then
    publish=$tool
    break
  fi
done
if [ -z "$publish" ]; then
  echo "web tests: no tencards-publish to publish an update with; run make test or make build first" >&2
  exit 1
fi
update=build/web-update
rm -rf "$update" && mkdir -p "$update/resources/ResIcon"
cp -r content "$update/content"
sed -i 's/^2100 = Records$/2100 = Records (updated)/' "$update/content/texts/en.txt"
grep -q '^2100 = Records (updated)$' "$update/content/texts/en.txt"
echo hello >"$update/resources/ResIcon/hello.txt"
"$publish" --content "$update/content" --out "$update/folder" --resources "$update/resources" \
  --version 2 >"$update/publish.txt"
node tests/web/browser-test.mjs build/web "$native" "$update/folder"
echo "web tests: $(($(date +%s) - start)) s"
