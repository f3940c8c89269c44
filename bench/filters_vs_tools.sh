#!/usr/bin/env bash
# Times Velmino's filters against libvips and ImageMagick on the same A4 page at 300 dpi, whole
# process against whole process (all on every core, uncompressed TIFF in and out), and prints each
# ratio ours/theirs, how our jobs scale from one thread to two, and the in-process costs of the
# colour filters against a plain buffer copy.
#   bench/filters_vs_tools.sh [RUNS]      (default 3 runs per job; the best run counts)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
"$root/scripts/ensure-packages.sh" libvips-tools imagemagick
source "$root/bench/bench_lib.sh"
bench_build velmino-filter-cli velmino_bench_filters
cli="$build/bench/velmino-filter-cli"
im="$(command -v convert-im6.q16 || command -v convert)"  # ImageMagick as Debian installs it
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# 8 bits a channel, as photos and cards are (ImageMagick would otherwise write 16, and every tool
# would time a conversion more than the filter).
page="$work/page.tif"
"$im" -size 2480x3508 gradient:'#c08040'-'#2050a0' -attenuate 0.4 +noise Uniform -alpha set -depth 8 "$page"

# Our blur's weights (r - |t|)^2 have a standard deviation of about r / sqrt(10).
for r in 5 248; do
  sigma=$(awk -v r="$r" 'BEGIN { printf "%.2f", r / sqrt(10) }')
  ours=$(ours_ms "blur radius $r" "$cli" "$page" "$work/ours.tif" blur "$r")
  report "blur radius $r (sigma $sigma)" "$ours" "vips" "$(best_ms vips gaussblur "$page" "$work/vips.tif" "$sigma")"
  report "blur radius $r (sigma $sigma)" "$ours" "convert" "$(best_ms "$im" "$page" -blur "0x$sigma" "$work/im.tif")"
done

# Distortions at the editor's typical strengths; the tools' parameters give effects of similar size.
ours=$(ours_ms "twirl" "$cli" "$page" "$work/ours.tif" TGR32_TwirlFilter 0.1)
report "twirl (swirl)" "$ours" "convert" "$(best_ms "$im" "$page" -swirl 180 "$work/im.tif")"
ours=$(ours_ms "bloat" "$cli" "$page" "$work/ours.tif" TGR32_BloatFilter 0.5)
report "bloat (implode -0.5)" "$ours" "convert" "$(best_ms "$im" "$page" -implode -0.5 "$work/im.tif")"
ours=$(ours_ms "disturbance" "$cli" "$page" "$work/ours.tif" TGR32_DisturbanceFilter 10)
report "disturbance (wave)" "$ours" "convert" "$(best_ms "$im" "$page" -wave 60x1200 "$work/im.tif")"

# Colour filters whole process (mostly file reading and writing) ...
ours=$(ours_ms "negative" "$cli" "$page" "$work/ours.tif" TGR32_NegativeFilter)
report "negative" "$ours" "vips" "$(best_ms vips invert "$page" "$work/vips.tif")"
report "negative" "$ours" "convert" "$(best_ms "$im" "$page" -channel RGB -negate "$work/im.tif")"
ours=$(ours_ms "grey scale" "$cli" "$page" "$work/ours.tif" TGR32_GrayScaleFilter)
report "grey scale" "$ours" "convert" "$(best_ms "$im" "$page" -grayscale Rec601Luma "$work/im.tif")"

scaling_table

# ... and in process, each filter against a plain copy of the same buffer.
"$build/bench/velmino_bench_filters" --benchmark_filter='Memcpy|Filter/' --benchmark_format=csv 2>/dev/null |
  awk -F, '/BM_Memcpy/ { copy = $3 } /BM_Filter/ { gsub(/"/, "", $8); printf "%-28s %8.1f ms = %5.1f copies\n", $8, $3, $3 / copy }'
