#!/usr/bin/env bash
# Opening a print card in the window, whole process: the card of bench/export_card.sh (A4 pages at
# 300 dpi, a 24-megapixel photo on each page) opened from the command line to its first painted page,
# offscreen (--quit-when-shown), next to merely decoding the card's photos at design size (the page's
# 300 dpi: each photo's box needs more than half of its pixels and JPEG decodes scale by halves, so that
# is their full size) in the same run, and the program's peak memory with the card open. The program's
# start-up (bench/startup.sh) is part of the time; it is printed too.
#   bench/open_card.sh [RUNS]      (default 3 runs; the best run counts)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
"$root/scripts/ensure-packages.sh" time python3
source "$root/bench/bench_lib.sh"
bench_build velmino velmino-bench-cli velmino-sample-card
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

"$build/tools/velmino-sample-card" --print "$work/card.vpf" >/dev/null 2>&1
# The photos are the pictures of the card's photo layers; each is decoded once.
read -r pages photo_list < <(python3 - "$work/card.vpf" "$work/photos" <<'PY'
import sys, zipfile, xml.etree.ElementTree as ET
with zipfile.ZipFile(sys.argv[1]) as z:
    project = ET.fromstring(z.read("Project.son"))
    photos = [n.get("v") for n in project.iterfind(".//TGR32_PictureLayer/Picture/Name")]
    for name in photos:
        z.extract(name, sys.argv[2])
    print(len(project.findall(".//TGR32_CorePage")), " ".join(f"{sys.argv[2]}/{name}" for name in photos))
PY
)
read -ra photos <<<"$photo_list"

"$build/bin/velmino" --quit-when-shown >/dev/null 2>&1 || { echo "velmino failed to start" >&2; exit 1; }
start_ms=$(best_ms "$build/bin/velmino" --quit-when-shown)
open_ms=$(best_ms "$build/bin/velmino" --quit-when-shown "$work/card.vpf")
decode_ms=$(best_ms "$build/bench/velmino-bench-cli" decode "${photos[@]}")
peak_kb=$(/usr/bin/time -f %M "$build/bin/velmino" --quit-when-shown "$work/card.vpf" 2>&1 >/dev/null | tail -1)
awk -v o="$open_ms" -v s="$start_ms" -v d="$decode_ms" -v m="$peak_kb" -v p="${#photos[@]}" -v n="$pages" 'BEGIN {
  printf "%-58s %6d ms\n", "start and open the card (" n " pages) to its first painted page", o
  printf "%-58s %6d ms\n", "  of which start-up without a card", s
  printf "%-58s %6d ms\n", "decoding its " p " photos at design size", d
  printf "%-58s %6.2f\n", "ratio open / decode", o / d
  printf "%-58s %6.2f\n", "ratio (open - start-up) / decode", (o - s) / d
  printf "%-58s %6.0f MB\n", "peak memory with the card open", m / 1024
}'
