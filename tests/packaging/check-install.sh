#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the desktop files, and runs the installed
# game headless to its start menu from an unrelated working folder.
# Usage: check-install.sh BUILD_DIR SOURCE_DIR APP_ID
set -euo pipefail
build=$1 source=$2 app_id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

fail() { echo "check-install: $*" >&2; exit 1; }
for file in bin/tencards share/tencards/assets/Scenes share/tencards/assets/CREDITS \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  share/man/man6/tencards.6 share/doc/tencards/LICENSE share/doc/tencards/CREDITS \
  share/icons/hicolor/scalable/apps/tencards.svg; do
  [ -e "$prefix/$file" ] || fail "the install lacks $file"
done
for size in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/tencards.png
  [ -f "$icon" ] || fail "the install lacks the ${size}px icon"
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not ${size}x${size}"
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
grep -qx 'StartupWMClass=tencards' "$prefix/share/applications/$app_id.desktop" ||
  fail "the desktop entry has no StartupWMClass=tencards"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" ||
  { cat "$work/appstream.log" >&2; fail "the AppStream file does not validate"; }
# Every screenshot it names is one of docs/.
for shot in $(grep -o 'docs/[a-z0-9-]*\.png' "$prefix/share/metainfo/$app_id.metainfo.xml"); do
  [ -f "$source/$shot" ] || fail "the AppStream file names $shot, which docs/ lacks"
done

# The manual page lists the options the binary has.
man_page=$prefix/share/man/man6/tencards.6
for option in --headless --lang --data-dir --gm; do
  grep -qF ".B ${option//-/\\-}" "$man_page" || fail "the manual page lacks $option"
done

mkdir "$work/elsewhere"
cd "$work/elsewhere"
LC_ALL=C LC_MESSAGES= LANG= LANGUAGE= "$prefix/bin/tencards" --headless --dt 0.04 \
  --data-dir "$work/data" --script "$source/tests/packaging/start-menu.script" ||
  fail "the installed game did not reach its start menu"
echo "check-install: the installed game starts from $prefix"
