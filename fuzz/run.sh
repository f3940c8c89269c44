#!/bin/sh
# Usage: fuzz/run.sh [SECONDS]  — builds the fuzz targets with clang-14 in build/fuzz and runs each one
# for SECONDS (default 60) on a corpus kept in build/fuzz/corpus.
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
"$root/scripts/ensure-packages.sh" clang-14 libclang-rt-14-dev python3

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMINO_TESTS=OFF -DVELMINO_FUZZ=ON
cmake --build "$build" --target velmino_fuzz_son velmino_fuzz_archive velmino_fuzz_csv -j2

corpus="$build/corpus"
mkdir -p "$corpus/son" "$corpus/archive" "$corpus/csv"
printf '<PageFormat v="x"><Width v="210,5"/><_ n="a b" v="&#10;"/><C vb="QQBCAA=="/></PageFormat>' \
  > "$corpus/son/seed.son"
python3 - "$corpus/archive/seed.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("Project.son", "<Root/>")
    z.writestr("images/a.bin", bytes(range(256)) * 4)
    z.writestr("folder/", "")
PY

printf '\357\273\277TO;CONTENT\r\n"a;b";"x ""y""\nz"\n\n;\n' > "$corpus/csv/seed.csv"

for target in son archive csv; do
  echo "== velmino_fuzz_$target for $seconds s"
  mkdir -p "$build/artifacts/$target"
  "$build/fuzz/velmino_fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/$target/" "$corpus/$target"
done
