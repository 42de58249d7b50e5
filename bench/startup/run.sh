#!/usr/bin/env bash
# Start-up benchmark: the planner against a bare Qt Quick Controls window (toolbar and a 50-row
# list), started in turn under Xvfb and one D-Bus session, as on a desktop. Each start gets a
# profile of its own with a copy of the seeded database when there is one. A returning user
# keeps the caches of earlier starts (each program its own: Qt's and Mesa's compiled shaders,
# filled by untimed starts until one adds nothing); a first start, or --cold, begins with empty
# ones. Per start it measures the time from exec to the first mapped window, to the first page
# complete on screen (no later frame differs from the settled window in more than 2% of its
# pixels) and with its stickers drawn (0.4%), the resident memory 5 s after the map and, with
# --idle, the CPU used over 10 s without input from 15 s after the map.
# It prints min / median / max of each and the median of the per-round ratios planner / floor.
# Usage: bench/startup/run.sh [build dir] [--events N] [--runs N] [--idle] [--no-build]
#                             [--planner EXECUTABLE] [--against EXECUTABLE]
#   --events N  a returning user's database of N events (with tasks and reminders); without it a
#               first start on an empty profile.
#   --cold      a returning user's database, but empty caches at every start.
#   --planner   another build of the planner to time (say, an older one), against the same floor.
#   --against   a second planner (say, the build before a change), started in every round beside
#               the floor and the first: each gets its own ratios to the floor of its round, and
#               the first's times are also given as per-round ratios to the second's.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# One session bus for the whole run, as a desktop session has.
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
  exec dbus-run-session -- "$0" "$@"
fi

BUILD="$ROOT/build"
EVENTS=0
RUNS=7
IDLE=0
COLD=0
BUILD_FIRST=1
PLANNER=""
AGAINST=""
while (($#)); do
  case "$1" in
    --events) EVENTS="$2"; shift 2 ;;
    --runs) RUNS="$2"; shift 2 ;;
    --idle) IDLE=1; shift ;;
    --cold) COLD=1; shift ;;
    --no-build) BUILD_FIRST=0; shift ;;
    --planner) PLANNER="$(realpath "$2")"; shift 2 ;;
    --against) AGAINST="$(realpath "$2")"; shift 2 ;;
    *) BUILD="$(cd "$1" && pwd)"; shift ;;
  esac
done
PLANNER="${PLANNER:-$BUILD/TandryPlanner}"
# How long each start is watched after the map; the memory is read at its end.
WATCH=5
# A smoke run: one start of each over a small planner, watched briefly; the figures mean nothing.
if [[ "${TANDRY_BENCH_SMOKE:-}" == 1 ]]; then
  RUNS=1 COLD=1 WATCH=1 EVENTS=1000
fi
((BUILD_FIRST)) && cmake --build "$BUILD" --target TandryPlanner bench_startup_floor bench_map_timer bench_startup_seed >/dev/null

# shellcheck source=../common/own-display.sh
source "$ROOT/bench/common/own-display.sh"

SEEDED=""
if ((EVENTS > 0)); then
  SEEDED="$WORK/seeded.db"
  # Written by the timed planner's own build, so an older build (one knowing fewer migrations)
  # opens a database of its own schema.
  SEEDER="$(dirname "$PLANNER")/bench/startup/bench_startup_seed"
  [[ -x "$SEEDER" ]] || SEEDER="$BUILD/bench/startup/bench_startup_seed"
  "$SEEDER" "$SEEDED" "$EVENTS" >/dev/null 2>&1
else
  COLD=1
fi

# A fresh profile: its own HOME and XDG folders; the planner's database copied in when seeded;
# the program's kept caches unless cold.
fresh_profile() { # <label>
  local dir
  dir="$(mktemp -d "$WORK/profile.XXXX")"
  mkdir -p "$dir/config" "$dir/data" "$dir/runtime"
  chmod 700 "$dir/runtime"
  if ((COLD)); then
    mkdir -p "$dir/cache"
  else
    mkdir -p "$WORK/cache-$1"
    ln -s "$WORK/cache-$1" "$dir/cache"
  fi
  if [[ -n "$SEEDED" ]]; then
    mkdir -p "$dir/data/TandryPlanner/Tandry Planner"
    cp "$SEEDED" "$dir/data/TandryPlanner/Tandry Planner/tandry_planner.db"
  fi
  echo "$dir"
}

TIMER=("$BUILD/bench/startup/bench_map_timer" --rss-after "$WATCH")
((IDLE)) && TIMER+=(--cpu-from 15 --cpu-for 10)

measure() { # <label> <program>
  local dir out
  dir="$(fresh_profile "$(basename "$2")")"
  out="$(HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" \
    XDG_CACHE_HOME="$dir/cache" XDG_RUNTIME_DIR="$dir/runtime" "${TIMER[@]}" "$2")"
  echo "$1 $out" >>"$WORK/results"
  rm -rf "$dir"
}

# Untimed starts of each warm the file cache and, unless cold, the program's kept caches: Mesa
# keeps each compiled shader variant the first time it meets it, and a program's first few starts
# each meet some it has not kept yet (the planner's second to fourth starts did). A returning
# user's caches have stopped growing, so each program starts until one start adds nothing.
WARMED=""
warm() { # <program>
  local cache before after starts=0
  if ((COLD)); then
    measure warm "$1"
    return
  fi
  cache="$WORK/cache-$(basename "$1")"
  mkdir -p "$cache"
  for _ in $(seq 8); do
    before="$(find "$cache" -type f | wc -l)"
    measure warm "$1"
    starts=$((starts + 1))
    after="$(find "$cache" -type f | wc -l)"
    if ((after == before)); then
      break
    fi
  done
  WARMED+=" $(basename "$1") $starts"
}
warm "$BUILD/bench/startup/bench_startup_floor"
warm "$PLANNER"
# The second planner keeps caches of its own (its own folder name).
if [[ -n "$AGAINST" ]]; then
  mkdir -p "$WORK/against"
  ln -sf "$AGAINST" "$WORK/against/TandryPlanner-against"
  AGAINST="$WORK/against/TandryPlanner-against"
  warm "$AGAINST"
fi
: >"$WORK/results"
for i in $(seq "$RUNS"); do
  measure floor "$BUILD/bench/startup/bench_startup_floor"
  measure planner "$PLANNER"
  [[ -n "$AGAINST" ]] && measure against "$AGAINST"
done

echo "start-up, $RUNS rounds$( ((EVENTS > 0)) && echo ", returning user with $EVENTS events" || echo ", first start")$( ((COLD)) && echo ", empty caches" || echo ", kept caches (warm starts:$WARMED)")"
python3 - "$WORK/results" <<'PY'
import statistics, sys
rows = {"floor": [], "planner": [], "against": []}
for line in open(sys.argv[1]):
    label, *fields = line.split()
    rows[label].append({k: float(v) for k, v in (f.split("=") for f in fields)})
measures = [("map_ms", "exec to window mapped", "ms", 1),
            ("content_ms", "exec to first page complete (2%)", "ms", 1),
            ("full_ms", "  with its stickers drawn (0.4%)", "ms", 1),
            ("rss_kib", "RSS 5 s after the map", "MiB", 1 / 1024),
            ("cpu_pct", "CPU while idle (10 s from 15 s)", "%", 1)]
for key, name, unit, scale in measures:
    if key not in rows["planner"][0]:
        continue
    print(name)
    labels = ("floor", "planner", "against") if rows["against"] else ("floor", "planner")
    for label in labels:
        values = sorted(r[key] * scale for r in rows[label])
        print(f"  {label:8} {unit:3} min {values[0]:7.1f}  median {statistics.median(values):7.1f}"
              f"  max {values[-1]:7.1f}")
    pairs = [(p[key], f[key]) for p, f in zip(rows["planner"], rows["floor"])
             if p[key] >= 0 and f[key] > 0]
    def spread(name, pairs):
        ratios = sorted(p / f for p, f in pairs)
        print(f"  {name}: median x{statistics.median(ratios):.2f}"
              f"  (min x{ratios[0]:.2f}, max x{ratios[-1]:.2f}, {len(ratios)} rounds)")
    if key != "cpu_pct" and pairs:
        spread("ratio per round" if not rows["against"] else "planner / floor per round", pairs)
    if key != "cpu_pct" and rows["against"]:
        spread("against / floor per round", [(a[key], f[key]) for a, f in zip(rows["against"], rows["floor"]) if a[key] >= 0 and f[key] > 0])
        spread("planner / against per round", [(p[key], a[key]) for p, a in zip(rows["planner"], rows["against"]) if p[key] >= 0 and a[key] > 0])
PY
