#!/usr/bin/env bash
# Prints HTML test pages to PDF the way users make them: with headless Chromium and with
# LibreOffice. For each page.html it writes page-chromium.pdf and page-libreoffice.pdf beside
# it. Run once after changing a page and commit the PDFs; the tests never run it.
# Usage: tools/print-pdf.sh file.html...
# Needs the Debian packages chromium and libreoffice-writer (not installed by setup.sh).
set -euo pipefail
(($#)) || { echo "usage: tools/print-pdf.sh file.html..." >&2; exit 2; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# Both programs keep a profile: give them a private one.
export HOME="$WORK/home"
mkdir -p "$HOME"

for html in "$@"; do
  dir="$(cd "$(dirname "$html")" && pwd)"
  stem="$(basename "$html" .html)"
  chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer \
    --print-to-pdf="$dir/$stem-chromium.pdf" "$dir/$stem.html" 2>/dev/null
  soffice --headless --infilter="HTML (StarWriter)" --convert-to pdf:writer_pdf_Export \
    --outdir "$WORK/out" "$dir/$stem.html" >/dev/null
  mv "$WORK/out/$stem.pdf" "$dir/$stem-libreoffice.pdf"
  echo "printed $stem"
done
