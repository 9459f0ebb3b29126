#!/usr/bin/env bash
# Tarnwick's one entry point for people and CI.
#   ./tarnwick.sh test            install what is missing, sanitizer build, every test
#   ./tarnwick.sh build           install what is missing, release build of every program
#   ./tarnwick.sh run [--demo]    release build, then start the desktop program
#   ./tarnwick.sh bench           release build, then every benchmark
#   ./tarnwick.sh fuzz [SECONDS]  clang libFuzzer build, fuzz the datagram handling
#   ./tarnwick.sh screenshot      the demo under Xvfb, pictures into docs/
#   ./tarnwick.sh package         release build, Debian package into build/package/
#   ./tarnwick.sh windows         Windows build (MinGW-w64): build/windows/Tarnwick/, installer, zip
#   ./tarnwick.sh windows-test    the Windows build, then its tests and the installer under Wine
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${JOBS:-2}
# Let ccache reuse objects across clones and build folders.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}

PACKAGES=(build-essential cmake ninja-build pkg-config ccache clang clang-format libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
  iproute2 util-linux fonts-dejavu-core python3 help2man poppler-utils)
# What `package` and the check of the installed package need besides.
PACKAGE_TOOLS=(dpkg-dev file desktop-file-utils appstream bash-completion man-db zsh lintian)

# What the Windows build and its tests under Wine need besides.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 nsis zip xz-utils
  qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n cmake ninja-build ccache python3)
WINDOWS_TEST_TOOLS=(xvfb xauth xdotool imagemagick iproute2 util-linux unzip)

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
  # CI reads the counts from this JUnit file and from the GoogleTest XML of
  # the suites that run in one process; old ones must not stand in for a
  # run that did not happen.
  rm -rf build/debug-asan/ctest-junit.xml build/debug-asan/gtest-xml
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

# The Windows programs, cross-built: Qt for Windows from the cache
# (scripts/windows-qt.sh), then build/windows/Tarnwick/, the installer and
# the zip (scripts/windows-package.sh).
cmd_windows() {
  install_missing "${WINDOWS_PACKAGES[@]}"
  TARNWICK_WINDOWS_QT=$("$ROOT/scripts/windows-qt.sh")
  export TARNWICK_WINDOWS_QT
  configure_and_build windows
  "$ROOT/scripts/windows-package.sh" build/windows
}

# Every Windows suite under Wine (one process a suite), the Windows programs
# against the Linux simulator, and the installer. Where this user may make
# a network namespace, the tests run in one with only loopback: whatever
# Wine lists as network cards, nothing can leave the machine.
cmd_windows_test() {
  cmd_windows
  install_missing "${PACKAGES[@]}" "${WINDOWS_TEST_TOOLS[@]}"
  # The Linux simulator the Windows programs talk to.
  "$ROOT/scripts/configure.sh" release
  cmake --build --preset release --target tarnwick-sim -j "$JOBS"
  export TARNWICK_HOST_SIM=$ROOT/build/release/src/tarnwick-sim
  rm -f build/windows/ctest-junit.xml
  # One suite at a time (the preset's jobs): under Wine every suite, and the
  # programs it starts, share one registry, where the window keeps its
  # settings, and a loaded machine slows Wine's starts past what the
  # single-instance checks allow.
  local status run=(ctest --preset windows --output-junit "$ROOT/build/windows/ctest-junit.xml")
  # A Wine server started outside the namespace would make the sockets
  # there: end it, so the tests start their own inside.
  WINEPREFIX=$ROOT/build/windows/wine /usr/lib/wine/wineserver -k 2>/dev/null || true
  if unshare -n true 2>/dev/null; then
    run=(unshare -n bash -c 'ip link set lo up && exec "$@"' bash "${run[@]}")
  else
    say "no network namespace here (needs root): the Windows tests run on this machine's loopback"
  fi
  xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}" && status=0 || status=$?
  # Each skipped case under Wine, with its reason, from GoogleTest's output.
  awk '/^\[ RUN +\]/ { why = "" } / Skipped$/ { grab = 1; next }
       /^\[  SKIPPED \] .*\([0-9]+ ms\)$/ { sub(/ \([0-9]+ ms\)$/, ""); print "skipped under Wine: " $4 ": " why; grab = 0; next }
       grab && NF { why = why (why == "" ? "" : " ") $0 }' build/windows/Testing/Temporary/LastTest.log 2>/dev/null | sort -u >&2 || true
  "$ROOT/scripts/check-windows-installer.sh" build/windows || status=$?
  return "$status"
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
  windows) shift; cmd_windows "$@" ;;
  windows-test) shift; cmd_windows_test "$@" ;;
  run) shift; cmd_script run.sh "$@" ;;
  bench) shift; cmd_script bench.sh "$@" ;;
  fuzz) shift; cmd_script fuzz.sh "$@" ;;
  screenshot)
    shift
    install_missing xvfb xauth x11-utils imagemagick libxtst6 python3 fonts-nanum
    cmd_script screenshot.sh "$@"
    ;;
  *)
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
    [ -z "${1:-}" ] || { say "unknown command: $1"; exit 2; }
    ;;
esac
