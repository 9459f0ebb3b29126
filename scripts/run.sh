#!/usr/bin/env bash
# Builds a release of the programs and starts the desktop program.
#
#   scripts/run.sh            tarnwick on the real network (its defaults)
#   scripts/run.sh --demo     tarnwick-sim with 12 panels on loopback, and
#                             tarnwick pointed at 127.255.255.255 with the
#                             demo site file open (build/release/demo/
#                             demo-site.tarnwick: doors for 13 panels, so one
#                             is not seen); the simulator ends with the window
#
# Without a display (no DISPLAY or WAYLAND_DISPLAY) the same scan runs
# headless through `tarnwick-cli scan` and prints what it found.
# TARNWICK_BUILD_DIR chooses another build folder (default build/release).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TARNWICK_BUILD_DIR:-$ROOT/build/release}
JOBS=${JOBS:-2}
DEMO_DEVICES=12
# shellcheck source=scripts/lib.sh
. "$ROOT/scripts/lib.sh"

say() { printf 'tarnwick run: %s\n' "$*" >&2; }

usage() { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; }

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

SIM_LOG=
end_demo() {
  stop_sim
  [ -n "$SIM_LOG" ] && rm -f "$SIM_LOG"
}

# Starts the simulator on the loopback broadcast address and an ephemeral
# port; sets DEVICE_PORT and LISTEN_PORT. Its answers go to 127.0.0.1 only.
start_demo_sim() {
  local sim
  sim=$(program tarnwick-sim)
  [ -x "$sim" ] || { say "tarnwick-sim was not built"; exit 1; }
  LISTEN_PORT=$(free_udp_port)
  SIM_LOG=$(mktemp)
  trap end_demo EXIT
  trap 'exit 130' INT TERM
  start_sim "$sim" "$SIM_LOG" --devices "$DEMO_DEVICES" --listen 127.255.255.255 --port 0 \
    --reply-port "$LISTEN_PORT" --quiet || { say "tarnwick-sim did not start"; exit 1; }
  DEVICE_PORT=$SIM_PORT
  say "tarnwick-sim: $DEMO_DEVICES panels on 127.255.255.255:$DEVICE_PORT, answers to port $LISTEN_PORT"
}

# The demo's site file, made once and kept, so its journal grows from one
# demo to the next: the site, and a door list for the simulator's twelve
# panels and a thirteenth that no simulator plays (listed as not seen).
demo_site() {
  local site=$BUILD/demo/demo-site.tarnwick cli doors i
  [ -f "$site" ] && { printf '%s' "$site"; return 0; }
  cli=$(program tarnwick-cli)
  mkdir -p "$BUILD/demo"
  doors=$BUILD/demo/doors.csv
  {
    echo "mac,door,location,notes"
    for i in $(seq 0 12); do
      printf '00:1A:2B:00:00:%02X,%d,%s,\n' "$i" $((101 + i)) "$([ "$i" -lt 6 ] && echo "North Wing" || echo "South Wing")"
    done
  } >"$doors"
  "$cli" site create "$site" --name "Demo Site" >&2 && "$cli" site import "$site" "$doors" >&2 ||
    { say "the demo site file could not be made"; rm -f "$site"; return 1; }
  printf '%s' "$site"
}

build

args=()
site_args=()
if [ "$demo" = 1 ]; then
  start_demo_sim
  args=(--broadcast 127.255.255.255 --port "$DEVICE_PORT" --listen-port "$LISTEN_PORT")
  if site=$(demo_site); then
    say "the demo site file: ${site#"$ROOT"/}"
    site_args=(--site-file "$site")
  fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  say "no display (neither DISPLAY nor WAYLAND_DISPLAY is set): scanning headless with tarnwick-cli instead"
  cli=$(program tarnwick-cli)
  if [ ! -x "$cli" ]; then
    say "tarnwick-cli is not available in this build; nothing to run without a display"
    exit 1
  fi
  "$cli" scan "${args[@]}" "${site_args[@]}"
  exit $?
fi

status=0
"$(program tarnwick)" "${args[@]}" "${site_args[@]}" || status=$?
exit "$status"
