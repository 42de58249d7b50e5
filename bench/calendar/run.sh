#!/usr/bin/env bash
# Calendar page benchmark: the page's first visit (Ctrl+2 from Home, to the page complete on
# screen), a switch to a month not yet shown (software renderer; to the month complete on
# screen, with the CPU time of every thread of the process to then) and the frame intervals of a
# week-view scroll (OpenGL), in the real main window over planners grown to 1,000, 10,000,
# 50,000 and 200,000 events (20,000 for the scroll), under Xvfb. Every run is a fresh process
# that keeps its build's drawing caches from run to run, as a returning user's are kept (an
# untimed first round fills them); with --against, the rounds alternate between the two builds.
# Prints the median over the rounds of each figure and, with two builds, the median of the
# per-round ratios. The first visit's floor is a plain window showing a page built ahead with
# the planner's page entrance, and the figure beside it the median of the per-round ratios
# planner / floor. The scroll's floor is a window of the same size scrolling a plain grid:
# frames are paced to 60 Hz, so its intervals spread around 16.7 ms too. In a smoke run
# (TANDRY_BENCH_SMOKE=1) every step runs once over the smallest planner.
# Usage: bench/calendar/run.sh [build dir] [--against other-build-dir] [--rounds N] [--no-build]
#                              [--only first-visit|month|week]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build"
AGAINST=""
ROUNDS=5
BUILD_FIRST=1
ONLY=""
while (($#)); do
  case "$1" in
    --against) AGAINST="$(cd "$2" && pwd)"; shift 2 ;;
    --rounds) ROUNDS="$2"; shift 2 ;;
    --no-build) BUILD_FIRST=0; shift ;;
    --only) ONLY="$2"; shift 2 ;;
    *) BUILD="$(cd "$1" && pwd)"; shift ;;
  esac
done
BUILDS=("$BUILD")
[[ -n "$AGAINST" ]] && BUILDS+=("$AGAINST")
if ((BUILD_FIRST)); then
  for b in "${BUILDS[@]}"; do cmake --build "$b" --target bench_calendar_frames >/dev/null; done
fi

# shellcheck source=../common/own-display.sh
source "$ROOT/bench/common/own-display.sh"

# Written by the build compared against (the last one named), so a newer build opens them as a
# user's upgrade would, migrating them first.
SEEDER="${BUILDS[-1]}/bench/calendar/bench_calendar_frames"
SIZES=(1000 10000 50000 200000)
SCROLL_SIZE=20000
if [[ "${TANDRY_BENCH_SMOKE:-}" == 1 ]]; then
  SIZES=(1000)
  SCROLL_SIZE=1000
  ROUNDS=1
fi
# A step that fails says which and shows what the program said, instead of ending the run
# without a word.
failed() { # <what> <status> <log>
  echo "bench_calendar_frames $1 failed (exit $2):" >&2
  cat "$3" >&2
  exit "$2"
}
for events in "${SIZES[@]}" "$SCROLL_SIZE"; do
  if [[ ! -e "$WORK/$events.db" ]]; then
    "$SEEDER" seed "$WORK/$events.db" "$events" >"$WORK/log" 2>&1 ||
      failed "seed $events" "$?" "$WORK/log"
  fi
done

# The scroll's floor draws the pieces of the week view that the first build shows over the same
# planner, read once (untimed).
data_of() { # <measurement> <events>
  if [[ $1 == week-floor ]]; then echo "$WORK/$2.week.json"; else echo "$WORK/$2.db"; fi
}
if [[ -z "$ONLY" || "$ONLY" == week ]]; then
  TANDRY_BENCH_CACHE="$WORK/cache-0" "${BUILDS[0]}/bench/calendar/bench_calendar_frames" week-layout \
    "$WORK/$SCROLL_SIZE.db" "$WORK/$SCROLL_SIZE.week.json" >"$WORK/log" 2>&1 ||
    failed "week-layout over $SCROLL_SIZE events" "$?" "$WORK/log"
fi

# run <build index> <measurement> <events> [environment...]
run() {
  local index="$1" what="$2" events="$3"
  shift 3
  env TANDRY_BENCH_CACHE="$WORK/cache-$index" "$@" \
    "${BUILDS[$index]}/bench/calendar/bench_calendar_frames" "$what" "$(data_of "$what" "$events")" \
    >"$WORK/out" 2>"$WORK/log" || failed "$what over $events events" "$?" "$WORK/log"
  sed "s/^/$index $events /" "$WORK/out" >>"$RESULTS"
}

one_round() {
  for index in "${!BUILDS[@]}"; do
    for events in "${SIZES[@]}"; do
      if [[ -z "$ONLY" || "$ONLY" == first-visit ]]; then
        run "$index" first-visit "$events"
        # The floor draws no planner: the first build runs it (one compared against may predate
        # it).
        if [[ $index == 0 ]]; then run 0 first-visit-floor "$events"; fi
      fi
      [[ -z "$ONLY" || "$ONLY" == month ]] && run "$index" month "$events" QT_QUICK_BACKEND=software
    done
    [[ -z "$ONLY" || "$ONLY" == week ]] && run "$index" week "$SCROLL_SIZE"
    if [[ (-z "$ONLY" || "$ONLY" == week) && $index == 0 ]]; then run 0 week-floor "$SCROLL_SIZE"; fi
  done
}

# The untimed round that fills each build's caches.
RESULTS=/dev/null
[[ "${TANDRY_BENCH_SMOKE:-}" == 1 ]] || one_round
RESULTS="$WORK/results"
: >"$RESULTS"
for round in $(seq "$ROUNDS"); do
  one_round
  echo "round $round of $ROUNDS done" >&2
done
# The page entrance alone, once per size: drawn at each moment of it as if frames cost nothing,
# the earliest the visit can be complete under it.
if [[ -z "$ONLY" || "$ONLY" == first-visit ]]; then
  for events in "${SIZES[@]}"; do run 0 first-visit-entrance "$events"; done
  run 0 first-visit-entrance-floor "${SIZES[0]}"
fi

echo "calendar page, $ROUNDS rounds, medians over the rounds (ms)"
echo "builds: ${BUILDS[*]}"
python3 - "$WORK/results" "${#BUILDS[@]}" <<'PY'
import statistics, sys
from collections import defaultdict
values = defaultdict(list)
for line in open(sys.argv[1]):
    index, events, name, value = line.split()
    values[(name, int(events), int(index))].append(float(value))
builds = int(sys.argv[2])
rows = [
    ("first-visit", "Ctrl+2, first visit, page complete"),
    ("first-visit-first-frame", "  its first frame"),
    ("first-visit-full", "  with its stickers drawn"),
    ("first-visit-work", "  GUI thread work to complete"),
    ("first-visit-floor", "  floor: a page built ahead"),
    ("first-visit-entrance", "  the entrance alone: complete from"),
    ("first-visit-entrance-full", "    with its stickers"),
    ("first-visit-entrance-floor", "  the floor's entrance alone"),
    ("first-visit-entrance-floor-full", "    with its small parts"),
    ("month-switch-work-median", "month switch, work (software)"),
    ("month-switch-work-p90", "  p90"),
    ("month-switch-watch-work-median", "  with the next month read ahead"),
    ("month-switch-change-work-median", "  of it model calls and bindings"),
    ("month-switch-median", "  to the month complete, median"),
    ("week-scroll-interval-median", "week scroll, frame interval"),
    ("week-scroll-interval-p90", "  p90"),
    ("week-floor-interval-median", "  floor: a plain window, median"),
    ("week-floor-interval-p90", "  floor p90"),
]
header = f"{'':40} {'events':>7}" + "".join(f" {'build ' + str(b + 1):>10}" for b in range(builds))
if builds == 2:
    header += f" {'ratio':>7}"
print(header)
for name, label in rows:
    for events in sorted({k[1] for k in values if k[0] == name}):
        medians = [statistics.median(values[(name, events, b)]) if values[(name, events, b)]
                   else float("nan") for b in range(builds)]
        line = f"{label:40} {events:>7}" + "".join(f" {m:>10.1f}" for m in medians)
        # The rounds alternate the builds: each round's ratio compares runs made side by side.
        pairs = list(zip(values[(name, events, 0)], values[(name, events, 1)])) if builds == 2 else []
        ratios = [a / b for a, b in pairs if b]
        if ratios:
            line += f" {statistics.median(ratios):>7.2f}"
        print(line)
# The first visit against its floor, each round's visit beside the floor's of the same round.
for b in range(builds):
    for events in sorted({k[1] for k in values if k[0] == "first-visit" and k[2] == b}):
        pairs = zip(values[("first-visit", events, b)], values[("first-visit-floor", events, 0)])
        ratios = [a / f for a, f in pairs if a > 0 and f > 0]
        if ratios:
            label = f"Ctrl+2 / its floor, build {b + 1}"
            print(f"{label:40} {events:>7} {'x' + format(statistics.median(ratios), '.2f'):>10}")
# The scroll's intervals against the floor's of the same round, with the spread of the rounds.
for b in range(builds):
    for figure in ("median", "p90"):
        for events in sorted({k[1] for k in values if k[0] == f"week-scroll-interval-{figure}" and k[2] == b}):
            pairs = zip(values[(f"week-scroll-interval-{figure}", events, b)],
                        values[(f"week-floor-interval-{figure}", events, 0)])
            ratios = [a / f for a, f in pairs if a > 0 and f > 0]
            if ratios:
                label = f"week scroll {figure} / floor, build {b + 1}"
                spread = f"(x{min(ratios):.2f}-x{max(ratios):.2f})"
                print(f"{label:40} {events:>7} {'x' + format(statistics.median(ratios), '.2f'):>10} {spread}")
PY
