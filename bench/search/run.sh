#!/usr/bin/env bash
# Search benchmark: "meet" typed key by key into the search panel (Ctrl+F) of the real main
# window under Xvfb, each key to its results complete on screen, over planners of 50,000 and
# 200,000 events written by the start-up benchmark's seeder (a returning user's planner, a
# seventh of its one-off events with "meeting notes"), alternated round by round with the floor
# (a window that shows a list of the same length from a fixed array on every key); then the
# search engine alone for each key, beside reading the same hits by id. Every run is a fresh
# process. Prints the median over the rounds of each figure and the median of the per-round
# ratios against the floor. In a smoke run (TANDRY_BENCH_SMOKE=1) every step runs once over a
# planner of 1,000 events.
# Usage: bench/search/run.sh [build dir] [--rounds N] [--no-build]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build"
ROUNDS=5
BUILD_FIRST=1
while (($#)); do
  case "$1" in
    --rounds) ROUNDS="$2"; shift 2 ;;
    --no-build) BUILD_FIRST=0; shift ;;
    *) BUILD="$(cd "$1" && pwd)"; shift ;;
  esac
done
if ((BUILD_FIRST)); then
  cmake --build "$BUILD" --target bench_search_typing bench_startup_seed >/dev/null
fi
PROGRAM="$BUILD/bench/search/bench_search_typing"

# shellcheck source=../common/own-display.sh
source "$ROOT/bench/common/own-display.sh"

SIZES=(50000 200000)
if [[ "${TANDRY_BENCH_SMOKE:-}" == 1 ]]; then
  SIZES=(1000)
  ROUNDS=1
fi
for events in "${SIZES[@]}"; do
  HOME="$WORK/seed-home" XDG_DATA_HOME="$WORK/seed-home/data" \
    XDG_CONFIG_HOME="$WORK/seed-home/config" \
    "$BUILD/bench/startup/bench_startup_seed" "$WORK/$events.db" "$events" >/dev/null 2>&1
done

: >"$WORK/results"
for round in $(seq "$ROUNDS"); do
  for events in "${SIZES[@]}"; do
    "$PROGRAM" type "$WORK/$events.db" 2>/dev/null | sed "s/^/ours $events /" >>"$WORK/results"
    "$PROGRAM" floor 2>/dev/null | sed "s/^/floor $events /" >>"$WORK/results"
  done
  echo "round $round of $ROUNDS done" >&2
done
for events in "${SIZES[@]}"; do
  "$PROGRAM" engine "$WORK/$events.db" 2>/dev/null | sed "s/^/engine $events /" \
    >>"$WORK/results"
done

echo "search panel, typing \"meet\", $ROUNDS rounds, medians (ms)"
python3 - "$WORK/results" <<'PY'
import statistics, sys
from collections import defaultdict
values = defaultdict(list)
for line in open(sys.argv[1]):
    who, events, name, value = line.split()
    values[(who, int(events), name)].append(float(value))
print(f"{'':28} {'events':>7} {'ours':>9} {'floor':>9} {'ratio':>7}")
sizes = sorted({k[1] for k in values})
for events in sizes:
    names = sorted({k[2] for k in values if k[0] == "ours" and k[1] == events},
                   key=lambda n: (len(n.split("-")[1]), n))
    for name in names:
        ours, floor = values[("ours", events, name)], values[("floor", events, name)]
        ratios = [a / b for a, b in zip(ours, floor) if b]
        ratio = f"{statistics.median(ratios):>7.2f}" if ratios else ""
        print(f"{name:28} {events:>7} {statistics.median(ours):>9.2f} "
              f"{statistics.median(floor) if floor else float('nan'):>9.2f} {ratio}")
print()
print(f"{'search engine alone':28} {'events':>7} {'ours':>9} {'by id':>9} {'ratio':>7}")
for events in sizes:
    for key in ("me", "mee", "meet"):
        get = lambda suffix: values.get(("engine", events, f"engine-{key}-{suffix}"), [float("nan")])[0]
        print(f"{'  ' + key:28} {events:>7} {get('ms'):>9.2f} {get('floor-ms'):>9.2f} "
              f"{get('ratio'):>7.2f}")
PY
