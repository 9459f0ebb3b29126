#!/usr/bin/env bash
# Takes docs/screenshot-main.png: the demo (tarnwick-sim with 12 panels on
# loopback, tarnwick pointed at 127.255.255.255) on a virtual X display.
# Needs xvfb-run and ImageMagick's import. Builds what is missing first
# (TARNWICK_BUILD_DIR, default build/release).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TARNWICK_BUILD_DIR:-$ROOT/build/release}
if [ "${1:-}" = --inside ]; then
  INSIDE=1
  BUILD=$2
  OUT=$3
else
  INSIDE=0
  OUT=${1:-$ROOT/docs/screenshot-main.png}
fi
JOBS=${JOBS:-2}

say() { printf 'tarnwick screenshot: %s\n' "$*" >&2; }

for tool in xvfb-run import convert; do
  command -v "$tool" >/dev/null || { say "$tool is missing (apt-get install xvfb imagemagick)"; exit 1; }
done

if [ "$INSIDE" = 0 ] && { [ ! -x "$BUILD/src/tarnwick" ] || [ ! -x "$BUILD/src/tarnwick-sim" ]; }; then
  gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  [ -f "$BUILD/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD" -j "$JOBS" --target tarnwick tarnwick-sim
fi

# Runs inside the virtual display.
shoot() {
  set -euo pipefail
  local build=$1 out=$2 log reply port sim app i
  log=$(mktemp)
  reply=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  "$build/src/tarnwick-sim" --devices 12 --listen 127.255.255.255 --port 0 --reply-port "$reply" --quiet >"$log" 2>&1 &
  sim=$!
  port=
  for i in $(seq 100); do
    port=$(sed -n 's/^tarnwick-sim: listening on [0-9.]*:\([0-9]*\) .*/\1/p' "$log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { cat "$log" >&2; kill "$sim"; exit 1; }
  # A private runtime folder keeps this instance apart from a running one.
  export TMPDIR
  TMPDIR=$(mktemp -d)
  "$build/src/tarnwick" --broadcast 127.255.255.255 --port "$port" --listen-port "$reply" &
  app=$!
  sleep 4
  import -window root "$out.raw.png"
  kill "$app" "$sim" 2>/dev/null || true
  wait "$app" "$sim" 2>/dev/null || true
  rm -rf "$log" "$TMPDIR"
  # Keep the window only: the empty root around it is cut away.
  convert "$out.raw.png" -trim +repage "$out"
  rm -f "$out.raw.png"
}

if [ "$INSIDE" = 1 ]; then
  shoot "$BUILD" "$OUT"
  exit 0
fi

mkdir -p "$(dirname "$OUT")"
xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$BUILD" "$OUT"
say "wrote ${OUT#"$ROOT"/}"
