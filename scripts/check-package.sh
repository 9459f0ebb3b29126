#!/usr/bin/env bash
# Checks the Debian package as Debian's own are checked (lintian: no error,
# no warning) and the way a user gets it: installs it with dpkg, runs the
# installed programs and validates the installed files, then removes the
# package again.
#
#   scripts/check-package.sh              ./tarnwick.sh package, then the check
#   scripts/check-package.sh --no-build   check build/package/tarnwick_*.deb as it is
#
# Needs root (dpkg -i, apt-get -f install): CI runs it as root. The scan
# runs against the installed tarnwick-sim on the loopback broadcast address
# with free ports; nothing is sent anywhere else. Exits non-zero on the
# first failure; the package is removed in any case.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
# The source tree's helpers; the programs checked are the installed ones
# in /usr/bin.
. "$ROOT/scripts/lib.sh"

say() { printf 'check-package: %s\n' "$*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

build=1
for arg in "$@"; do
  case $arg in
    --no-build) build=0 ;;
    -h | --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) say "unknown option: $arg"; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || fail "run as root: the package is installed with dpkg -i"

[ "$build" = 0 ] || ./tarnwick.sh package
debs=(build/package/tarnwick_*.deb)
[ -f "${debs[0]}" ] || fail "no package in build/package/ (run ./tarnwick.sh package)"
[ ${#debs[@]} -eq 1 ] || fail "more than one package in build/package/: ${debs[*]}"
deb=${debs[0]}

SIM_LOG=
cleanup() {
  stop_sim
  [ -z "$SIM_LOG" ] || rm -f "$SIM_LOG"
  if dpkg-query -W -f='${Status}' tarnwick 2>/dev/null | grep -q installed; then
    say "removing the package"
    dpkg -r tarnwick >/dev/null || say "dpkg -r tarnwick failed"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

say "package: $deb"
dpkg-deb --field "$deb" Package Version Depends Section
# The SQLite driver is a plugin no library names (cmake/Install.cmake).
dpkg-deb --field "$deb" Depends | tr ',' '\n' | grep -q '^ *libqt6sql6-sqlite\b' ||
  fail "the package does not depend on libqt6sql6-sqlite, the site file's database driver"
dpkg-deb --contents "$deb" | awk '{print $NF}' | grep -E 'tests|bench|fuzz' &&
  fail "the package holds test, benchmark or fuzz files"

say "lintian $deb"
# Checked as Debian's own packages are: no error and no warning (the
# informational tags and the pedantic ones are printed, not failed on).
lintian --info --fail-on error,warning "$deb" || fail "lintian found errors or warnings in $deb"

# dpkg waits for no one: another apt run holding the lock is waited out.
for i in $(seq 30); do
  dpkg -i "$deb" && break
  dpkg-query -W -f='${Status}' tarnwick 2>/dev/null | grep -q unpacked && break
  [ "$i" -lt 30 ] || fail "dpkg -i $deb"
  sleep 10
done
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -f install -y -qq >/dev/null
dpkg-query -W -f='${Status}' tarnwick | grep -q "install ok installed" || fail "tarnwick is not installed"

step() { say "$*"; }

step "/usr/bin/tarnwick-cli --version"
/usr/bin/tarnwick-cli --version | grep -qx "tarnwick-cli $(dpkg-deb --field "$deb" Version)" ||
  fail "tarnwick-cli --version does not print the package's version"

step "QT_QPA_PLATFORM=offscreen /usr/bin/tarnwick --version"
QT_QPA_PLATFORM=offscreen /usr/bin/tarnwick --version | grep -q "^tarnwick " || fail "tarnwick --version"

step "tarnwick-cli scan against the installed tarnwick-sim on 127.255.255.255"
listen_port=$(free_udp_port)
SIM_LOG=$(mktemp)
start_sim /usr/bin/tarnwick-sim "$SIM_LOG" --devices 3 --listen 127.255.255.255 --port 0 \
  --reply-port "$listen_port" --quiet || fail "tarnwick-sim did not start and report its port"
scan_out=$(/usr/bin/tarnwick-cli scan --broadcast 127.255.255.255 --port "$SIM_PORT" \
  --listen-port "$listen_port" --timeout 2 --format csv 2>&1) || fail "tarnwick-cli scan: $scan_out"
printf '%s\n' "$scan_out"
printf '%s\n' "$scan_out" | grep -q "^3 devices found" || fail "the scan did not find the 3 simulated devices"
stop_sim

step "desktop-file-validate"
desktop-file-validate /usr/share/applications/io.github.tarnwick.tarnwick.desktop || fail "desktop-file-validate"

step "appstreamcli validate --no-net"
appstreamcli validate --no-net /usr/share/metainfo/io.github.tarnwick.tarnwick.metainfo.xml ||
  fail "appstreamcli validate"

for page in tarnwick tarnwick-cli tarnwick-sim; do
  step "man -l $page.1.gz"
  file=/usr/share/man/man1/$page.1.gz
  [ -f "$file" ] || fail "$file is missing"
  warnings=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || fail "man -l $file"
  [ -z "$warnings" ] || fail "man -l $file: $warnings"
done

step "icons, documentation and bash completion"
for size in 16 24 32 48 64 128 256; do
  [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/tarnwick.png" ] || fail "no ${size}x${size} icon"
done
for doc in copyright LICENSE README.md; do
  [ -f "/usr/share/doc/tarnwick/$doc" ] || fail "/usr/share/doc/tarnwick/$doc is missing"
done
completion=/usr/share/bash-completion/completions/tarnwick-cli
[ -f "$completion" ] || fail "$completion is missing"
words=$(bash -c 'source /usr/share/bash-completion/bash_completion 2>/dev/null; source "$1"
  COMP_WORDS=(tarnwick-cli scan --format ""); COMP_CWORD=3; COMP_LINE="tarnwick-cli scan --format "
  COMP_POINT=${#COMP_LINE}; _tarnwick_cli tarnwick-cli "" --format; echo "${COMPREPLY[*]}"' _ "$completion")
[ "$words" = "table json csv" ] || fail "bash completion of scan --format gave '$words'"
# --interface offers the cards: at least every one `interfaces` lists.
cards=$(bash -c 'source /usr/share/bash-completion/bash_completion 2>/dev/null; source "$1"
  COMP_WORDS=(tarnwick-cli scan --interface ""); COMP_CWORD=3; COMP_LINE="tarnwick-cli scan --interface "
  COMP_POINT=${#COMP_LINE}; _tarnwick_cli tarnwick-cli "" --interface; echo " ${COMPREPLY[*]} "' _ "$completion")
for card in $(tarnwick-cli interfaces --format csv | tail -n +2 | cut -d, -f1 | sort -u); do
  [[ "$cards" == *" $card "* ]] || fail "bash completion of --interface gave '$cards', without $card"
done

step "zsh completion"
zcompletion=/usr/share/zsh/vendor-completions/_tarnwick-cli
[ -f "$zcompletion" ] || fail "$zcompletion is missing"
zsh -n "$zcompletion" || fail "zsh cannot read $zcompletion"
offered=$(zsh scripts/zsh-completion.zsh "$(dirname "$zcompletion")" 'tarnwick-cli scan --format ')
for value in table json csv; do
  [[ "$offered" == *"$value"* ]] || fail "zsh completion of scan --format did not offer $value: $offered"
done

# Every command of tarnwick-cli's list, as the installed program's --help
# shows it: its own help, its section of the manual page, and the first
# word of both completions offers it.
step "every command of tarnwick-cli --help"
help=$(LC_ALL=C /usr/bin/tarnwick-cli --help) || fail "tarnwick-cli --help"
commands=$(awk '/^Commands:/ {on = 1; next} on && /^$/ {exit} on && /^  [a-z]/ {print $1}' <<<"$help")
[ -n "$commands" ] || fail "tarnwick-cli --help lists no commands"
manual=$(gzip -dc /usr/share/man/man1/tarnwick-cli.1.gz | groff -man -Tascii -P-cbou 2>/dev/null)
first=$(bash -c 'source /usr/share/bash-completion/bash_completion 2>/dev/null; source "$1"
  COMP_WORDS=(tarnwick-cli ""); COMP_CWORD=1; COMP_LINE="tarnwick-cli "
  COMP_POINT=${#COMP_LINE}; _tarnwick_cli tarnwick-cli "" tarnwick-cli; echo " ${COMPREPLY[*]} "' _ "$completion")
offered=$(zsh scripts/zsh-completion.zsh "$(dirname "$zcompletion")" 'tarnwick-cli ')
for command in $commands; do
  usage=$(LC_ALL=C /usr/bin/tarnwick-cli "$command" --help) || fail "tarnwick-cli $command --help"
  [[ "$usage" == "Usage: tarnwick-cli $command "* ]] || fail "tarnwick-cli $command --help does not show its usage"
  grep -qx "COMMAND ${command^^}" <<<"$manual" || fail "tarnwick-cli(1) has no section COMMAND ${command^^}"
  [[ "$first" == *" $command "* ]] || fail "bash completion did not offer the command $command: $first"
  # "scan        -- list every device that answers"
  grep -qE "(^|[[:space:]])$command +-- " <<<"$offered" || fail "zsh completion did not offer the command $command: $offered"
done

step "dpkg -r tarnwick"
dpkg -r tarnwick >/dev/null
[ ! -e /usr/bin/tarnwick-cli ] || fail "/usr/bin/tarnwick-cli is still there after dpkg -r"
say "all checks passed"
