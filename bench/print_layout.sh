#!/usr/bin/env bash
# Print layout, whole process: 8 copies of a 10 x 15 cm two-sheet photo card laid out on A4 at 300 dpi
# and saved as PDF (velmino-render --layout), next to the export of the same card's two sheets as JPEG
# in the same run; and the size of the PDF.
#   bench/print_layout.sh [RUNS]      (default 3 runs; the best run counts)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
source "$root/bench/bench_lib.sh"
bench_build velmino-render velmino-sample-card
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/tools/velmino-sample-card" --photo "$work/card.vpf" >/dev/null 2>&1
export_ms=$(best_ms "$build/tools/velmino-render" "$work/card.vpf" -o "$work/sheet.jpg")
layout_ms=$(best_ms "$build/tools/velmino-render" "$work/card.vpf" -o "$work/layout.pdf" --layout 210x297 --copies 8 --dpi 300)
pdf_bytes=$(stat -c %s "$work/layout.pdf")
pages=$(grep -a -c "/Type /Page$" "$work/layout.pdf" || true)
awk -v e="$export_ms" -v l="$layout_ms" -v b="$pdf_bytes" -v p="$pages" 'BEGIN {
  printf "export of the 2 sheets (JPEG, 300 dpi)          %6d ms\n", e
  printf "layout of 8 copies on A4 at 300 dpi, PDF       %6d ms\n", l
  printf "ratio layout / export                          %6.2f\n", l / e
  printf "PDF: %d paper pages, %.1f MB\n", p, b / 1048576
}'
