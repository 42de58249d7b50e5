#!/usr/bin/env bash
# Installs the Debian packages the planner needs (only those missing), then configures and builds.
# Usage: tools/setup.sh [build-dir] [cmake options...]   (default: build)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  qt6-tools-dev qt6-l10n-tools libqt6sql6-sqlite libqt6svg6 libssl-dev libarchive-dev zlib1g-dev libsqlite3-dev
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-templates
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qt-labs-platform
  qml6-module-qt-labs-settings qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  clang-format python3
  libbenchmark-dev libx11-dev libxtst-dev xvfb xauth xdotool imagemagick fonts-dejavu-core fonts-noto-color-emoji
  libgl1-mesa-dri libical-dev mupdf-tools dbus-daemon
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Relative paths in the cache key let a fresh clone in another folder reuse the cache.
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
fi

# Optimised, without debug info: keeps a cold build on a small machine short.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "${LAUNCHER[@]}" "${@:2}"
cmake --build "$BUILD"
