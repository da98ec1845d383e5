// The formatter runs for every cell of every grid and every field of every print: a million mixed
// values, as a grid of documents would hand them over.
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"

#include <benchmark/benchmark.h>
#include <QDate>
#include <QVariant>
#include <optional>
#include <vector>

using namespace tarnex;

namespace {

// One call's arguments to formatea. An empty tipo means the call names no format, which several of
// the kinds below rely on.
struct Entrada {
    QVariant valor;
    std::optional<int> tipo;
    qint16 digitos = 0;
};

// The index alone decides each entry, so every run formats the same list. The kind comes from i %
// 12 and so changes from one call to the next, as it would across the columns of a grid.
std::vector<Entrada> valores_mezclados(std::size_t n) {
    std::vector<Entrada> v;
    v.reserve(n);
    const QDate base(2024, 1, 1);
    for (std::size_t i = 0; i < n; ++i) {
        const int k = static_cast<int>(i);
        // Covers both signs: -5000.125 at k = 0, still negative at k = 3649, and up to 131998.505
        // at k = 99999, after which the amounts repeat.
        const double importe = (k % 100000) * 1.37 - 5000.125;
        switch (i % 12) {
            case 0:
                v.push_back({qint32(k * 7 - 300000), {}, 0});
                break;
            case 1:
                v.push_back({qint32(k % 99999), formato::Codigo, 0});
                break;
            case 2:
                // Stays between 2400000 and 2499999, so the number always has exactly the seven
                // digits asked for.
                v.push_back({qint32(2400000 + k % 100000), {}, 7});
                break;
            case 3:
                v.push_back({importe, formato::Euros, 0});
                break;
            case 4:
                v.push_back({importe, formato::Cantidades, 0});
                break;
            case 5:
                v.push_back({importe / 3, formato::DosASeisDecimales, 0});
                break;
            case 6:
                v.push_back({importe, formato::CincoDecimales, 0});
                break;
            case 7:
                v.push_back({importe * 1000, {}, 0});
                break;
            case 8:
                v.push_back({double(k % 50000), {}, 0});
                break;
            case 9:
                v.push_back({base.addDays(k % 3000), {}, 0});
                break;
            case 10:
                v.push_back({(k & 1) == 0, {}, 0});
                break;
            default:
                v.push_back({QStringLiteral("Artículo %1").arg(k % 1000), {}, 0});
                break;
        }
    }
    return v;
}

void BM_FormateaMezclados(benchmark::State& state) {
    auto& e = estado();
    // These settings live in the shared program state, so they outlast this benchmark. They are
    // fixed before the loop so that every pass formats with the same decimals.
    e.DecPesetas = 0;
    e.DecEuros = e.DecCantidades = e.DecDescuento = e.DecTotalDocumento = e.DecSumasDocumento = 2;
    // Built outside the loop, so creating the million QVariants is not timed.
    const auto valores = valores_mezclados(1000000);
    for (auto _ : state) {
        qsizetype total = 0;
        for (const Entrada& v : valores) total += formatea(v.valor, v.tipo, v.digitos).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(valores.size()));
}
BENCHMARK(BM_FormateaMezclados)->Unit(benchmark::kMillisecond);

void BM_RedondeaYLee(benchmark::State& state) {
    // The texts are formatted before timing starts; the loop measures only reading them back,
    // multiplying and rounding.
    std::vector<QString> textos;
    for (int k = 0; k < 1000; ++k) textos.push_back(formatea(k * 12.345 + 0.005, formato::Euros));
    for (auto _ : state) {
        double s = 0;
        for (const QString& t : textos) s += redondea(a_doble(t) * 1.21, 2);
        benchmark::DoNotOptimize(s);
    }
    // The 1000 is the number of texts built above; change both together or the rate per item is
    // wrong.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_RedondeaYLee);

}  // namespace

BENCHMARK_MAIN();
