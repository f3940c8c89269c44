# Shared by the whole-process benchmark scripts: building the programs, timing, reporting.
# Source it after setting `root` and `runs`.

# bench_build TARGET...: builds the targets in Release into $build (VELMINO_BENCH_BUILD names an
# existing build folder to use instead) and sets the environment every comparison runs in.
bench_build() {
  build="${VELMINO_BENCH_BUILD:-$root/build/bench}"
  if [ -z "${VELMINO_BENCH_BUILD:-}" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMINO_TESTS=OFF -DVELMINO_BENCH=ON >/dev/null
  fi
  cmake --build "$build" --target "$@" -j "${VELMINO_JOBS:-$(nproc)}" >/dev/null
  # Everything on one thread, no display.
  export QT_QPA_PLATFORM=offscreen VIPS_CONCURRENCY=1 OMP_NUM_THREADS=1 MAGICK_THREAD_LIMIT=1
}

# best_ms COMMAND...: the best wall time of the command over $runs runs, in milliseconds.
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

# report NAME OURS_MS TOOL THEIRS_MS: one line with both times and the ratio ours/theirs.
report() {
  awk -v n="$1" -v a="$2" -v t="$3" -v b="$4" \
    'BEGIN { printf "%-44s ours %6d ms   %-11s %6d ms   ratio %.2f\n", n, a, t, b, a / b }'
}
