#!/usr/bin/env bash
# Builds a libFuzzer target with clang (AddressSanitizer, UndefinedBehaviorSanitizer) and runs it.
# Usage: tools/fuzz.sh ics|pdf [seconds (default 3600)] [build-dir (default build-fuzz)]
#                              [crash-folder (default tests/fuzz/<target>-crashes)]
# Needs clang and libclang-rt-dev (Debian). Crash inputs land in the crash folder; in the default
# one, tests/fuzz/<target>-crashes/, the regular tests replay them: keep each one there as a
# regression fixture. A run from the test suite names a folder in its build folder instead, so it
# never writes into the source tree.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TARGET="${1:?usage: tools/fuzz.sh ics|pdf [seconds] [build-dir] [crash-folder]}"
SECONDS_TO_RUN="${2:-3600}"
BUILD="${3:-$ROOT/build-fuzz}"

case "$TARGET" in
  ics) OPTION=TANDRY_FUZZ_ICS; FUZZER=fuzz_ics_parser; SEEDS="$ROOT/tests/integrations/feeds" ;;
  pdf) OPTION=TANDRY_FUZZ_PDF; FUZZER=fuzz_pdf_reader; SEEDS="$ROOT/tests/integrations/printouts" ;;
  *) echo "unknown fuzz target: $TARGET" >&2; exit 2 ;;
esac
FIXTURES="$ROOT/tests/fuzz/$TARGET-crashes"
CRASHES="${4:-$FIXTURES}"

LAUNCHER=()
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -D"$OPTION"=ON -DTANDRY_BUILD_BENCH=OFF "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" --target "$FUZZER"

CORPUS="$BUILD/corpus-$TARGET"
ARTIFACTS="$BUILD/artifacts-$TARGET/"
mkdir -p "$CORPUS" "$ARTIFACTS" "$CRASHES"
# The kept fixtures seed every run; libFuzzer writes only into the first folder, the corpus.
SEED_DIRS=("$SEEDS" "$CRASHES")
if [[ "$CRASHES" != "$FIXTURES" && -d "$FIXTURES" ]]; then SEED_DIRS+=("$FIXTURES"); fi
# Zone look-ups must not depend on the machine's zone.
export TZ=America/New_York ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
status=0
"$BUILD/tests/fuzz/$FUZZER" "$CORPUS" "${SEED_DIRS[@]}" \
  -max_total_time="$SECONDS_TO_RUN" -timeout=25 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$ARTIFACTS" -print_final_stats=1 || status=$?
for artifact in "$ARTIFACTS"*; do
  [[ -e "$artifact" ]] && cp "$artifact" "$CRASHES/" && echo "kept $(basename "$artifact")"
done
exit "$status"
