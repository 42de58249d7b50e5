#!/usr/bin/env bash
# Start-up benchmark: the planner against a bare Qt Quick Controls window (toolbar and a 50-row
# list), both started under Xvfb with a fresh profile each time, alternating. Prints the time
# from exec to the first mapped window and the resident memory 5 s later (min / median / max),
# and the planner's ratios to the floor.
# Usage: bench/startup/run.sh [build dir] [--events N] [--runs N] [--no-build]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build"
EVENTS=0
RUNS=7
BUILD_FIRST=1
while (($#)); do
  case "$1" in
    --events) EVENTS="$2"; shift 2 ;;
    --runs) RUNS="$2"; shift 2 ;;
    --no-build) BUILD_FIRST=0; shift ;;
    *) BUILD="$(cd "$1" && pwd)"; shift ;;
  esac
done
((BUILD_FIRST)) && cmake --build "$BUILD" --target TandryPlanner bench_startup_floor bench_map_timer bench_startup_seed >/dev/null

WORK="$(mktemp -d)"
XVFB_PID=""
cleanup() {
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A display of its own.
for n in $(seq 90 140); do
  [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]] && continue
  Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do [[ -e "/tmp/.X11-unix/X$n" ]] && break; sleep 0.1; done
  break
done

SEEDED=""
if ((EVENTS > 0)); then
  SEEDED="$WORK/seeded.db"
  "$BUILD/bench/startup/bench_startup_seed" "$SEEDED" "$EVENTS" >/dev/null
fi

# A fresh profile: its own HOME and XDG folders; the planner's database copied in when seeded.
fresh_profile() {
  local dir
  dir="$(mktemp -d "$WORK/profile.XXXX")"
  mkdir -p "$dir/config" "$dir/data" "$dir/cache" "$dir/runtime"
  chmod 700 "$dir/runtime"
  if [[ -n "$SEEDED" ]]; then
    mkdir -p "$dir/data/TandryPlanner/Tandry Planner"
    cp "$SEEDED" "$dir/data/TandryPlanner/Tandry Planner/tandry_planner.db"
  fi
  echo "$dir"
}

measure() { # <label> <program>
  local dir out
  dir="$(fresh_profile)"
  out="$(HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" \
    XDG_CACHE_HOME="$dir/cache" XDG_RUNTIME_DIR="$dir/runtime" \
    "$BUILD/bench/startup/bench_map_timer" 5 "$2")"
  echo "$1 $out" >>"$WORK/results"
  rm -rf "$dir"
}

# One untimed start of each warms the file cache.
measure warm "$BUILD/bench/startup/bench_startup_floor"
measure warm "$BUILD/TandryPlanner"
: >"$WORK/results"
for i in $(seq "$RUNS"); do
  measure floor "$BUILD/bench/startup/bench_startup_floor"
  measure planner "$BUILD/TandryPlanner"
done

echo "start-up, $RUNS runs each$( ((EVENTS > 0)) && echo ", database of $EVENTS events")"
python3 - "$WORK/results" <<'PY'
import statistics, sys
data = {}
for line in open(sys.argv[1]):
    label, *fields = line.split()
    values = dict(field.split("=") for field in fields)
    data.setdefault(label, []).append((float(values["map_ms"]), int(values["rss_kib"]) / 1024))
def row(label, index, unit):
    values = sorted(v[index] for v in data[label])
    return values, f"{label:8} {unit:4} min {values[0]:7.1f}  median {statistics.median(values):7.1f}  max {values[-1]:7.1f}"
for index, unit in ((0, "ms"), (1, "MiB")):
    name = "exec to map" if index == 0 else "RSS 5 s after map"
    print(name)
    floor, text = row("floor", index, unit); print("  " + text)
    planner, text = row("planner", index, unit); print("  " + text)
    print(f"  ratio of medians  x{statistics.median(planner) / statistics.median(floor):.2f}")
PY
