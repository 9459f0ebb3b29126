#!/usr/bin/env bash
# Builds a release of the programs and starts the desktop program.
#
#   scripts/run.sh            tarnwick on the real network (its defaults)
#   scripts/run.sh --demo     tarnwick-sim with 12 panels on loopback, and
#                             tarnwick pointed at 127.255.255.255; the
#                             simulator ends with the window
#
# Without a display (no DISPLAY or WAYLAND_DISPLAY) the same scan runs
# headless through `tarnwick-cli scan` and prints what it found.
# TARNWICK_BUILD_DIR chooses another build folder (default build/release).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TARNWICK_BUILD_DIR:-$ROOT/build/release}
JOBS=${JOBS:-2}
DEMO_DEVICES=12

say() { printf 'tarnwick run: %s\n' "$*" >&2; }

usage() { sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; }

demo=0
for arg in "$@"; do
  case $arg in
    --demo) demo=1 ;;
    -h | --help) usage; exit 0 ;;
    *) say "unknown option: $arg"; usage >&2; exit 2 ;;
  esac
done

build() {
  [ -f "$BUILD/CMakeCache.txt" ] || say "configuring a release build in ${BUILD#"$ROOT"/}"
  "$ROOT/scripts/configure.sh" release "$BUILD"
  say "building tarnwick, tarnwick-cli and tarnwick-sim"
  local targets=() t
  for t in tarnwick tarnwick-cli tarnwick-sim; do
    [ -f "$ROOT/src/${t#tarnwick-}/main.cpp" ] || [ "$t" = tarnwick ] && targets+=("$t")
  done
  cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"
}

program() { printf '%s/src/%s' "$BUILD" "$1"; }

# A UDP port on 127.0.0.1 that is free right now.
free_udp_port() {
  if command -v python3 >/dev/null; then
    python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
  else
    echo $((40000 + RANDOM % 20000))
  fi
}

SIM_PID=
SIM_LOG=
stop_sim() {
  if [ -n "$SIM_PID" ] && kill -0 "$SIM_PID" 2>/dev/null; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
  [ -n "$SIM_LOG" ] && rm -f "$SIM_LOG"
  SIM_PID=
}

# Starts the simulator on the loopback broadcast address and an ephemeral
# port; sets DEVICE_PORT and LISTEN_PORT. Its answers go to 127.0.0.1 only.
start_sim() {
  local sim
  sim=$(program tarnwick-sim)
  [ -x "$sim" ] || { say "tarnwick-sim was not built"; exit 1; }
  LISTEN_PORT=$(free_udp_port)
  SIM_LOG=$(mktemp)
  trap stop_sim EXIT
  trap 'exit 130' INT TERM
  "$sim" --devices "$DEMO_DEVICES" --listen 127.255.255.255 --port 0 --reply-port "$LISTEN_PORT" --quiet \
    >"$SIM_LOG" 2>&1 &
  SIM_PID=$!
  local i
  for i in $(seq 100); do
    DEVICE_PORT=$(sed -n 's/^tarnwick-sim: listening on [0-9.]*:\([0-9]*\) .*/\1/p' "$SIM_LOG")
    [ -n "$DEVICE_PORT" ] && break
    kill -0 "$SIM_PID" 2>/dev/null || { cat "$SIM_LOG" >&2; say "tarnwick-sim did not start"; exit 1; }
    sleep 0.1
  done
  [ -n "$DEVICE_PORT" ] || { say "tarnwick-sim did not report its port"; exit 1; }
  say "tarnwick-sim: $DEMO_DEVICES panels on 127.255.255.255:$DEVICE_PORT, answers to port $LISTEN_PORT"
}

build

args=()
if [ "$demo" = 1 ]; then
  start_sim
  args=(--broadcast 127.255.255.255 --port "$DEVICE_PORT" --listen-port "$LISTEN_PORT")
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  say "no display (neither DISPLAY nor WAYLAND_DISPLAY is set): scanning headless with tarnwick-cli instead"
  cli=$(program tarnwick-cli)
  if [ ! -x "$cli" ]; then
    say "tarnwick-cli is not available in this build; nothing to run without a display"
    exit 1
  fi
  "$cli" scan "${args[@]}"
  exit $?
fi

status=0
"$(program tarnwick)" "${args[@]}" || status=$?
exit "$status"
