#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks format and QML lint, and runs
# every test. Usage: tools/test.sh [build-dir]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
"$ROOT/tools/setup.sh" "$BUILD" -DTANDRY_WERROR=ON
lint=0
"$ROOT/tools/lint.sh" "$BUILD" || lint=$?
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)"
exit "$lint"
