#!/usr/bin/env bash
# Installs the missing Debian packages: those to play (tools/debian-packages.txt), with "test"
# also those to test (tools/debian-packages-test.txt), with "web" those the WebAssembly build
# adds (tools/debian-packages-web.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/debian-packages.txt")
case "${1:-play}" in
  play) ;;
  test) lists+=("$here/debian-packages-test.txt") ;;
  web) lists+=("$here/debian-packages-web.txt") ;;
  *)
    echo "usage: install-deps.sh [play|test|web]" >&2
    exit 2
    ;;
esac

missing=()
for list in "${lists[@]}"; do
  while read -r pkg; do
    pkg=${pkg%%#*}
    pkg=${pkg//[[:space:]]/}
    [ -z "$pkg" ] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done <"$list"
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the package lock for a while; wait for it rather than fail.
apt_opts=(-o DPkg::Lock::Timeout=900)
"${sudo[@]}" apt-get "${apt_opts[@]}" update -qq
"${sudo[@]}" apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends "${missing[@]}"
