#!/usr/bin/env bash
# Writes the folder a static web server hosts: assemble.sh BUILD_DIR OUT_DIR. BUILD_DIR holds
# the WebAssembly build (tencards.js, .wasm, .data).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out/icons"
cp "$build/tencards.js" "$build/tencards.wasm" "$build/tencards.data" "$out/"
cp "$here/index.html" "$here/manifest.webmanifest" "$out/"
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" "$here/icon.svg" -o "$out/icons/icon-$size.png"
done
files=(index.html manifest.webmanifest tencards.js tencards.wasm tencards.data
  icons/icon-192.png icons/icon-512.png)
version=$(cd "$out" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf '"./",'; printf '"./%s",' "${files[@]}")
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[${list%,}]|" "$here/sw.js" >"$out/sw.js"
echo "build/web: $(du -sh "$out" | cut -f1) ($(cd "$out" && ls))" | tr '\n' ' '
echo
