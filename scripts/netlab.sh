#!/usr/bin/env bash
# Network lab: runs a command inside a private network namespace made for it,
# so the protocol's real broadcast path (255.255.255.255:9000 and answers on
# 9001) is exercised without touching any real network.
#
# Usage: scripts/netlab.sh [--no-route] COMMAND [ARGS...]
#
# Inside the namespace: lo is up, and a veth pair (tw0 10.77.0.1/24, its peer
# tw1 10.77.0.2/24) both ends of which stay in the namespace, with the default
# route on tw0. A broadcast sent there reaches only processes in the same
# namespace. With --no-route only lo is up and there is no route at all, so
# a send to 255.255.255.255 fails with ENETUNREACH.
#
# Exit status: the command's, or 77 (with the reason on stderr) when the lab
# cannot be made: not root, unshare or ip missing, namespaces not permitted.
set -u

skip() {
  echo "netlab: cannot make the network lab: $*" >&2
  exit 77
}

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
  exec "$@"
fi

mode=route
if [[ "${1:-}" == "--no-route" ]]; then
  mode=none
  shift
fi
if [[ $# -eq 0 ]]; then
  echo "usage: $0 [--no-route] COMMAND [ARGS...]" >&2
  exit 2
fi

[[ "$(id -u)" == 0 ]] || skip "needs root (running as uid $(id -u))"
command -v unshare >/dev/null 2>&1 || skip "unshare not found"
command -v ip >/dev/null 2>&1 || skip "ip (iproute2) not found"
unshare -n true 2>/dev/null || skip "unshare -n is not permitted here"

NETLAB_OUTER_NS=$(readlink /proc/self/ns/net) || skip "cannot read this process's network namespace"
export NETLAB_OUTER_NS
exec unshare -n -- "$0" --inside "$mode" "$@"
