#!/usr/bin/env bash
# Builds the Debian package of the build, checks its control fields, extracts it into a
# temporary root and runs the extracted game headless to its start menu.
# Usage: check-deb.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-deb: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "check-deb: Depends: $depends"
# Computed from the binary's libraries, plus the fonts read at run time.
for needed in libsdl2 libsdl2-ttf libsdl2-mixer libc6 fonts-noto-core fonts-noto-cjk; do
  grep -q "\b$needed\b" <<<"$depends" || fail "the package does not depend on $needed"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"

dpkg-deb -x "$deb" "$work/root"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
LC_ALL=C LC_MESSAGES= LANG= LANGUAGE= "$work/root/usr/bin/tencards" --headless --dt 0.04 \
  --data-dir "$work/data" --script "$source/tests/packaging/start-menu.script" ||
  fail "the extracted game did not reach its start menu"
echo "check-deb: $(basename "$deb") runs from its extracted root"
