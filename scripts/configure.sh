#!/usr/bin/env bash
# Configures a build folder from one of the presets in CMakePresets.json:
#   scripts/configure.sh PRESET [BUILD_DIR]
# PRESET is debug-asan, release, perf or fuzz; BUILD_DIR defaults to the
# preset's own folder, build/PRESET. The presets use Ninja: a folder set up
# earlier with another generator cannot be reconfigured in place, so it is
# removed and made afresh. Run from anywhere; tarnwick.sh and the other
# scripts call it before they build.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 PRESET [BUILD_DIR]" >&2
  exit 2
fi
preset=$1
dir=${2:-$ROOT/build/$preset}
case "$dir" in /*) ;; *) dir=$PWD/$dir ;; esac

cache=$dir/CMakeCache.txt
if [ -f "$cache" ]; then
  generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
  home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
  if [ "$(cd "$home" 2>/dev/null && pwd -P)" != "$(cd "$ROOT" && pwd -P)" ]; then
    # Someone else's tree, or this one moved: not ours to delete.
    echo "configure: $dir was configured for $home, not $ROOT; remove it or choose another folder" >&2
    exit 1
  fi
  if [ "$generator" != Ninja ]; then
    echo "configure: $dir was configured with '$generator'; the presets use Ninja, so it is made afresh" >&2
    rm -rf "$dir"
  fi
fi
cd "$ROOT"
cmake --preset "$preset" -B "$dir" >/dev/null
