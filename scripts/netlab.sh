#!/usr/bin/env bash
# Network lab: runs a command inside a private network namespace made for it,
# so the protocol's real broadcast path (255.255.255.255:9000 and answers on
# 9001) is exercised without touching any real network.
#
# Usage: scripts/netlab.sh [--no-route | --two-subnets] COMMAND [ARGS...]
#        scripts/netlab.sh --device a|b COMMAND [ARGS...]   (inside a two-subnet lab)
#
# Inside the namespace: lo is up, and a veth pair (tw0 10.77.0.1/24, its peer
# tw1 10.77.0.2/24) both ends of which stay in the namespace, with the default
# route on tw0. A broadcast sent there reaches only processes in the same
# namespace. With --no-route only lo is up and there is no route at all, so
# a send to 255.255.255.255 fails with ENETUNREACH.
#
# With --two-subnets the namespace is a computer with two network cards,
# each wired to a device network of its own (a namespace of its own too):
#   card twa 10.77.1.1/24  <->  device network a, address 10.77.1.2/24
#   card twb 10.77.2.1/24  <->  device network b, address 10.77.2.2/24
# The default route is on twa, so a plain send to 255.255.255.255 leaves by
# twa only. COMMAND runs on the computer; `scripts/netlab.sh --device a CMD`
# run from there runs CMD on device network a (NETLAB_DEVICE_PID_A and _B
# name a process in each device namespace).
#
# Exit status: the command's, or 77 (with the reason on stderr) when the lab
# cannot be made: not root, unshare or ip missing, namespaces not permitted.
set -u

skip() {
  echo "netlab: cannot make the network lab: $*" >&2
  exit 77
}

if [[ "${1:-}" == "--device" ]]; then
  # Runs a command on one device network of the two-subnet lab.
  case "${2:-}" in
    a) pid="${NETLAB_DEVICE_PID_A:-}" ;;
    b) pid="${NETLAB_DEVICE_PID_B:-}" ;;
    *) echo "usage: $0 --device a|b COMMAND [ARGS...]" >&2; exit 2 ;;
  esac
  if [[ -z "$pid" ]]; then
    echo "netlab: --device runs only inside a lab made with --two-subnets" >&2
    exit 2
  fi
  shift 2
  exec nsenter -t "$pid" -n -- "$@"
fi

if [[ "${1:-}" == "--inside" ]]; then
  # Only in the namespace the outer call made: run by hand in the machine's
  # own namespace, the steps below would rewire its network.
  here=$(readlink /proc/self/ns/net 2>/dev/null || true)
  if [[ -z "${NETLAB_OUTER_NS:-}" || -z "$here" || "$here" == "$NETLAB_OUTER_NS" ]]; then
    echo "netlab: --inside runs only in the namespace that netlab.sh makes; use scripts/netlab.sh COMMAND" >&2
    exit 2
  fi
  shift
  mode="$1"
  shift
  ip link set lo up || skip "cannot bring lo up"
  if [[ "$mode" == "route" ]]; then
    ip link add tw0 type veth peer name tw1 || skip "cannot create a veth pair"
    ip addr add 10.77.0.1/24 dev tw0 || skip "cannot address tw0"
    ip addr add 10.77.0.2/24 dev tw1 || skip "cannot address tw1"
    ip link set tw0 up && ip link set tw1 up || skip "cannot bring the veth pair up"
    ip route add default dev tw0 || skip "cannot add the default route"
  fi
  if [[ "$mode" == "two-subnets" ]]; then
    command -v nsenter >/dev/null 2>&1 || skip "nsenter not found"
    sleepers=()
    trap 'kill "${sleepers[@]}" 2>/dev/null' EXIT
    for net in a b; do
      n=1
      [[ "$net" == b ]] && n=2
      # A process in a namespace of its own holds the device network.
      unshare -n sleep infinity &
      pid=$!
      sleepers+=("$pid")
      for _ in $(seq 50); do
        [[ "$(readlink /proc/$pid/ns/net 2>/dev/null)" != "$(readlink /proc/self/ns/net)" ]] && break
        sleep 0.1
      done
      ip link add "tw$net" type veth peer name "tw$net-dev" || skip "cannot create a veth pair"
      ip link set "tw$net-dev" netns "$pid" || skip "cannot move tw$net-dev to device network $net"
      ip addr add "10.77.$n.1/24" dev "tw$net" || skip "cannot address tw$net"
      ip link set "tw$net" up || skip "cannot bring tw$net up"
      nsenter -t "$pid" -n ip link set lo up || skip "cannot bring lo up on device network $net"
      nsenter -t "$pid" -n ip addr add "10.77.$n.2/24" dev "tw$net-dev" || skip "cannot address tw$net-dev"
      nsenter -t "$pid" -n ip link set "tw$net-dev" up || skip "cannot bring tw$net-dev up"
      nsenter -t "$pid" -n ip route add default dev "tw$net-dev" || skip "cannot route device network $net"
      if [[ "$net" == a ]]; then export NETLAB_DEVICE_PID_A=$pid; else export NETLAB_DEVICE_PID_B=$pid; fi
    done
    ip route add default dev twa || skip "cannot add the default route"
    "$@"
    exit $?
  fi
  exec "$@"
fi

mode=route
if [[ "${1:-}" == "--no-route" ]]; then
  mode=none
  shift
elif [[ "${1:-}" == "--two-subnets" ]]; then
  mode=two-subnets
  shift
fi
if [[ $# -eq 0 ]]; then
  echo "usage: $0 [--no-route | --two-subnets] COMMAND [ARGS...]" >&2
  exit 2
fi

[[ "$(id -u)" == 0 ]] || skip "needs root (running as uid $(id -u))"
command -v unshare >/dev/null 2>&1 || skip "unshare not found"
command -v ip >/dev/null 2>&1 || skip "ip (iproute2) not found"
unshare -n true 2>/dev/null || skip "unshare -n is not permitted here"

NETLAB_OUTER_NS=$(readlink /proc/self/ns/net) || skip "cannot read this process's network namespace"
export NETLAB_OUTER_NS
exec unshare -n -- "$0" --inside "$mode" "$@"
