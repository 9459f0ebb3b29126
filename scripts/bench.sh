#!/usr/bin/env bash
# Builds the benchmarks (preset perf: Release, no sanitizer) in build/perf
# and runs them:
#   1 table ingest    2 network ingest    3 window ingest    4 memory
#   5 memory under a flood of made-up MACs (FLOOD_COUNTS, default
#     100000,1000000,5000000: about ten minutes at 40,000/s)
#   6 a survey's share of recording the panels seen into a site file
# Each prints the project's figure beside a baseline from the same run and
# the ratio. Nothing is asserted. Run from the project root (./tarnwick.sh bench).
# Only loopback is used: the senders send to 127.0.0.1 and nowhere else.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-2}
BUILD=$ROOT/build/perf
BENCHES=(table_ingest network_ingest window_ingest window_memory flood_memory survey_record)

"$ROOT/scripts/configure.sh" perf "$BUILD"
targets=()
for b in "${BENCHES[@]}"; do
  [ -f "$ROOT/bench/$b.cpp" ] && targets+=("$b")
done
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
n=0
for b in "${BENCHES[@]}"; do
  n=$((n + 1))
  echo
  echo "=== $n. $b ($(nproc) cores) ==="
  if [ ! -x "$BUILD/bench/$b" ]; then
    echo "(not built: bench/$b.cpp is missing)"
    continue
  fi
  case "$b" in
    # Google Benchmark: its own table, then the summary beside the literal list.
    table_ingest | survey_record) "$BUILD/bench/$b" --benchmark_min_time=0.2 2>/dev/null ;;
    flood_memory) "$BUILD/bench/$b" --counts "${FLOOD_COUNTS:-100000,1000000,5000000}" 2> >(grep -v propagateSizeHints >&2) ;;
    *) "$BUILD/bench/$b" 2> >(grep -v propagateSizeHints >&2) ;;
  esac
done
