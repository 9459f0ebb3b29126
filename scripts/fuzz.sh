#!/usr/bin/env bash
# Fuzzes the datagram handling with libFuzzer for SECONDS (default 60).
#   scripts/fuzz.sh [SECONDS]     (run from the project root; ./tarnwick.sh fuzz)
# FUZZ_SEED=N fixes libFuzzer's random seed, so a run can be repeated.
# Builds build/fuzz (preset fuzz: clang, TARNWICK_FUZZ=ON), fuzzes a copy of
# fuzz/corpus/ (the committed seeds stay as they are) and exits non-zero on
# a crash, naming the file that holds the crashing input. A crash found
# belongs in fuzz/corpus/ as a regression case once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_TO_RUN=${1:-60}
SEED=${FUZZ_SEED:-0}
JOBS=${JOBS:-2}
BUILD=$ROOT/build/fuzz
case "$SECONDS_TO_RUN" in
  ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number, not '$SECONDS_TO_RUN'" >&2; exit 2 ;;
esac
case "$SEED" in
  ''|*[!0-9]*) echo "fuzz: FUZZ_SEED must be a whole number, not '$SEED'" >&2; exit 2 ;;
esac

"$ROOT/scripts/configure.sh" fuzz "$BUILD"
cmake --build "$BUILD" -j "$JOBS" --target tarnwick_datagram_fuzzer

WORK=$BUILD/fuzz-run
rm -rf "$WORK"
mkdir -p "$WORK/corpus" "$WORK/artifacts"
cp "$ROOT"/fuzz/corpus/* "$WORK/corpus/"

echo "fuzz: running for ${SECONDS_TO_RUN}s on a copy of fuzz/corpus ($(ls "$WORK/corpus" | wc -l) files)${FUZZ_SEED:+, seed $SEED}"
status=0
(cd "$WORK" && "$BUILD/fuzz/tarnwick_datagram_fuzzer" -max_total_time="$SECONDS_TO_RUN" -seed="$SEED" \
  -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$WORK/artifacts/" corpus) >"$WORK/fuzz.log" 2>&1 || status=$?
tail -n 25 "$WORK/fuzz.log"

crashes=$(find "$WORK/artifacts" -type f | sort)
if [ "$status" -ne 0 ] || [ -n "$crashes" ]; then
  echo "fuzz: FAILED (exit $status); full log: $WORK/fuzz.log" >&2
  grep -m1 'broken rule' "$WORK/fuzz.log" | sed 's/^/fuzz: /' >&2 || true
  for f in $crashes; do
    echo "fuzz: crashing input: $f  (replay: $BUILD/fuzz/tarnwick_datagram_fuzzer $f)" >&2
    # A clean clone's build folder goes away with it: print the input too.
    echo "fuzz: the same input as base64: $(base64 -w0 "$f")" >&2
  done
  exit 1
fi
echo "fuzz: no crash in ${SECONDS_TO_RUN}s; new inputs found are in $WORK/corpus"
