#!/usr/bin/env bash
# Configures (once) and builds the whole project into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  # The programs' debug information is kept compressed: a full build with the tests and benchmarks
  # stays within a few gigabytes on a machine with little disk.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_EXE_LINKER_FLAGS=-Wl,--compress-debug-sections=zlib" \
    "-DCMAKE_SHARED_LINKER_FLAGS=-Wl,--compress-debug-sections=zlib" >/dev/null
fi
cmake --build build --parallel "$(nproc)"
