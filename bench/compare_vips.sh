#!/usr/bin/env bash
# Times Velmino's imaging engine against libvips on the same jobs, whole process against whole
# process, both on every core, same input files and output format; prints each ratio ours/theirs,
# then how our jobs scale from one thread to two.
#   bench/compare_vips.sh [RUNS]      (default 3 runs per job; the best run counts)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-3}"
"$root/scripts/ensure-packages.sh" libvips-tools libvips-dev
source "$root/bench/bench_lib.sh"
bench_build velmino-bench-cli
cli="$build/bench/velmino-bench-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The drop shadow as one libvips pipeline in one process.
cc -O2 "$root/bench/vips_shadow.c" -o "$work/vips-shadow" $(pkg-config --cflags --libs vips)

"$cli" make-photo "$work/photo.jpg" 6000 4000
"$cli" make-cutout "$work/a4.tif" 2480 3508

ours=$(ours_ms "shrink" "$cli" shrink "$work/photo.jpg" "$work/ours-small.jpg" 2480 1653)
theirs=$(best_ms vips thumbnail "$work/photo.jpg" "$work/vips-small.jpg" 2480 --height 1653 --size force)
report "shrink 6000x4000 JPEG to 2480x1653 (cubic)" "$ours" vips "$theirs"

ours=$(ours_ms "rotate" "$cli" rotate "$work/a4.tif" "$work/ours-rot.tif" 17)
theirs=$(best_ms vips rotate "$work/a4.tif" "$work/vips-rot.tif" 17 --interpolate bilinear)
report "rotate A4@300dpi RGBA by 17 deg (bilinear)" "$ours" vips "$theirs"

sigma=12; dx=30; dy=30
ours=$(ours_ms "drop shadow" "$cli" shadow "$work/a4.tif" "$work/ours-shadow.tif" "$sigma" "$dx" "$dy")
theirs=$(best_ms "$work/vips-shadow" "$work/a4.tif" "$work/vips-shadow.tif" "$sigma" "$dx" "$dy")
report "drop shadow on A4@300dpi RGBA" "$ours" "vips" "$theirs"

# PNG of an opaque A4 sheet at 300 dpi, read from an uncompressed file by both.
"$cli" make-photo "$work/sheet.ppm" 2480 3508
ours=$(ours_ms "PNG of an A4 sheet" "$cli" png "$work/sheet.ppm" "$work/ours.png")
theirs=$(best_ms vips pngsave "$work/sheet.ppm" "$work/vips.png")
report "PNG of an opaque A4 sheet at 300 dpi" "$ours" vips "$theirs"
"$cli" png-qt "$work/sheet.ppm" "$work/qt.png"
for f in ours qt vips; do printf '  PNG file size, %-5s %9d bytes\n' "$f" "$(stat -c %s "$work/$f.png")"; done
scaling_table
