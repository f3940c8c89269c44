#!/bin/sh
# Usage: fuzz/run.sh SECONDS [TARGET]
# Builds the fuzz targets with clang-14 in build/fuzz, makes the seed corpora (make_corpus.py) and runs
# TARGET, or every target one after the other, for SECONDS each at the lowest priority. Each run
# appends one line to build/fuzz/report.txt: the seconds it ran (less than SECONDS when it stopped at a
# finding), the CPU seconds the fuzzer got in them (less on a busy machine), its runs, edges (cov), features (ft), corpus size and
# findings (the inputs libFuzzer kept in build/fuzz/artifacts/TARGET/). DATA_CDF may name a built
# content library to seed from; otherwise the first build/*/bin/Data.cdf of this checkout is used.
set -eu
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET]}
only=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
targets="project render image content_files cursor son archive csv"

# The product's own limits: a picture reader may take kImageAllocationLimitMb (1024) MB, so no single
# allocation may exceed that; the whole process gets twice as much for the sanitizers' own memory.
# A 100-megapixel picture (kMaxImagePixels) decodes within the per-input time under the sanitizers.
malloc_limit_mb=1024
rss_limit_mb=2048
timeout_s=30

"$root/scripts/ensure-packages.sh" clang-14 libclang-rt-14-dev python3 time
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
  -DVELMINO_TESTS=OFF -DVELMINO_FUZZ=ON >/dev/null
nice -n 19 cmake --build "$build" --target velmino_fuzz -j2

data_cdf=${DATA_CDF:-$(ls "$root"/build/*/bin/Data.cdf 2>/dev/null | head -n 1 || true)}
[ -n "$data_cdf" ] || echo "no built content library (Data.cdf): seeding from tests/data and content/ only"
corpus="$build/corpus"
# The targets write every input to a file: in memory when the machine has a tmpfs for it.
scratch=$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")
python3 "$root/fuzz/make_corpus.py" "$corpus" "$build/fuzz/velmino_fuzz_seed_images" $data_cdf
mkdir -p "$corpus/csv"
printf '\357\273\277TO;CONTENT\r\n"a;b";"x ""y""\nz"\n\n;\n' > "$corpus/csv/seed.csv"

dictionary() {
  case $1 in
    archive) echo "$root/fuzz/zip.dict" ;;
    image | cursor) ;;
    *) echo "$root/fuzz/son.dict" ;;
  esac
}

# The figures of libFuzzer's last status line in LOG: "runs cov ft corp".
figures() {
  grep -E '^#[0-9]+' "$1" | tail -n 1 |
    sed -E 's/^#([0-9]+).*cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/\1 \2 \3 \4/; t; s/^#([0-9]+).*/\1 ? ? ?/'
}

# The environment and limits of every run of a target.
# Allocation stacks of two frames: the sanitizer keeps every distinct allocation stack for the life of
# the process, and walking past Qt's frames (built without frame pointers) reads stray values as frames,
# so deeper stacks keep coming out new and the process grows by about 0.7 kB a run until it passes the
# memory limit. Two frames still name the allocating function, and the fontconfig suppression matches.
export ASAN_OPTIONS="malloc_context_size=2" LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp" TMPDIR="$scratch" \
  QT_QPA_PLATFORM=offscreen
limits="-timeout=$timeout_s -rss_limit_mb=$rss_limit_mb -malloc_limit_mb=$malloc_limit_mb"

# One run of TARGET for up to SECONDS at the lowest priority; sets status, elapsed and log, and
# appends the run's line to the report.
run_once() {
  target=$1
  run_seconds=$2
  artifacts="$build/artifacts/$target"
  log="$build/logs/$target-$(date -u +%Y%m%dT%H%M%S).log"
  mkdir -p "$artifacts" "$build/logs" "$corpus/$target"
  dict=$(dictionary "$target")
  echo "== velmino_fuzz_$target for $run_seconds s (log: $log)"
  status=0
  started=$(date +%s)
  cpu_file="$build/logs/$target.cpu"
  nice -n 19 /usr/bin/time -f '%U %S' -o "$cpu_file" "$build/fuzz/velmino_fuzz_$target" $limits \
    -max_total_time="$run_seconds" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    ${dict:+-dict="$dict"} "$corpus/$target" >"$log" 2>&1 || status=$?
  elapsed=$(($(date +%s) - started))
  cpu=$(awk '/^[0-9.]+ [0-9.]+$/ { printf "%d", $1 + $2 }' "$cpu_file")
  set -- $(figures "$log")
  findings=$(find "$artifacts" -maxdepth 1 -type f | wc -l)
  printf '%s %-14s %5ss cpu=%ss runs=%s cov=%s ft=%s corpus=%s exit=%s findings=%s\n' "$(date -u +%FT%TZ)" "$target" \
    "$elapsed" "${cpu:-?}" "${1:-?}" "${2:-?}" "${3:-?}" "${4:-?}" "$status" "$findings" | tee -a "$build/report.txt"
}

# Whether the input a run stopped at timed out only because the machine was busy: run alone at
# normal priority it finishes within the time limit. A fuzzer at the lowest priority beside a
# build can take a minute of wall time for a unit that needs a second, and libFuzzer times units by
# the wall clock. Such an input goes to artifacts/TARGET/unreproduced/.
busy_timeout() {
  unit=$(grep -o 'Test unit written to [^ ]*' "$log" | tail -n 1 | sed 's/.* //')
  case $unit in */timeout-*) ;; *) return 1 ;; esac
  "$build/fuzz/velmino_fuzz_$target" $limits "$unit" >"$log.recheck" 2>&1 || return 1
  mkdir -p "$artifacts/unreproduced"
  mv "$unit" "$artifacts/unreproduced/"
  echo "   $(basename "$unit"): runs in time alone; the timeout was the busy machine's (moved to unreproduced/)"
}

# Runs TARGET until SECONDS have passed, going on after time-outs that were the busy machine's.
run_target() {
  target=$1
  left=$seconds
  while [ "$left" -gt 0 ]; do
    run_once "$target" "$left"
    left=$((left - elapsed))
    [ "$status" -ne 0 ] && busy_timeout || break
  done
}

for target in ${only:-$targets}; do
  run_target "$target"
done
