#!/usr/bin/env bash
# Times what the start-up, first-visit and memory benchmarks time, with the outside screen probes
# (startprobe and actprobe, built from their C sources: see their README), so the two can be
# held side by side: the start to Home complete and with its stickers drawn against the bare
# floor window, Ctrl+2 and Ctrl+3 from Home to the page complete, and the resident memory after
# every page was shown. Everything runs under one Xvfb and one D-Bus session; the planner and the
# floor each keep their caches from start to start (untimed starts fill them first), and every
# first visit is a start of its own. Prints medians over the rounds and, for the start, the
# median of the per-round ratios planner / floor.
# Usage: bench/probe-compare.sh <folder of the built probes> [build dir] [--events N]...
#                               [--rounds N] [--seed startup|pages] [--only start|visits|same]
#   --events   the planner sizes (default 1000, 10000, 50000 and 200000 events)
#   --only     the starts alone, the first visits and the memory alone, or the same starts
#              watched by the probe and by the start-up benchmark's timer at once, which shows
#              how far the two instruments agree without the spread from start to start
#   --seed     which benchmark's data set: the start-up benchmark's (default) or the page
#              benchmarks' grown planner, so each probe figure can meet the benchmark's on the
#              same data
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
  exec dbus-run-session -- "$0" "$@"
fi

PROBES="$(cd "$1" && pwd)"
shift
BUILD="$ROOT/build"
SIZES=()
ROUNDS=5
SEED=startup
ONLY=""
while (($#)); do
  case "$1" in
    --events) SIZES+=("$2"); shift 2 ;;
    --rounds) ROUNDS="$2"; shift 2 ;;
    --seed) SEED="$2"; shift 2 ;;
    --only) ONLY="$2"; shift 2 ;;
    *) BUILD="$(cd "$1" && pwd)"; shift ;;
  esac
done
((${#SIZES[@]})) || SIZES=(1000 10000 50000 200000)
PLANNER="$BUILD/TandryPlanner"
FLOOR="$BUILD/bench/startup/bench_startup_floor"
for program in "$PROBES/startprobe" "$PROBES/actprobe" "$PLANNER" "$FLOOR"; do
  [[ -x "$program" ]] || { echo "missing: $program" >&2; exit 1; }
done

# shellcheck source=common/own-display.sh
source "$ROOT/bench/common/own-display.sh"

seed() { # <database> <events>
  if [[ "$SEED" == pages ]]; then
    "$BUILD/bench/tasks/bench_tasks_page" seed "$1" "$2" >/dev/null 2>&1
  else
    "$BUILD/bench/startup/bench_startup_seed" "$1" "$2" >/dev/null 2>&1
  fi
}

# A profile of its own with a copy of the database and the program's kept caches.
profile() { # <program> <database>
  local dir
  dir="$(mktemp -d "$WORK/profile.XXXX")"
  mkdir -p "$dir/config" "$dir/runtime" "$WORK/cache-$(basename "$1")"
  chmod 700 "$dir/runtime"
  ln -s "$WORK/cache-$(basename "$1")" "$dir/cache"
  if [[ -n "$2" ]]; then
    mkdir -p "$dir/data/TandryPlanner/Tandry Planner"
    cp "$2" "$dir/data/TandryPlanner/Tandry Planner/tandry_planner.db"
  fi
  echo "$dir"
}

in_profile() { # <dir> <command...>
  local dir="$1"
  shift
  # env runs the program in its own process, so a background start's $! is the program.
  exec env HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" \
    XDG_CACHE_HOME="$dir/cache" XDG_RUNTIME_DIR="$dir/runtime" "$@"
}

start_probe() { # <label> <program> <database>
  local dir
  dir="$(profile "$2" "$3")"
  echo "$1 $( (in_profile "$dir" "$PROBES/startprobe" -r 5 -- "$2"))" >>"$RESULTS"
  rm -rf "$dir"
}

# One start watched by startprobe and by the start-up benchmark's timer at once.
both_probe() { # <label> <program> <database>
  local dir
  dir="$(profile "$2" "$3")"
  echo "$1 probe $( (in_profile "$dir" "$PROBES/startprobe" -r 6 -- sh -c \
    'exec "$0" --rss-after 5 "$1" >"$2"' "$BUILD/bench/startup/bench_map_timer" "$2" \
    "$dir/timer"))" >>"$RESULTS"
  echo "$1 timer $(cat "$dir/timer")" >>"$RESULTS"
  rm -rf "$dir"
}

# Starts the planner, lets Home settle, runs actprobe's steps on it, prints its lines.
in_running_planner() { # <database> <settle s> <steps...>
  local dir pid database="$1" settle="$2"
  shift 2
  dir="$(profile "$PLANNER" "$database")"
  (in_profile "$dir" "$PLANNER" >/dev/null 2>&1) &
  pid=$!
  sleep "$settle"
  "$PROBES/actprobe" "$pid" "$@" || true
  echo "rss_kib $(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
}

visits() { # <events> <database>
  in_running_planner "$2" 4 m:calendar:2000:key:ctrl+2 |
    awk -v n="$1" '/^calendar/ {for (i = 2; i <= NF; i++) print n, "calendar", $i}' >>"$RESULTS"
  in_running_planner "$2" 4 m:tasks:2000:key:ctrl+3 |
    awk -v n="$1" '/^tasks/ {for (i = 2; i <= NF; i++) print n, "tasks", $i}' >>"$RESULTS"
  # Every page in turn, then Home again, as the memory benchmark does.
  in_running_planner "$2" 2 key:ctrl+2 sleep:1500 key:ctrl+3 sleep:1500 key:ctrl+4 sleep:1500 \
    key:ctrl+5 sleep:1500 key:ctrl+6 sleep:1500 key:ctrl+7 sleep:1500 key:ctrl+1 sleep:4000 |
    awk -v n="$1" '/^rss_kib/ {print n, "memory", "rss_kib=" $2}' >>"$RESULTS"
}

for events in "${SIZES[@]}"; do
  database="$WORK/$events.db"
  seed "$database" "$events"
  # The untimed starts fill the caches for the visits too.
  RESULTS=/dev/null
  for _ in 1 2 3; do
    start_probe warm "$FLOOR" ""
    start_probe warm "$PLANNER" "$database"
  done
  RESULTS="$WORK/start-$events"
  : >"$RESULTS"
  if [[ "$ONLY" == same ]]; then
    RESULTS="$WORK/same-$events"
    for _ in $(seq "$ROUNDS"); do
      both_probe floor "$FLOOR" ""
      both_probe planner "$PLANNER" "$database"
    done
    RESULTS="$WORK/start-$events"
  elif [[ "$ONLY" != visits ]]; then
    for _ in $(seq "$ROUNDS"); do
      start_probe floor "$FLOOR" ""
      start_probe planner "$PLANNER" "$database"
    done
  fi
  RESULTS="$WORK/actions"
  touch "$RESULTS"
  if [[ "$ONLY" != start && "$ONLY" != same ]]; then
    for _ in $(seq "$ROUNDS"); do visits "$events" "$database"; done
  fi
  echo "$events events done" >&2
done

python3 - "$WORK" "${SIZES[@]}" <<'PY'
import statistics, sys
from collections import defaultdict
work, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
def fields(parts):
    return {k: float(v) for k, v in (p.split("=") for p in parts if "=" in p)}
actions = defaultdict(list)
for line in open(f"{work}/actions"):
    events, what, field = line.split()
    key, value = field.split("=")
    actions[(int(events), what, key)].append(float(value))
print(f"{'events':>7} {'start/floor':>12} {'stickers/floor':>15} {'start ms':>9} {'floor ms':>9}"
      f" {'Ctrl+2 ms':>10} {'Ctrl+3 ms':>10} {'RSS MiB':>8}")
for n in sizes:
    rows = defaultdict(list)
    for line in open(f"{work}/start-{n}"):
        label, *rest = line.split()
        rows[label].append(fields(rest))
    pairs = list(zip(rows["planner"], rows["floor"]))
    def ratio(key):
        r = [p[key] / f[key] for p, f in pairs if p[key] > 0 and f[key] > 0]
        return statistics.median(r) if r else float("nan")
    def median(values):
        return statistics.median(values) if values else float("nan")
    print(f"{n:>7} {ratio('content_ms'):>11.2f}x {ratio('full_ms'):>14.2f}x"
          f" {median([p['content_ms'] for p, _ in pairs]):>9.0f}"
          f" {median([f['content_ms'] for _, f in pairs]):>9.0f}"
          f" {median(actions[(n, 'calendar', 'content_ms')]):>10.0f}"
          f" {median(actions[(n, 'tasks', 'content_ms')]):>10.0f}"
          f" {median(actions[(n, 'memory', 'rss_kib')]) / 1024:>8.0f}")
import os
for n in sizes:
    path = f"{work}/same-{n}"
    if not os.path.exists(path):
        continue
    rows = defaultdict(list)
    for line in open(path):
        label, instrument, *rest = line.split()
        rows[(label, instrument)].append(fields(rest))
    for key, name in (("content_ms", "complete"), ("full_ms", "with stickers")):
        agree = [p[key] / t[key] for p, t in zip(rows[("planner", "probe")], rows[("planner", "timer")])
                 if p[key] > 0 and t[key] > 0]
        def floor_ratio(instrument):
            r = [p[key] / f["content_ms"] for p, f in
                 zip(rows[("planner", instrument)], rows[("floor", instrument)])
                 if p[key] > 0 and f["content_ms"] > 0]
            return statistics.median(r) if r else float("nan")
        if agree:
            print(f"{n:>7} same starts, {name}: probe / timer x{statistics.median(agree):.3f}"
                  f" (x{min(agree):.3f}-x{max(agree):.3f}); against the floor: probe"
                  f" x{floor_ratio('probe'):.2f}, timer x{floor_ratio('timer'):.2f}")
PY
