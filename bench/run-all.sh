#!/bin/sh
# Builds and runs the benchmarks (all of bench/, or those named) with three repetitions each,
# keeping each program's output in build/bench/resultados/<name>.txt.
# TARNEX_BENCH_GRANDE=1 runs the long ones at full size; JOBS sets the build's parallelism.
set -e
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
    set -- $(ls bench/bench_*.cpp | sed 's|bench/||; s|\.cpp$||')
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-6}" --target "$@" || echo "some benchmarks did not build; the others run"
mkdir -p build/bench/resultados
for b in "$@"; do
    echo "== $b"
    [ -x "build/bench/$b" ] || { echo "$b not built"; continue; }
    (cd build/bench && ./"$b" --benchmark_repetitions=3 --benchmark_report_aggregates_only=false) \
        >"build/bench/resultados/$b.txt" 2>&1 || echo "$b failed (see build/bench/resultados/$b.txt)"
    grep -E '_median|ERROR' "build/bench/resultados/$b.txt" || true
done
