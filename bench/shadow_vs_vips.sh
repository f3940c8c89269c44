#!/usr/bin/env bash
# Times Velmino's drop shadow against libvips on the same PNG, whole process against whole process,
# both single-threaded, in one run; prints the best time of each and the ratio ours/theirs.
#   bench/shadow_vs_vips.sh [RUNS] [SIGMA] [OFFSET]   (defaults: 3 runs, deviation 12, offset 30 px)
# VELMINO_BENCH_BUILD=<dir> uses the command line driver already built there instead of build/bench.
# The vips side is the chain a drop shadow takes there: extract the alpha, blur it, move it, tint it
# black, join it into an image and composite the picture over it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
sigma="${2:-12}"
offset="${3:-30}"
"$root/scripts/ensure-packages.sh" libvips-tools
build="${VELMINO_BENCH_BUILD:-}"
if [ -z "$build" ]; then
  build="$root/build/bench"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMINO_TESTS=OFF -DVELMINO_BENCH=ON >/dev/null
  cmake --build "$build" --target velmino-bench-cli -j 2 >/dev/null
fi
cli="$build/bench/velmino-bench-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen VIPS_CONCURRENCY=1 OMP_NUM_THREADS=1

# Best wall time of a command in milliseconds over $runs runs.
best_ms() {
  local best=""
  for _ in $(seq "$runs"); do
    local start end ms
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

w=2480; h=3508
"$cli" make-cutout "$work/a4.png" "$w" "$h"
margin=$((3 * sigma))
outw=$((w + offset + 2 * margin)); outh=$((h + offset + 2 * margin))

vips_shadow() {
  cd "$work"
  vips extract_band a4.png alpha.v 3
  vips gaussblur alpha.v blur.v "$sigma" --precision integer
  vips embed blur.v moved.v $((offset + margin)) $((offset + margin)) "$outw" "$outh"
  vips linear moved.v zero.v 0 0 --uchar
  vips bandjoin "zero.v zero.v zero.v moved.v" shadow.v
  vips embed a4.png image.v "$margin" "$margin" "$outw" "$outh"
  vips composite "shadow.v image.v" vips-shadow.png 2  # 2 = "over"
}

# Equal offsets to the right and down: the command line driver turns them into angle -45.
ours=$(best_ms "$cli" shadow "$work/a4.png" "$work/ours-shadow.png" "$sigma" "$offset" "$offset")
theirs=$(best_ms vips_shadow)
awk -v a="$ours" -v b="$theirs" -v s="$sigma" \
  'BEGIN { printf "drop shadow, A4@300dpi RGBA PNG, sigma %s: ours %d ms   vips %d ms   ratio %.2f\n", s, a, b, a / b }'
