#!/usr/bin/env bash
# Installs what is missing, builds, and starts the planner. Usage: tools/run.sh [planner args]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/tools/setup.sh" "$ROOT/build"
exec "$ROOT/build/TandryPlanner" "$@"
