#!/usr/bin/env bash
# Installs what is missing, builds Velmino with its tests, and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/ensure-packages.sh"
# Printing is tested against a real CUPS queue. When it cannot be set up the printing tests say so:
# they fail in CI and are skipped elsewhere.
"$root/scripts/start-test-printer.sh" || echo "test.sh: no test printer; the printing tests will report it" >&2
# A compiler cache, when the machine has one, makes rebuilds in other checkouts quick.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMINO_TESTS=ON -DVELMINO_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
