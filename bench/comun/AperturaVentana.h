#pragma once

// Opening a window as a user does, measured: built, shown data included, and closed again.

#include <benchmark/benchmark.h>

namespace tarnex::medida {

template <class Ventana>
void mide_apertura(benchmark::State& s, bool preparada) {
    if (!preparada) s.SkipWithError("no company");
    for (auto _ : s) {
        Ventana f;
        benchmark::DoNotOptimize(&f);
    }
}

}  // namespace tarnex::medida
