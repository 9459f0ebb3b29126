# shellcheck shell=bash
# What the scripts share: a free UDP port on loopback, and tarnwick-sim
# started in the background and waited for until it listens. Source it:
#
#   . "$(dirname "$0")/lib.sh"
#
# Nothing here sends a datagram; the simulator answers only on this host.

# A UDP port on 127.0.0.1 that is free right now, as the kernel picks one.
free_udp_port() {
  if command -v python3 >/dev/null; then
    python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
  else
    echo $((40000 + RANDOM % 20000))
  fi
}

SIM_PID=
SIM_PORT=

# start_sim SIM LOG ARG...: starts the simulator SIM with ARG... in the
# background, its output into the file LOG, and waits (10 s at most) until
# it says where it listens. Sets SIM_PID and SIM_PORT (the device port it
# listens on, which --port 0 leaves to the system). Returns 1, with the
# log on stderr, when it ended first or did not say in time.
start_sim() {
  local sim=$1 log=$2 _
  shift 2
  "$sim" "$@" >"$log" 2>&1 &
  SIM_PID=$!
  SIM_PORT=
  for _ in $(seq 100); do
    SIM_PORT=$(sed -n 's/^tarnwick-sim: listening on [0-9.]*:\([0-9]*\) .*/\1/p' "$log")
    [ -n "$SIM_PORT" ] && return 0
    kill -0 "$SIM_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$log" >&2
  stop_sim
  return 1
}

# Ends the simulator start_sim started, if it still runs.
stop_sim() {
  if [ -n "$SIM_PID" ] && kill -0 "$SIM_PID" 2>/dev/null; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
  SIM_PID=
}
