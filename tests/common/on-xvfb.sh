#!/usr/bin/env bash
# Runs a test program on an X display of its own (Xvfb picks a free one) with Mesa's OpenGL and
# Qt Quick's threaded render loop, the way the planner draws on a desktop.
# Usage: on-xvfb.sh <program> [arguments...]
set -euo pipefail

number="$(mktemp)"
# Xvfb picks a free display itself and writes its number to the descriptor given.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$number"' EXIT
for _ in $(seq 100); do
  [[ -s "$number" ]] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$number" ]] || { echo "Xvfb gave no display" >&2; exit 1; }

status=0
DISPLAY=":$(head -n1 "$number")" QT_QPA_PLATFORM=xcb QSG_RENDER_LOOP=threaded \
  QSG_RHI_BACKEND=opengl "$@" || status=$?
exit "$status"
