#!/usr/bin/env bash
# Regenerates the committed asset trees (fonts/, icons/, stickers/, images/, licenses/) from
# pinned npm packages. Needs npm, node, rsvg-convert (librsvg2-bin) and optipng.
# Downloads go to tools/assets-work/ (ignored by git); tarballs already there are reused.
# Usage: tools/assets/fetch-assets.sh
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
WORK="$ROOT/tools/assets-work"

for tool in npm node rsvg-convert optipng; do
  command -v "$tool" >/dev/null || { echo "fetch-assets: '$tool' is not installed" >&2; exit 1; }
done

mkdir -p "$WORK/tarballs"
rm -rf "$WORK/packages"
mkdir -p "$WORK/packages"

# "@scope/name@1.2.3" -> the file name npm pack writes: "scope-name-1.2.3.tgz".
tarball_name() {
  local ref="$1" name version
  name="${ref%@*}"
  version="${ref##*@}"
  name="${name#@}"
  echo "${name//\//-}-${version}.tgz"
}

mapfile -t PACKAGES < <(node "$HERE/build-assets.mjs" packages)

missing=()
for ref in "${PACKAGES[@]}"; do
  [[ -f "$WORK/tarballs/$(tarball_name "$ref")" ]] || missing+=("$ref")
done
if ((${#missing[@]})); then
  echo "Fetching ${#missing[@]} npm packages"
  (cd "$WORK/tarballs" && npm pack --silent "${missing[@]}" >/dev/null)
fi

for ref in "${PACKAGES[@]}"; do
  name="${ref%@*}"
  name="${name#@}"
  dir="$WORK/packages/${name//\//__}"
  mkdir -p "$dir"
  tar -xzf "$WORK/tarballs/$(tarball_name "$ref")" -C "$dir"
done

node "$HERE/build-assets.mjs" build "$WORK" "$ROOT"

# Lossless only: -nx keeps every PNG 8-bit RGBA (no palette or grey reduction).
echo "Optimising PNGs"
find "$ROOT/stickers" "$ROOT/images" -name '*.png' -print0 |
  xargs -0 -P "$(nproc)" -n 16 optipng -quiet -o2 -nx -strip all

du -sh "$ROOT/fonts" "$ROOT/icons" "$ROOT/stickers" "$ROOT/images" "$ROOT/licenses"
