#!/usr/bin/env bash
# Renders the QML picture sheets (tests/pictures/sheets/*Sheet.qml) to PNG in light and dark
# mode under a virtual X display, into pictures/ at the repository root. The small-window sheets
# (Small*Sheet.qml) are drawn a second time at a scale of 2, as <Sheet>-2x-light.png and so on.
# Usage: tools/pictures/render.sh [SheetName...]   (BUILD_DIR picks the build folder; default build)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
OUT="$ROOT/pictures"

if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends xvfb xauth
fi

if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then
  LAUNCHER=()
  if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$ROOT" -B "$BUILD" -G Ninja "${LAUNCHER[@]}"
else
  # Picks up QML files and sheets added since the last configure.
  cmake "$BUILD" >/dev/null
fi
cmake --build "$BUILD" --target tandry_pictures

mkdir -p "$OUT"
export QT_QPA_PLATFORM=xcb
# The threaded render loop stalls animations in the borrowed sheet windows; render in step.
export QSG_RENDER_LOOP=basic
xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$BUILD/tests/pictures/tandry_pictures" --sheets "$ROOT/tests/pictures/sheets" --out "$OUT" "$@"
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$BUILD/tests/pictures/tandry_pictures" --sheets "$ROOT/tests/pictures/sheets" --out "$OUT" "$@"
echo "Pictures in $OUT"
