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
  # No display. Every tool at its default concurrency (all cores), and so are we (VELMINO_THREADS
  # unset); ours_ms adds our times on one and two threads to the scaling table.
  export QT_QPA_PLATFORM=offscreen
  unset VELMINO_THREADS VIPS_CONCURRENCY OMP_NUM_THREADS MAGICK_THREAD_LIMIT
  scaling_file="$(mktemp)"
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

# ours_ms NAME COMMAND...: like best_ms for one of our programs on every core; its times on one and
# two threads go to the scaling table (scaling_table prints it).
ours_ms() {
  local name="$1"; shift
  local one two
  one=$(VELMINO_THREADS=1 best_ms "$@")
  two=$(VELMINO_THREADS=2 best_ms "$@")
  awk -v n="$name" -v a="$one" -v b="$two" 'BEGIN { printf "%-44s %7d ms %7d ms   x%.2f\n", n, a, b, a / b }' >>"$scaling_file"
  best_ms "$@"
}

# scaling_table: the rows ours_ms collected.
scaling_table() {
  printf '\n%-44s %10s %10s   %s\n' "thread scaling (ours)" "1 thread" "2 threads" "speed-up"
  cat "$scaling_file"
  rm -f "$scaling_file"
}
