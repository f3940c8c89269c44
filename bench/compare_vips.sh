#!/usr/bin/env bash
# Times Velmino's imaging engine against libvips on the same jobs, whole process against whole
# process, both single-threaded, same input files and output format; prints each ratio ours/theirs.
#   bench/compare_vips.sh [RUNS]      (default 3 runs per job; the best run counts)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
"$root/scripts/ensure-packages.sh" libvips-tools
source "$root/bench/bench_lib.sh"
bench_build velmino-bench-cli
cli="$build/bench/velmino-bench-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs a chain of vips commands as one job.
vips_chain() { for cmd in "$@"; do eval "$cmd"; done; }

"$cli" make-photo "$work/photo.jpg" 6000 4000
"$cli" make-cutout "$work/a4.tif" 2480 3508

ours=$(best_ms "$cli" shrink "$work/photo.jpg" "$work/ours-small.jpg" 2480 1653)
theirs=$(best_ms vips thumbnail "$work/photo.jpg" "$work/vips-small.jpg" 2480 --height 1653 --size force)
report "shrink 6000x4000 JPEG to 2480x1653 (cubic)" "$ours" vips "$theirs"

ours=$(best_ms "$cli" rotate "$work/a4.tif" "$work/ours-rot.tif" 17)
theirs=$(best_ms vips rotate "$work/a4.tif" "$work/vips-rot.tif" 17 --interpolate bilinear)
report "rotate A4@300dpi RGBA by 17 deg (bilinear)" "$ours" vips "$theirs"

# Drop shadow: vips needs a chain of commands (blur of the alpha, tint, offset, composite).
sigma=12; dx=30; dy=30
ours=$(best_ms "$cli" shadow "$work/a4.tif" "$work/ours-shadow.tif" "$sigma" "$dx" "$dy")
theirs=$(best_ms vips_chain \
  "vips extract_band '$work/a4.tif' '$work/alpha.v' 3" \
  "vips gaussblur '$work/alpha.v' '$work/blur.v' $sigma --precision integer" \
  "vips embed '$work/blur.v' '$work/moved.v' $((dx + 3 * sigma)) $((dy + 3 * sigma)) $((2480 + dx + 6 * sigma)) $((3508 + dy + 6 * sigma))" \
  "vips linear '$work/moved.v' '$work/zero.v' 0 0 --uchar" \
  "vips bandjoin '$work/zero.v $work/zero.v $work/zero.v $work/moved.v' '$work/shadow.v'" \
  "vips embed '$work/a4.tif' '$work/image.v' $((3 * sigma)) $((3 * sigma)) $((2480 + dx + 6 * sigma)) $((3508 + dy + 6 * sigma))" \
  "vips composite '$work/shadow.v $work/image.v' '$work/vips-shadow.tif' 2")  # 2 = over
report "drop shadow on A4@300dpi RGBA" "$ours" "vips chain" "$theirs"
