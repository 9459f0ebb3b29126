#!/usr/bin/env bash
# Takes docs/screenshot-main.png: the demo (tarnwick-sim with 12 panels on
# loopback, tarnwick pointed at 127.255.255.255) on a virtual X display; then
# clicks a device row, opens Set Network and takes
# docs/screenshot-setnetwork.png of the IP Setting dialog.
#   scripts/screenshot.sh [MAIN_PNG [SETNETWORK_PNG]]
# Needs xvfb-run, ImageMagick's import, xwininfo and libXtst (clicks and
# keys go in through the XTEST extension). Builds what is missing first
# (TARNWICK_BUILD_DIR, default build/release). TARNWICK_SCREENSHOT_LANG
# (e.g. ko_KR.UTF-8) starts the program in that language; the dialog is then
# found by its translated title, TARNWICK_SCREENSHOT_SET_TITLE.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TARNWICK_BUILD_DIR:-$ROOT/build/release}
if [ "${1:-}" = --inside ]; then
  INSIDE=1
  BUILD=$2
  OUT=$3
  OUT_SET=$4
else
  INSIDE=0
  OUT=${1:-$ROOT/docs/screenshot-main.png}
  OUT_SET=${2:-$ROOT/docs/screenshot-setnetwork.png}
fi
JOBS=${JOBS:-2}
SHOT_LANG=${TARNWICK_SCREENSHOT_LANG:-C.UTF-8}
SET_TITLE=${TARNWICK_SCREENSHOT_SET_TITLE:-IP Setting}

say() { printf 'tarnwick screenshot: %s\n' "$*" >&2; }
# shellcheck source=scripts/lib.sh
. "$ROOT/scripts/lib.sh"

for tool in xvfb-run import convert xwininfo python3; do
  command -v "$tool" >/dev/null || { say "$tool is missing (apt-get install xvfb imagemagick x11-utils python3)"; exit 1; }
done

if [ "$INSIDE" = 0 ] && { [ ! -x "$BUILD/src/tarnwick" ] || [ ! -x "$BUILD/src/tarnwick-sim" ]; }; then
  "$ROOT/scripts/configure.sh" release "$BUILD"
  cmake --build "$BUILD" -j "$JOBS" --target tarnwick tarnwick-sim
fi

# Fake input on the virtual display through XTEST:
#   xinput_fake click X Y | key KEYSYM ...
xinput_fake() {
  python3 - "$@" <<'PY'
import ctypes, sys, time
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
args = sys.argv[1:]
while args:
    verb = args.pop(0)
    if verb == "click":
        x, y = int(args.pop(0)), int(args.pop(0))
        xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
        xtst.XTestFakeButtonEvent(display, 1, 1, 0)
        xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    elif verb == "key":
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(args.pop(0).encode()))
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
    else:
        sys.exit("unknown verb " + verb)
    x11.XFlush(display)
    time.sleep(0.3)
x11.XCloseDisplay(display)
PY
}

# Upper-left corner and id of the top-level window titled $1.
window_info() {
  xwininfo -name "$1" | awk '/Window id:/ {id = $4} /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                             END {if (id != "") print x, y, id}'
}

# Runs inside the virtual display.
shoot() {
  set -euo pipefail
  local build=$1 out=$2 out_set=$3 log reply port sim app wx wy wid
  log=$(mktemp)
  reply=$(free_udp_port)
  start_sim "$build/src/tarnwick-sim" "$log" --devices 12 --listen 127.255.255.255 --port 0 --reply-port "$reply" \
    --quiet || { say "tarnwick-sim did not start"; exit 1; }
  sim=$SIM_PID
  port=$SIM_PORT
  # A private folder for the lock keeps this instance apart from a running one.
  export TMPDIR XDG_CACHE_HOME
  TMPDIR=$(mktemp -d)
  XDG_CACHE_HOME=$TMPDIR
  LANG=$SHOT_LANG LANGUAGE= LC_ALL= LC_MESSAGES= "$build/src/tarnwick" --broadcast 127.255.255.255 --port "$port" --listen-port "$reply" &
  app=$!
  sleep 4
  import -window root "$out.raw.png"
  # Set Network on the fifth panel (a static Kestin Client, every box in
  # use): a click on its row, Tab from the list to the button, Space.
  read -r wx wy wid < <(window_info "Vantor Tarnwick") || { say "no main window"; kill "$app" "$sim"; exit 1; }
  xinput_fake click $((wx + 200)) $((wy + 118)) key Tab key space
  sleep 1.5
  read -r wx wy wid < <(window_info "$SET_TITLE") || { say "the $SET_TITLE dialog did not open"; kill "$app" "$sim"; exit 1; }
  import -window "$wid" "$out_set"
  kill "$app" "$sim" 2>/dev/null || true
  wait "$app" "$sim" 2>/dev/null || true
  rm -rf "$log" "$TMPDIR"
  # Keep the window only: the empty root around it is cut away.
  convert "$out.raw.png" -trim +repage "$out"
  rm -f "$out.raw.png"
}

if [ "$INSIDE" = 1 ]; then
  shoot "$BUILD" "$OUT" "$OUT_SET"
  exit 0
fi

mkdir -p "$(dirname "$OUT")" "$(dirname "$OUT_SET")"
xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inside "$BUILD" "$OUT" "$OUT_SET"
say "wrote ${OUT#"$ROOT"/} and ${OUT_SET#"$ROOT"/}"
