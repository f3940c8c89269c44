#!/usr/bin/env bash
# Installs what is missing, builds Velmino in Release and runs its main job.
# Until the application window exists this runs the headless pieces that are built so far.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/ensure-packages.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMINO_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
"$build/tools/velmino-selfcheck" "$@"
