#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Usage: tools/test.sh [build-dir]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
"$ROOT/tools/setup.sh" "$BUILD"
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)"
