#!/usr/bin/env bash
# Start-up, whole process: velmino from its start to its first shown main window (after the first run,
# which unpacks the content library and is not timed), next to a bare QMainWindow program started the
# same way in the same run. Both end after their first paint (--quit-when-shown), offscreen.
#   bench/startup.sh [RUNS]      (default 5 runs; the best run counts)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-5}"
source "$root/bench/bench_lib.sh"
bench_build velmino velmino-bare-window
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A private home: its own work folder, desktop registration and single-instance socket.
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

"$build/bin/velmino" --quit-when-shown >/dev/null 2>&1 || { echo "velmino failed to start" >&2; exit 1; }
ours=$(best_ms "$build/bin/velmino" --quit-when-shown)
bare=$(best_ms "$build/bench/velmino-bare-window" --quit-when-shown)
report "start to the first shown main window" "$ours" "QMainWindow" "$bare"
