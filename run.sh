#!/usr/bin/env bash
# Installs what is missing, builds Velmino in Release and starts it; arguments go to the program
# (./run.sh card.vpf opens a card). Without a display it says so and renders the sample card with the
# headless renderer instead: its two sheets go to build/sample/ (sample-card.png and sample-card_0.png).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/ensure-packages.sh"
# A compiler cache, when the machine has one, makes rebuilds in other checkouts quick.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release -DVELMINO_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/bin/velmino" "$@"
fi
echo "No display: rendering the sample card with velmino-render instead of starting the window."
mkdir -p "$root/build/sample"
"$build/tools/velmino-render" "$root/content/samples/sample-card.vpf" -o "$root/build/sample/sample-card.png"
