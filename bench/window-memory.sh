#!/usr/bin/env bash
# The bot plays whole runs in the game's window for a given time, once per renderer; the
# window's resident memory is sampled at a fixed interval and printed as a curve, with the
# peak and the last sample against the limit. Without a display each renderer gets its own
# virtual X server. DRIVER "auto" is the game's own choice (no SDL_RENDER_DRIVER); any other
# is forced through SDL_RENDER_DRIVER.
# usage: bench/window-memory.sh GAME SECONDS INTERVAL [DRIVER...]
#        (default: auto opengl software)
set -euo pipefail

if [ $# -lt 3 ] || ! [[ $2 =~ ^[0-9]+$ ]] || ! [[ $3 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 GAME SECONDS INTERVAL [DRIVER...]" >&2
  exit 2
fi
game=$1
seconds=$2
interval=$3
shift 3
drivers=("$@")
[ ${#drivers[@]} -gt 0 ] || drivers=(auto opengl software)
limit_mib=150

if [ ! -x "$game" ]; then
  echo "no game at $game; build it first" >&2
  exit 1
fi

work=$(mktemp -d)
xserver=""
player=""
cleanup() {
  [ -n "$player" ] && kill "$player" 2>/dev/null || true
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

rss_mib() {
  awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null
}

# The part of the resident memory that is the GL driver's own code and data (Mesa's, with its
# shader compiler on a virtual display), to tell it from the game's.
driver_mib() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { lib = ($6 ~ /(\/dri\/|libLLVM|libgallium|libGLX_mesa|libglapi)/) }
       /^Rss:/ && lib { kb += $2 }
       END { printf "%.1f", kb / 1024 }' "/proc/$1/smaps" 2>/dev/null
}

start_display() {
  if [ -n "${DISPLAY:-}" ]; then
    return
  fi
  if ! command -v Xvfb > /dev/null; then
    echo "no display and no Xvfb (package xvfb)" >&2
    exit 1
  fi
  # Xvfb picks a free display number and writes it to the given descriptor.
  Xvfb -displayfd 3 -screen 0 800x1400x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
  xserver=$!
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "the virtual X server did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(cat "$work/display")"
}

status=0
for driver in "${drivers[@]}"; do
  own_display=false
  [ -z "${DISPLAY:-}" ] && own_display=true
  start_display
  data="$work/data-$driver"
  mkdir -p "$data"
  echo "== window memory: renderer $driver, ${seconds}s, a sample every ${interval}s"
  forced=(env "SDL_RENDER_DRIVER=$driver")
  [ "$driver" = auto ] && forced=(env -u SDL_RENDER_DRIVER)
  "${forced[@]}" SDL_AUDIODRIVER=dummy "$game" --windowed --autoplay --runs 1000000 \
    --data-dir "$data" > "$work/out-$driver.txt" 2>&1 &
  player=$!
  peak=0
  last=0
  elapsed=0
  died=false
  printf '%8s %10s %14s\n' "seconds" "rss_MiB" "driver_libs_MiB"
  while [ "$elapsed" -le "$seconds" ]; do
    if ! kill -0 "$player" 2>/dev/null; then
      died=true
      break
    fi
    last=$(rss_mib "$player")
    [ -n "$last" ] || { died=true; break; }
    printf '%8d %10s %14s\n' "$elapsed" "$last" "$(driver_mib "$player")"
    peak=$(awk -v a="$peak" -v b="$last" 'BEGIN { print (b > a) ? b : a }')
    [ "$elapsed" -ge "$seconds" ] && break
    step=$((seconds - elapsed < interval ? seconds - elapsed : interval))
    sleep "$step"
    elapsed=$((elapsed + step))
  done
  if $died; then
    echo "the game stopped early with the renderer $driver:" >&2
    tail -n 20 "$work/out-$driver.txt" >&2
    status=1
  else
    kill -TERM "$player" 2>/dev/null || true
    wait "$player" 2>/dev/null || true
  fi
  player=""
  renderer=$(sed -n 's/.*\] Renderer: //p' "$data/tencards.log" 2>/dev/null | tail -n 1)
  why=$(sed -n 's/.*Window renderer: //p' "$data/tencards.log" 2>/dev/null | tail -n 1)
  [ -n "$why" ] && echo "chosen: $why"
  verdict=$(awk -v p="$peak" -v l="$limit_mib" 'BEGIN { print (p <= l) ? "within" : "OVER" }')
  # A game that stopped early measured nothing worth a verdict.
  $died && verdict="stopped early, so not measured against"
  echo "renderer ${renderer:-$driver}: peak ${peak} MiB, last ${last} MiB, ${verdict} the ${limit_mib} MiB limit"
  if $own_display && [ -n "$xserver" ]; then
    kill "$xserver" 2>/dev/null || true
    wait "$xserver" 2>/dev/null || true
    xserver=""
    unset DISPLAY
  fi
done
exit $status
