#!/usr/bin/env bash
# Times the raster benchmark cases and the same operations of the vips command-line tool in one run
# and prints the ratio (ours / vips; below 1 means we are faster). Both run on one thread; the cost of
# vips reading and writing its files is measured with a plain copy and subtracted.
# Usage: bench/raster_vs_vips.sh [build-dir]   (needs the libvips-tools package)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build/bench}
command -v vips >/dev/null || { echo "vips not found: apt-get install libvips-tools" >&2; exit 1; }

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMINO_BENCH=ON -DVELMINO_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target velmino_bench_raster -j2 >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export VIPS_CONCURRENCY=1

# Best-of-three CPU seconds (user + system) of a command.
cpu_seconds() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys
best = None
for _ in range(3):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    spent = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    best = spent if best is None else min(best, spent)
print(best)
PY
}

# A four-band noise image of the given size in vips' own uncompressed format.
noise_image() {
  vips gaussnoise "$WORK/n.v" "$2" "$3" --mean 128 --sigma 40
  vips cast "$WORK/n.v" "$WORK/nu.v" uchar
  vips bandjoin "$WORK/nu.v $WORK/nu.v $WORK/nu.v $WORK/nu.v" "$1"
}

noise_image "$WORK/photo.v" 6000 4000
noise_image "$WORK/page.v" 2480 3508

copy_photo=$(cpu_seconds vips copy "$WORK/photo.v" "$WORK/out.v")
shrink=$(cpu_seconds vips resize "$WORK/photo.v" "$WORK/out.v" 0.41333333 --kernel cubic)
copy_page=$(cpu_seconds vips copy "$WORK/page.v" "$WORK/out.v")
rotate=$(cpu_seconds vips similarity "$WORK/page.v" "$WORK/out.v" --angle 17 --interpolate bilinear)

"$BUILD/bench/velmino_bench_raster" --benchmark_repetitions=3 --benchmark_format=json >"$WORK/ours.json"

python3 - "$WORK/ours.json" "$shrink" "$copy_photo" "$rotate" "$copy_page" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def ours(name):  # best CPU seconds over the repetitions
    return min(r["cpu_time"] for r in runs if r["run_name"] == name and r.get("run_type") == "iteration") / 1000.0
cases = [("shrink 6000x4000 -> 2480x1653, cubic", ours("BM_StretchShrinkCubic"), float(sys.argv[2]) - float(sys.argv[3])),
         ("rotate 2480x3508 by 17 degrees, bilinear", ours("BM_Rotate/0"), float(sys.argv[4]) - float(sys.argv[5]))]
print(f"{'case':44} {'ours s':>8} {'vips s':>8} {'ratio':>6}")
for name, mine, theirs in cases:
    ratio = mine / theirs if theirs > 0 else float("nan")
    print(f"{name:44} {mine:8.3f} {theirs:8.3f} {ratio:6.2f}")
PY
