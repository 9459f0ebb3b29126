#!/usr/bin/env bash
# The Windows programs against this machine's Linux simulator, on loopback
# only (127.255.255.255 is the loopback's broadcast address; nothing goes to
# another network):
#
#   scripts/windows-e2e.sh cli WINE_RUN CLI_EXE SIM
#       tarnwick-cli.exe under Wine scans 6 simulated panels, changes one
#       panel's addressing (confirmed by its own rescan), is refused with a
#       wrong password, and a last scan shows the new address.
#   scripts/windows-e2e.sh window WINE_RUN GUI_EXE SIM [SCREENSHOT]
#       tarnwick.exe under Wine, on an X display (DISPLAY, e.g. xvfb-run),
#       lists 12 simulated panels: Save List As writes them to a CSV file
#       that must hold all 12; SCREENSHOT, if given, is the window then.
#
# WINE_RUN is the build's wine-run.sh, SIM the Linux tarnwick-sim (default:
# $TARNWICK_HOST_SIM). Exits 77 (a skip for ctest) without SIM or, for the
# window, without a display; 1 with the reason on failure.
set -euo pipefail

say() { printf 'windows-e2e: %s\n' "$*" >&2; }
die() { say "FAILED: $*"; exit 1; }
# shellcheck source=scripts/lib.sh
. "$(dirname "$0")/lib.sh"

mode=${1:-}
wine_run=${2:-}
exe=${3:-}
sim=${4:-${TARNWICK_HOST_SIM:-}}
shot=${5:-}
[ -n "$mode" ] && [ -x "$wine_run" ] && [ -f "$exe" ] || die "usage: $0 cli|window WINE_RUN EXE SIM [SCREENSHOT]"
if [ -z "$sim" ] || [ ! -x "$sim" ]; then
  say "SKIPPED: no Linux tarnwick-sim given (TARNWICK_HOST_SIM); ./tarnwick.sh windows-test builds one"
  exit 77
fi

work=$(mktemp -d)
sim_pid=
gui_pid=
cleanup() {
  [ -z "$gui_pid" ] || kill "$gui_pid" 2>/dev/null || true
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port=$(free_udp_port)
reply=$(free_udp_port)
sim_with() {  # devices
  start_sim "$sim" "$work/sim.log" --devices "$1" --listen 127.255.255.255 --port "$port" --reply-port "$reply" \
    --password 1234 || die "the simulator did not start"
  sim_pid=$SIM_PID
}
endpoints=(--broadcast 127.255.255.255 --port "$port" --listen-port "$reply")

cli() {  # args...; output in $work/out (Windows line ends made plain), status in $status
  status=0
  timeout 120 "$wine_run" "$exe" "$@" >"$work/out.crlf" 2>&1 || status=$?
  tr -d '\r' <"$work/out.crlf" >"$work/out"
}

run_cli() {
  sim_with 6
  say "scan: tarnwick-cli.exe ${endpoints[*]}"
  cli scan "${endpoints[@]}" --timeout 2 --format csv
  [ "$status" -eq 0 ] || die "scan exited $status: $(cat "$work/out")"
  rows=$(grep -c '^00:1A:2B:00:00:0' "$work/out" || true)
  [ "$rows" -eq 6 ] || die "scan listed $rows of 6 panels: $(cat "$work/out")"
  grep -q '^00:1A:2B:00:00:04,192.168.1.14,static,' "$work/out" || die "panel 4 is not as the simulator plays it: $(cat "$work/out")"

  say "set with the wrong password"
  TARNWICK_PASSWORD=4321 cli set 00:1A:2B:00:00:04 --static --ip 192.168.1.99 --scan-timeout 1 "${endpoints[@]}"
  [ "$status" -eq 4 ] || die "a wrong password exited $status, not 4: $(cat "$work/out")"
  grep -qx 'Invalid Password!' "$work/out" || die "no 'Invalid Password!': $(cat "$work/out")"

  say "set with the right password"
  TARNWICK_PASSWORD=1234 cli set 00:1A:2B:00:00:04 --static --ip 192.168.1.99 --scan-timeout 1 "${endpoints[@]}"
  [ "$status" -eq 0 ] || die "set exited $status: $(cat "$work/out")"
  grep -q 'Network settings applied.' "$work/out" || die "no 'Network settings applied.': $(cat "$work/out")"
  grep -q 'Confirmed by a rescan' "$work/out" || die "the change was not confirmed by a rescan: $(cat "$work/out")"

  cli scan "${endpoints[@]}" --timeout 1 --format csv
  [ "$status" -eq 0 ] || die "the last scan exited $status: $(cat "$work/out")"
  grep -q '^00:1A:2B:00:00:04,192.168.1.99,static,' "$work/out" || die "the last scan does not show 192.168.1.99: $(cat "$work/out")"
  say "passed: 6 panels listed, one changed and confirmed, a wrong password refused"
}

# Waits until `pattern` names a window of Wine's; prints its id.
wait_window() {  # pattern seconds
  local id
  for _ in $(seq $(($2 * 2))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}

run_window() {
  if [ -z "${DISPLAY:-}" ]; then
    say "SKIPPED: no X display for the window (run under xvfb-run, as ./tarnwick.sh windows-test does)"
    exit 77
  fi
  for tool in xdotool import; do command -v "$tool" >/dev/null || die "$tool is missing"; done
  sim_with 12
  local csv_win csv=$work/list.csv
  csv_win="Z:$(printf '%s' "$csv" | tr / '\\')"
  say "window: tarnwick.exe ${endpoints[*]}"
  QT_QPA_PLATFORM=windows timeout 300 "$wine_run" "$exe" "${endpoints[@]}" >"$work/gui.log" 2>&1 &
  gui_pid=$!
  local main
  main=$(wait_window 'Tarnwick$' 90) || die "no Tarnwick window within 90 s: $(cat "$work/gui.log")"
  # The window scans when it opens; the simulator answers at once.
  sleep 4
  [ -z "$shot" ] || { import -window root "$shot" && say "screenshot: $shot"; }
  # No window manager on the display: a click gives Wine's window the focus
  # (on the status line at its bottom left, where a click changes nothing).
  local height
  height=$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^HEIGHT=//p')
  focus_main() { xdotool mousemove --window "$main" 60 $((height - 22)) click 1; }
  focus_main
  sleep 0.5
  xdotool key --clearmodifiers ctrl+s
  local dialog
  dialog=$(wait_window 'Save List As' 30) || die "Ctrl+S opened no save dialog"
  sleep 1
  # Wine's save dialog: a click in its file name box (above the Save
  # button, at the bottom), and the suggested name goes key by key.
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$dialog" | grep -E '^(WIDTH|HEIGHT)=')"
  xdotool mousemove --window "$dialog" $((WIDTH * 55 / 100)) $((HEIGHT - 43)) click 1
  sleep 0.3
  xdotool key End
  xdotool key --repeat 80 --delay 5 BackSpace
  xdotool type --delay 20 "$csv_win"
  xdotool key Return
  for _ in $(seq 40); do [ -s "$csv" ] && break; sleep 0.5; done
  # Escape ends the program as Exit does (a killed one leaves its lock).
  focus_main
  xdotool key --clearmodifiers Escape
  for _ in $(seq 20); do kill -0 "$gui_pid" 2>/dev/null || break; sleep 0.5; done
  [ -s "$csv" ] || die "the list was not saved to $csv (the window's log: $(cat "$work/gui.log"))"
  rows=$(grep -c '^00:1A:2B:00:00:' "$csv" || true)
  [ "$rows" -eq 12 ] || die "the window listed $rows of 12 panels: $(cat "$csv")"
  say "passed: the window listed 12 panels"
}

case "$mode" in
  cli) run_cli ;;
  window) run_window ;;
  *) die "unknown mode $mode (cli or window)" ;;
esac
