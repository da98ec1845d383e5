#pragma once

// The program and its yardstick timed in alternating rounds in the same process: a round runs
// `veces` of one, then `veces` of the other (which goes first swaps every round), so that both
// meet the same load of the machine. The ratios are the median of the rounds' own ratios.

#include <QElapsedTimer>
#include <algorithm>
#include <string>
#include <benchmark/benchmark.h>
#include <vector>

#include "comun/Desnuda.h"

namespace tarnex::medida {

struct Alternadas {
    double programa_us = 0, desnuda_us = 0;  // medians, per piece of work
    double razon = 0, razon_cpu = 0;
    bool ok = true;  // false when a piece of work said it failed
};

inline double mediana_de(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// `programa(i)` and `desnuda(i)` do the i-th piece of work of a round and return false on a
// failure; `antes(ronda)`, when given, readies each of the two halves of a round (the same
// starting state for both) outside the clocks.
template <class P, class D, class A>
Alternadas alterna(int rondas, int veces, P&& programa, D&& desnuda, A&& antes) {
    Alternadas r;
    std::vector<double> p, d, razones, razones_cpu;
    const auto mide = [&](auto& trabajo, double& us, double& cpu_us) {
        QElapsedTimer t;
        const double cpu0 = cpu_proceso_ms();
        t.start();
        for (int i = 0; i < veces; ++i)
            if (!trabajo(i)) r.ok = false;
        us = static_cast<double>(t.nsecsElapsed()) / 1e3 / veces;
        cpu_us = (cpu_proceso_ms() - cpu0) * 1e3 / veces;
    };
    for (int ronda = 0; ronda < rondas && r.ok; ++ronda) {
        double pu = 0, pc = 0, du = 0, dc = 0;
        if (ronda % 2 == 0) {
            antes(ronda);
            mide(programa, pu, pc);
            antes(ronda);
            mide(desnuda, du, dc);
        } else {
            antes(ronda);
            mide(desnuda, du, dc);
            antes(ronda);
            mide(programa, pu, pc);
        }
        p.push_back(pu);
        d.push_back(du);
        if (du > 0) razones.push_back(pu / du);
        if (dc > 0) razones_cpu.push_back(pc / dc);
    }
    r.programa_us = mediana_de(p);
    r.desnuda_us = mediana_de(d);
    r.razon = mediana_de(razones);
    r.razon_cpu = mediana_de(razones_cpu);
    return r;
}

template <class P, class D>
Alternadas alterna(int rondas, int veces, P&& programa, D&& desnuda) {
    return alterna(rondas, veces, programa, desnuda, [](int) {});
}

// The counters of one alternation, under `prefijo` (razon, razon_cpu, programa_us, desnuda_us),
// with the ratios' aim (`objetivo_razon`, `objetivo_razon_cpu`) when one is given.
inline void anota(benchmark::State& s, const Alternadas& a, double objetivo = 0, const std::string& prefijo = {}) {
    const std::string p = prefijo.empty() ? std::string() : prefijo + "_";
    s.counters[p + "razon"] = a.razon;
    s.counters[p + "razon_cpu"] = a.razon_cpu;
    if (objetivo > 0) {
        s.counters["objetivo_" + p + "razon"] = objetivo;
        s.counters["objetivo_" + p + "razon_cpu"] = objetivo;
    }
    s.counters[p + "programa_us"] = a.programa_us;
    s.counters[p + "desnuda_us"] = a.desnuda_us;
}

}  // namespace tarnex::medida
