#!/usr/bin/env bash
# Tarnwick's one entry point for people and CI.
#   ./tarnwick.sh test            install what is missing, sanitizer build, every test
#   ./tarnwick.sh build           install what is missing, release build of every program
#   ./tarnwick.sh run [--demo]    release build, then start the desktop program
#   ./tarnwick.sh bench           release build, then every benchmark
#   ./tarnwick.sh fuzz [SECONDS]  clang libFuzzer build, fuzz the datagram handling
#   ./tarnwick.sh screenshot      the demo under Xvfb, pictures into docs/
#   ./tarnwick.sh package         release build, Debian package into build/package/
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${JOBS:-2}
# Let ccache reuse objects across clones and build folders.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}

PACKAGES=(build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
  iproute2 util-linux fonts-dejavu-core python3 help2man)
# What `package` and the check of the installed package need besides.
PACKAGE_TOOLS=(dpkg-dev file desktop-file-utils appstream bash-completion man-db zsh)

say() { printf '%s\n' "tarnwick: $*" >&2; }

install_missing() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
      sudo=(sudo)
    else
      say "these packages are missing: ${missing[*]}"
      say "install them as root (apt-get install ${missing[*]}) or run this script with sudo rights"
      exit 1
    fi
  fi
  say "installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# Configures through a preset of CMakePresets.json (scripts/configure.sh
# also re-creates a folder set up earlier with another generator).
configure_and_build() {  # preset
  "$ROOT/scripts/configure.sh" "$1"
  cmake --build --preset "$1" -j "$JOBS"
}

cmd_test() {
  install_missing "${PACKAGES[@]}"
  configure_and_build debug-asan
  # CI reads the counts from this JUnit file; an old one must not stand in
  # for a run that did not happen.
  rm -f build/debug-asan/ctest-junit.xml
  ctest --preset debug-asan -j "$JOBS" --output-junit "$ROOT/build/debug-asan/ctest-junit.xml"
}

cmd_build() {
  install_missing "${PACKAGES[@]}"
  configure_and_build release
}

# The release build, then CPack's DEB generator (dpkg-shlibdeps works out
# the dependencies). The package goes into build/package/.
cmd_package() {
  install_missing "${PACKAGES[@]}" "${PACKAGE_TOOLS[@]}"
  configure_and_build release
  rm -f build/package/tarnwick_*.deb
  (cd build/release && cpack -G DEB)
  ls build/package/tarnwick_*.deb
}

# run, bench and fuzz live in scripts/ to keep this file small.
cmd_script() {
  local script=$1
  shift
  install_missing "${PACKAGES[@]}"
  exec "$ROOT/scripts/$script" "$@"
}

case "${1:-}" in
  test) shift; cmd_test "$@" ;;
  build) shift; cmd_build "$@" ;;
  package) shift; cmd_package "$@" ;;
  run) shift; cmd_script run.sh "$@" ;;
  bench) shift; cmd_script bench.sh "$@" ;;
  fuzz) shift; cmd_script fuzz.sh "$@" ;;
  screenshot)
    shift
    install_missing xvfb xauth x11-utils imagemagick libxtst6 python3 fonts-nanum
    cmd_script screenshot.sh "$@"
    ;;
  *)
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
    [ -z "${1:-}" ] || { say "unknown command: $1"; exit 2; }
    ;;
esac
