#!/usr/bin/env bash
# The WebAssembly build: libraries from Debian source packages (cached in build/web-deps), the
# game and its node form (build/web-build), and the hostable folder build/web.
# build.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${1:-3}
deps=$root/build/web-deps
build=$root/build/web-build
cd "$root"
# shellcheck source=tools/web/emsdk-env.sh
source tools/web/emsdk-env.sh
start=$(date +%s)
bash tools/web/build-deps.sh "$deps" "$jobs"
export PKG_CONFIG_LIBDIR=$deps/prefix/lib/pkgconfig:$deps/prefix/share/pkgconfig
export PKG_CONFIG_PATH=
# Optimised for size: the whole game is downloaded on a phone's first visit.
mkdir -p "$build"
if ! emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-Os -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-Os -DNDEBUG" \
  -DCMAKE_PREFIX_PATH="$deps/prefix" -DCMAKE_FIND_ROOT_PATH="$deps/prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
  >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  exit 1
fi
cmake --build "$build" -j "$jobs" --target tencards tencards-node
bash tools/web/assemble.sh "$build" "$root/build/web"
echo "make web: $(($(date +%s) - start)) s"
