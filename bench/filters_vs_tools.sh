#!/usr/bin/env bash
# Times Velmino's filters against libvips and ImageMagick on the same A4 page at 300 dpi, whole
# process against whole process (all single-threaded, uncompressed TIFF in and out), and prints each
# ratio ours/theirs; then the in-process costs of the colour filters against a plain buffer copy.
#   bench/filters_vs_tools.sh [RUNS]      (default 3 runs per job; the best run counts)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
"$root/scripts/ensure-packages.sh" libvips-tools imagemagick
build="${VELMINO_BENCH_BUILD:-$root/build/bench}"  # an existing build folder may be given
if [ -z "${VELMINO_BENCH_BUILD:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMINO_TESTS=OFF -DVELMINO_BENCH=ON >/dev/null
fi
cmake --build "$build" --target velmino-filter-cli velmino_bench_filters -j "${VELMINO_JOBS:-$(nproc)}" >/dev/null
cli="$build/bench/velmino-filter-cli"
im="$(command -v convert-im6.q16 || command -v convert)"  # ImageMagick as Debian installs it
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen VIPS_CONCURRENCY=1 OMP_NUM_THREADS=1 MAGICK_THREAD_LIMIT=1

best_ms() {  # best wall time of a command over $runs runs, in milliseconds
  local best=""
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    local ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

report() {  # name ours_ms tool theirs_ms
  awk -v n="$1" -v a="$2" -v t="$3" -v b="$4" \
    'BEGIN { printf "%-40s ours %6d ms   %-11s %6d ms   ratio %.2f\n", n, a, t, b, a / b }'
}

page="$work/page.tif"
"$im" -size 2480x3508 gradient:'#c08040'-'#2050a0' -attenuate 0.4 +noise Uniform -alpha set "$page"

# Our blur's weights (r - |t|)^2 have a standard deviation of about r / sqrt(10).
for r in 5 248; do
  sigma=$(awk -v r="$r" 'BEGIN { printf "%.2f", r / sqrt(10) }')
  ours=$(best_ms "$cli" "$page" "$work/ours.tif" blur "$r")
  report "blur radius $r (sigma $sigma)" "$ours" "vips" "$(best_ms vips gaussblur "$page" "$work/vips.tif" "$sigma")"
  report "blur radius $r (sigma $sigma)" "$ours" "convert" "$(best_ms "$im" "$page" -blur "0x$sigma" "$work/im.tif")"
done

# Distortions at the editor's typical strengths; the tools' parameters give effects of similar size.
ours=$(best_ms "$cli" "$page" "$work/ours.tif" TGR32_TwirlFilter 0.1)
report "twirl (swirl)" "$ours" "convert" "$(best_ms "$im" "$page" -swirl 180 "$work/im.tif")"
ours=$(best_ms "$cli" "$page" "$work/ours.tif" TGR32_BloatFilter 0.5)
report "bloat (implode -0.5)" "$ours" "convert" "$(best_ms "$im" "$page" -implode -0.5 "$work/im.tif")"
ours=$(best_ms "$cli" "$page" "$work/ours.tif" TGR32_DisturbanceFilter 10)
report "disturbance (wave)" "$ours" "convert" "$(best_ms "$im" "$page" -wave 60x1200 "$work/im.tif")"

# Colour filters whole process (mostly file reading and writing) ...
ours=$(best_ms "$cli" "$page" "$work/ours.tif" TGR32_NegativeFilter)
report "negative" "$ours" "vips" "$(best_ms vips invert "$page" "$work/vips.tif")"
report "negative" "$ours" "convert" "$(best_ms "$im" "$page" -channel RGB -negate "$work/im.tif")"
ours=$(best_ms "$cli" "$page" "$work/ours.tif" TGR32_GrayScaleFilter)
report "grey scale" "$ours" "convert" "$(best_ms "$im" "$page" -grayscale Rec601Luma "$work/im.tif")"

# ... and in process, each filter against a plain copy of the same buffer.
"$build/bench/velmino_bench_filters" --benchmark_filter='Memcpy|Filter/' --benchmark_format=csv 2>/dev/null |
  awk -F, '/BM_Memcpy/ { copy = $3 } /BM_Filter/ { gsub(/"/, "", $8); printf "%-28s %8.1f ms = %5.1f copies\n", $8, $3, $3 / copy }'
