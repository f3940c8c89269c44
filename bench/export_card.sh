#!/usr/bin/env bash
# Export of a print card, whole process: a two-sheet card of A4 pages at 300 dpi, each page holding a
# 24-megapixel photo (framed, masked, shadowed, two filters) and two clip-art layers. Prints the time
# of velmino-render (every core) next to the time of merely decoding the card's photos at full size
# on one thread in the same run, the renderer's peak memory, and how the export scales with threads.
# Then the same for a collage: an A4 card whose front holds six 12-megapixel photos, each its own file.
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
# extract_photos CARD FOLDER [MIN_BYTES]: unpacks the card's JPEG files of at least MIN_BYTES, or the
# largest one.
extract_photos() {
  python3 - "$@" <<'PY'
import sys, zipfile
card, folder = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(card) as z:
    jpegs = [i for i in z.infolist() if i.filename.endswith(".jpg")]
    if len(sys.argv) > 3:
        chosen = [i for i in jpegs if i.file_size >= int(sys.argv[3])]
    else:
        chosen = [max(jpegs, key=lambda i: i.file_size)]
    for i in chosen:
        z.extract(i, folder)
PY
}
# The photo is the largest picture packed in the card; a render decodes it once per page.
extract_photos "$work/card.vpf" "$work/photos"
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

"$build/tools/velmino-sample-card" --collage "$work/collage.vpf" >/dev/null 2>&1
# Its photos are the JPEG files above 100 kB (the paper behind them is a small one).
extract_photos "$work/collage.vpf" "$work/collage" 100000
mapfile -t collage_photos < <(find "$work/collage" -name '*.jpg' | sort)
collage_decode=$(VELMINO_THREADS=1 best_ms "$build/bench/velmino-bench-cli" decode "${collage_photos[@]}")
render="$build/tools/velmino-render"
collage_ms=$(ours_ms "export of a 6-photo collage (JPEG)" "$render" "$work/collage.vpf" -o "$work/collage.jpg")
# The front alone: the page whose photos decode side by side.
front_ms=$(ours_ms "its front alone (--sheet 0)" "$render" "$work/collage.vpf" -o "$work/front.jpg" --sheet 0)
awk -v e="$collage_ms" -v f="$front_ms" -v d="$collage_decode" -v n="${#collage_photos[@]}" 'BEGIN {
  printf "\nexport of the collage, A4 at 300 dpi  %6d ms\n", e
  printf "its front alone                       %6d ms\n", f
  printf "decoding its %d photos at full size    %6d ms\n", n, d
  printf "ratio export / decode                 %6.2f\n", e / d
}'
scaling_table
