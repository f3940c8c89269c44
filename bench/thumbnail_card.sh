#!/usr/bin/env bash
# A file manager's thumbnail of the print card of bench/export_card.sh (A4 pages at 300 dpi, a
# 24-megapixel photo on each page), whole process: velmino-thumbnailer drawing the card's front at
# 256 pixels, next to two references in the same run: vipsthumbnail making a 256-pixel thumbnail of the
# card's largest photo alone, and decoding that photo at full size. The aim is under 300 ms.
#   bench/thumbnail_card.sh [RUNS]      (default 5 runs; the best run counts)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-5}"
"$root/scripts/ensure-packages.sh" python3 libvips-tools
source "$root/bench/bench_lib.sh"
bench_build velmino-bench-cli velmino-thumbnailer velmino-sample-card
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

"$build/tools/velmino-sample-card" --print "$work/card.vpf" >/dev/null 2>&1
python3 - "$work/card.vpf" "$work/photos" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    big = max((i for i in z.infolist() if i.filename.endswith(".jpg")), key=lambda i: i.file_size)
    z.extract(big, sys.argv[2])
PY
photo="$(ls "$work/photos"/*.jpg)"

thumb_ms=$(best_ms "$build/bin/velmino-thumbnailer" -s 256 "$work/card.vpf" "$work/thumb.png")
vips_ms=$(best_ms vipsthumbnail "$photo" --size 256 -o "$work/vips.png")
decode_ms=$(best_ms "$build/bench/velmino-bench-cli" decode "$photo")
report "card thumbnail, 256 px" "$thumb_ms" vipsthumbnail "$vips_ms"
awk -v t="$thumb_ms" -v d="$decode_ms" 'BEGIN {
  printf "%-44s %6d ms   ratio thumbnail / decode %.2f\n", "decoding the largest photo at full size", d, t / d
  printf "%-44s %6s\n", "aim: thumbnail under 300 ms", t < 300 ? "met" : "MISSED"
}'
