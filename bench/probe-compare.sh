#!/usr/bin/env bash
# Times what the start-up, first-visit and memory benchmarks time, with the outside screen probes
# (startprobe and actprobe, built from their C sources: see their README), so the two can be
# held side by side: the start to Home complete and with its stickers drawn against the bare
# floor window, Ctrl+2 and Ctrl+3 from Home to the page complete, and the resident memory after
# every page was shown; with --only month, month switches that actprobe asks for by key and
# watches while the calendar benchmark watches them too (bench_calendar_frames month-outside),
# each instrument's time to the month complete and the process's CPU time over the same watch
# side by side. Everything runs under one Xvfb and one D-Bus session; the planner and the
# floor each keep their caches from start to start (untimed starts fill them first), and every
# first visit is a start of its own. Prints medians over the rounds and, for the start, the
# median of the per-round ratios planner / floor.
# Usage: bench/probe-compare.sh <folder of the built probes> [build dir] [--events N]...
#                               [--rounds N] [--seed startup|pages]
#                               [--only start|visits|same|same-visits|month]
#   --events   the planner sizes (default 1000, 10000, 50000 and 200000 events)
#   --only     the starts alone, the first visits and the memory alone, the same starts
#              watched by the probe and by the start-up benchmark's timer at once, the same
#              first visits (Ctrl+2, Ctrl+3) sent and watched by the probe and watched by the
#              visit benchmark's own screen watcher at once (these two show how far the
#              instruments agree without the spread from one start or visit to the next), or
#              the month switches alone (--rounds N: N runs of 10 switches each)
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
VISITOR="$BUILD/bench/tasks/bench_tasks_page"
for program in "$PROBES/startprobe" "$PROBES/actprobe" "$PLANNER" "$FLOOR" "$VISITOR"; do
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

# Ten switches a month back that the probe asks for by key and watches, each for as long as
# the benchmark watches one; the benchmark counts the process's CPU time over each of them
# without reading the screen (two readers of one X server slow each other). Then the
# benchmark's own run of the same switches on the same data, with its own reading of the screen.
month_switches() { # <events>
  local database="$WORK/month-$1.db" pid steps=() window=() screen=()
  [[ -n "${WINDOW_CORES:-}" ]] && window=(taskset -c "$WINDOW_CORES")
  [[ -n "${SCREEN_CORE:-}" ]] && screen=(taskset -c "$SCREEN_CORE")
  [[ -e "$database" ]] || "$BUILD/bench/calendar/bench_calendar_frames" seed "$database" "$1" \
    >/dev/null 2>&1
  for i in $(seq 10); do steps+=("m:switch$i:300:key:Left" sleep:200); done
  QT_QUICK_BACKEND=software TANDRY_BENCH_CACHE="$WORK/cache-month" "${window[@]}" \
    "$BUILD/bench/calendar/bench_calendar_frames" month-outside "$database" 10 >"$WORK/bench-out" \
    2>/dev/null &
  pid=$!
  for _ in $(seq 600); do grep -q '^ready' "$WORK/bench-out" && break; sleep 0.1; done
  "${screen[@]}" "$PROBES/actprobe" "$pid" "${steps[@]}" | sed "s/^/$1 probe /" >>"$WORK/month"
  wait "$pid" || true
  grep '^switch' "$WORK/bench-out" | sed "s/^/$1 bench /" >>"$WORK/month"
  QT_QUICK_BACKEND=software TANDRY_BENCH_CACHE="$WORK/cache-month" "${window[@]}" \
    "$BUILD/bench/calendar/bench_calendar_frames" month "$database" 10 2>/dev/null |
    awk -v n="$1" '{print n, "own", "run", $1 "=" $2}' >>"$WORK/month"
}

# With three cores or more to run on, the benchmark's window takes all but the last two, the X
# server the one before the last and the probe the last: a probe that shares a core with the
# X server sees each frame some 20 ms late, its reads and the window's drawing waiting there.
month_cores() {
  local cores
  read -ra cores <<<"$(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))')"
  if ((${#cores[@]} >= 3)); then
    WINDOW_CORES="$(IFS=,; echo "${cores[*]:0:${#cores[@]}-2}")"
    SCREEN_CORE="${cores[-1]}"
    taskset -pc "${cores[-2]}" "$XVFB_PID" >/dev/null
  fi
}

if [[ "$ONLY" == month ]]; then
  month_cores
  : >"$WORK/month"
  for events in "${SIZES[@]}"; do
    for _ in $(seq "$ROUNDS"); do month_switches "$events"; done
    echo "$events events done" >&2
  done
  python3 - "$WORK/month" "${SIZES[@]}" <<'PY'
import statistics, sys
from collections import defaultdict
rows = defaultdict(list)
own = defaultdict(list)
for line in open(sys.argv[1]):
    events, instrument, _label, *fields = line.split()
    values = {k: float(v) for k, v in (f.split("=") for f in fields if "=" in f)}
    if instrument == "own":
        for k, v in values.items():
            own[(int(events), k)].append(v)
    else:
        rows[(int(events), instrument)].append(values)
def median(values):
    return statistics.median(values) if values else float("nan")
print("month switches, software renderer (ms)")
print(f"{'events':>7} {'switches':>9} {'probe CPU':>10} {'bench CPU':>10} {'ratio':>7}"
      f" {'probe complete':>15} {'bench complete':>15} {'ratio':>7} {'bench work':>11}")
for n in (int(s) for s in sys.argv[2:]):
    pairs = list(zip(rows[(n, "probe")], rows[(n, "bench")]))
    if not pairs:
        continue
    # On the same switches. The probe's CPU time comes in 10 ms ticks: means over every switch.
    probe_cpu = statistics.mean(p["cpu_ms"] for p, _ in pairs)
    bench_cpu = statistics.mean(b["watch_work_ms"] for _, b in pairs)
    # The probe's switches against the benchmark's own run in the same rounds.
    probe_complete = median([p["content_ms"] for p, _ in pairs])
    bench_complete = median(own[(n, "month-switch-median")])
    print(f"{n:>7} {len(pairs):>9} {probe_cpu:>10.1f} {bench_cpu:>10.1f}"
          f" {probe_cpu / bench_cpu:>6.2f}x {probe_complete:>15.1f} {bench_complete:>15.1f}"
          f" {probe_complete / bench_complete:>6.2f}x"
          f" {median(own[(n, 'month-switch-work-median')]):>11.1f}")
PY
  exit 0
fi

# One first visit: the visit benchmark starts the planner, lets it settle (its pages built
# ahead) and watches the screen; actprobe then sends the key and watches too.
same_visit() { # <events> <label> <key> <database>
  local pid probe out="$WORK/visit-out"
  env TANDRY_BENCH_CACHE="$WORK/cache-visitor" "$VISITOR" visit-by-key "$4" 2000 \
    >"$out" 2>"$WORK/visit-log" &
  pid=$!
  for _ in $(seq 1200); do grep -q '^ready' "$out" && break; sleep 0.05; done
  probe="$("$PROBES/actprobe" "$pid" "m:$2:2000:key:$3" || true)"
  wait "$pid" || { cat "$WORK/visit-log" >&2; return 0; }
  echo "$1 $2 probe ${probe#* }" >>"$RESULTS"
  echo "$1 $2 bench $(awk '$1 == "visit" {printf "content_ms=%s ", $2}
    $1 == "visit-first-frame" {printf "first_ms=%s", $2}' "$out")" >>"$RESULTS"
}

same_visits() { # <events> <database>
  same_visit "$1" calendar ctrl+2 "$2"
  same_visit "$1" tasks ctrl+3 "$2"
}

for events in "${SIZES[@]}"; do
  database="$WORK/$events.db"
  seed "$database" "$events"
  # The untimed starts fill the caches for the visits too.
  RESULTS=/dev/null
  if [[ "$ONLY" != same-visits ]]; then
    for _ in 1 2 3; do
      start_probe warm "$FLOOR" ""
      start_probe warm "$PLANNER" "$database"
    done
  fi
  RESULTS="$WORK/start-$events"
  : >"$RESULTS"
  if [[ "$ONLY" == same-visits ]]; then
    : # no starts are timed
  elif [[ "$ONLY" == same ]]; then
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
  if [[ "$ONLY" == same-visits ]]; then
    # An untimed pair first fills the visit benchmark's caches.
    RESULTS=/dev/null
    same_visits "$events" "$database"
    RESULTS="$WORK/same-visits"
    for _ in $(seq "$ROUNDS"); do same_visits "$events" "$database"; done
  elif [[ "$ONLY" != start && "$ONLY" != same ]]; then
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
import os
if os.path.exists(f"{work}/same-visits"):
    visits = defaultdict(list)
    for line in open(f"{work}/same-visits"):
        events, what, instrument, *rest = line.split()
        visits[(int(events), what, instrument)].append(fields(rest))
    print(f"{'events':>7} {'visit':>9} {'probe ms':>9} {'bench ms':>9} {'probe / bench, same visits':>28}")
    for n in sizes:
        for what in ("calendar", "tasks"):
            pairs = [(p["content_ms"], b["content_ms"]) for p, b in
                     zip(visits[(n, what, "probe")], visits[(n, what, "bench")])
                     if p.get("content_ms", -1) > 0 and b.get("content_ms", -1) > 0]
            if not pairs:
                continue
            r = [p / b for p, b in pairs]
            print(f"{n:>7} {what:>9} {statistics.median([p for p, _ in pairs]):>9.0f}"
                  f" {statistics.median([b for _, b in pairs]):>9.0f}"
                  f"   x{statistics.median(r):.3f} (x{min(r):.3f}-x{max(r):.3f}, {len(r)} visits)")
    sys.exit(0)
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
            r = sorted(p[key] / f["content_ms"] for p, f in
                       zip(rows[("planner", instrument)], rows[("floor", instrument)])
                       if p[key] > 0 and f["content_ms"] > 0)
            if not r:
                return "nan"
            return f"x{statistics.median(r):.2f} (x{r[0]:.2f}-x{r[-1]:.2f})"
        def ms(label, what):
            values = [r[what] for r in rows[(label, "timer")] if r[what] > 0]
            return f"{statistics.median(values):.0f}" if values else "nan"
        if agree:
            print(f"{n:>7} same starts, {name}: probe / timer x{statistics.median(agree):.3f}"
                  f" (x{min(agree):.3f}-x{max(agree):.3f}); against the floor: probe"
                  f" {floor_ratio('probe')}, timer {floor_ratio('timer')};"
                  f" timer {ms('planner', key)} ms, floor {ms('floor', 'content_ms')} ms")
PY
