#!/usr/bin/env bash
# Export of a print card, whole process: a two-sheet card of A4 pages at 300 dpi, each page holding a
# 24-megapixel photo (framed, masked, shadowed, two filters) and two clip-art layers. Prints the time
# of velmino-render (every core) next to the time of merely decoding the card's photos at full size
# on one thread in the same run, the renderer's peak memory, and how the export scales with threads.
#   bench/export_card.sh [RUNS]      (default 3 runs; the best run counts)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
"$root/scripts/ensure-packages.sh" time python3
source "$root/bench/bench_lib.sh"
bench_build velmino-bench-cli velmino-render velmino-sample-card
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/tools/velmino-sample-card" --print "$work/card.vpf" >/dev/null 2>&1
# The photo is the largest picture packed in the card; a render decodes it once per page.
python3 - "$work/card.vpf" "$work/photos" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    big = max((i for i in z.infolist() if i.filename.endswith(".jpg")), key=lambda i: i.file_size)
    z.extract(big, sys.argv[2])
    print(big.filename)
PY
photo="$(ls "$work/photos"/*.jpg)"

decode=$(VELMINO_THREADS=1 best_ms "$build/bench/velmino-bench-cli" decode "$photo" "$photo")
export_ms=$(ours_ms "export of 2 sheets (JPEG)" "$build/tools/velmino-render" "$work/card.vpf" -o "$work/out.jpg")
png_ms=$(ours_ms "export of 2 sheets (PNG)" "$build/tools/velmino-render" "$work/card.vpf" -o "$work/out.png")
peak_kb=$(/usr/bin/time -f %M "$build/tools/velmino-render" "$work/card.vpf" -o "$work/out.jpg" 2>&1 >/dev/null | tail -1)
awk -v e="$export_ms" -v d="$decode" -v m="$peak_kb" 'BEGIN {
  printf "export of 2 sheets, A4 at 300 dpi     %6d ms\n", e
  printf "decoding the 2 photos at full size    %6d ms\n", d
  printf "ratio export / decode                 %6.2f\n", e / d
  printf "peak memory of the export             %6.0f MB\n", m / 1024
}'
printf "export of 2 sheets as PNG             %6d ms\n" "$png_ms"
scaling_table
