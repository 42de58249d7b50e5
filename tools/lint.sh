#!/usr/bin/env bash
# Format and QML lint gate. Usage: tools/lint.sh [build-dir]
# Fails on any C++ file that clang-format would change, on any qmllint warning in the planner's
# QML that tools/lint/qmllint-allowed.txt does not let through, and on any QML or script line
# that JavaScript joins to the line before it (tools/lint/joined_lines.py), on any way to the main
# window's actions other than MainActions (tools/lint/window_route.py), and on any QML file past
# 700 lines (tools/lint/long_files.py).
# Fix formatting with: clang-format -i <file>
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
QMLLINT="${QMLLINT:-/usr/lib/qt6/bin/qmllint}"
cd "$ROOT"
status=0

# Tracked files and new files not yet committed, so a file is checked before its first commit.
list() { git ls-files --cached --others --exclude-standard -- "$@" | while read -r f; do [[ -f $f ]] && echo "$f"; done; }

mapfile -t cpp < <(list '*.cpp' '*.h')
if ((${#cpp[@]})); then
  if ! out=$(clang-format --dry-run -Werror "${cpp[@]}" 2>&1); then
    echo "== clang-format: these files need 'clang-format -i'"
    grep -E '^[^ ].*: (error|warning):' <<<"$out" | sed -E 's/: (error|warning): code should be clang-formatted.*//' | sort -u -t: -k1,1 | while IFS=: read -r file line _; do
      echo "$file:$line: not clang-formatted (first difference)"
    done
    status=1
  fi
fi

# qmllint resolves the module's own types through the built module folder.
if [[ -f "$BUILD/build.ninja" || -f "$BUILD/Makefile" ]]; then
  if ! out=$(cmake --build "$BUILD" --target TandryQml 2>&1); then
    echo "$out" | tail -n 40
    echo "== lint: building the QML module failed"
    exit 1
  fi
fi
if [[ ! -f "$BUILD/qmlmodules/TandryPlanner/qmldir" ]]; then
  echo "== lint: no QML module in $BUILD; configure and build first (tools/setup.sh $BUILD)"
  exit 1
fi
mapfile -t qml < <(list 'qml/*.qml' 'qml/*.js')
if ((${#qml[@]})); then
  # qmllint exits non-zero on allowed warnings too; the filter decides.
  "$QMLLINT" -I "$BUILD/qmlmodules" --json - "${qml[@]}" >"$BUILD/qmllint.json" 2>/dev/null
  if ! python3 "$ROOT/tools/lint/qmllint_filter.py" "$ROOT/tools/lint/qmllint-allowed.txt" "$ROOT" \
    <"$BUILD/qmllint.json" >"$BUILD/qmllint.txt"; then
    echo "== qmllint: warnings (the allowed ones are listed in tools/lint/qmllint-allowed.txt)"
    cat "$BUILD/qmllint.txt"
    status=1
  fi
fi

# qmllint reads `x = true` then `(y).open()` as one statement without a word.
if ((${#qml[@]})) && ! python3 "$ROOT/tools/lint/joined_lines.py" "${qml[@]}"; then
  echo "== lint: end the line before each of these with a semicolon, or start them otherwise"
  status=1
fi

if ((${#qml[@]})) && ! python3 "$ROOT/tools/lint/window_route.py" "${qml[@]}"; then
  echo "== lint: reach the main window's actions through MainActions"
  status=1
fi

if ((${#qml[@]})) && ! python3 "$ROOT/tools/lint/long_files.py" "${qml[@]}"; then
  echo "== lint: split these files by section into parts"
  status=1
fi

((status == 0)) && echo "lint: clean"
exit "$status"
