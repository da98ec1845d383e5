// The article cost update over the template company: the last and average purchase prices of
// 20,000 articles from 500,000 purchase invoice lines (with pulled delivery notes), and the copy
// of the last purchase price into the cost of 100,000 sales delivery-note lines.

#include "comun/EmpresaMedida.h"
#include "core/data/BaseDatos.h"
#include "documents/herramientas/ActualizacionCostes.h"

#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// These three sizes are set before main runs, and the loops in empresa and the article modulos
// take their bounds from them. With 20,000 articles and 500,000 purchase lines there are about 25
// lines per article.
const int Articulos = medida::a_escala(20000, 400);
const int LineasCompra = medida::a_escala(500000, 5000);
const int LineasVenta = medida::a_escala(100000, 1000);

// Filled on the first call and shared by the three benchmarks. Nothing restores the data between
// iterations, so what one update writes is there for the next.
std::shared_ptr<BaseDatos> empresa() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = medida::abre_empresa_plantilla();
        medida::moneda_euros();
        Transaccion t(*b);
        // Leaves only the articles inserted below, so that their number is exactly Articulos.
        b->Execute("DELETE FROM Articulos");
        for (int a = 0; a < Articulos; ++a)
            b->Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES (?, ?)",
                       {QStringLiteral("A%1").arg(a), QStringLiteral("Articulo %1").arg(a)});
        // Notes 1 to 100 are the ones the purchase invoices can name: 500,000 / 5,000 = 100.
        for (int n = 1; n <= 100; ++n) {
            b->Execute("INSERT INTO [Cabecera Albaranes de Compra] (Numero, Proveedor) VALUES (?, 1)", {n});
            for (int l = 1; l <= 20; ++l)
                b->Execute("INSERT INTO [Lineas Albaranes de Compra] (Numero, Linea, Articulo, Cantidad, precio, Coste) "
                           "VALUES (?, ?, ?, 1, ?, ?)",
                           {n, l, QStringLiteral("A%1").arg((n * 20 + l) % Articulos), 3.0 + l, 2.0 + l});
        }
        for (int i = 1; i <= LineasCompra; ++i) {
            const QString art = i % 5000 == 0 ? QStringLiteral("ALBARAN %1").arg(i / 5000)
                                               : QStringLiteral("A%1").arg(i % Articulos);
            b->Execute("INSERT INTO [Lineas Facturas de Compra] (Numero, Linea, Articulo, Cantidad, precio, Coste) "
                       "VALUES (?, ?, ?, 1, ?, ?)",
                       {i / 100 + 1, i % 100 + 1, art, 1.0 + i % 50, 0.5 + i % 40});
        }
        // Must stay equal to the date in BM_CopiaCostes, whose range starts and ends on that day;
        // otherwise the sales notes would fall outside it.
        const QDate dia(2024, 3, 15);
        // Ten lines per note, so the number of notes is a tenth of LineasVenta.
        for (int n = 1; n <= LineasVenta / 10; ++n) {
            b->Execute("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Cliente, Fecha) VALUES (?, 1, ?)", {n, dia});
            for (int l = 1; l <= 10; ++l)
                b->Execute("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea, Articulo, Cantidad, Precio) "
                           "VALUES (?, ?, ?, 1, 10)",
                           {n, l, QStringLiteral("A%1").arg((n * 10 + l) % Articulos)});
        }
        t.confirma();
        return b;
    }();
    return bd;
}

void BM_UltimosPrecios(benchmark::State& s) {
    auto bd = empresa();
    for (auto _ : s) benchmark::DoNotOptimize(actualiza_ultimos_precios(*bd));
}
BENCHMARK(BM_UltimosPrecios)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CostesUltimoPrecio(benchmark::State& s) {
    auto bd = empresa();
    for (auto _ : s) benchmark::DoNotOptimize(actualiza_costes_ultimo_precio(*bd));
}
BENCHMARK(BM_CostesUltimoPrecio)->Unit(benchmark::kMillisecond)->Iterations(3);

// Works on the articles as the benchmarks before it left them; when a filter runs it alone, they
// are as empresa inserted them.
void BM_CopiaCostes(benchmark::State& s) {
    auto bd = empresa();
    const QDate dia(2024, 3, 15);
    // Keeping the returned line count stops the compiler from discarding the result.
    for (auto _ : s) benchmark::DoNotOptimize(copia_costes(*bd, true, true, dia, dia).lineas);
}
BENCHMARK(BM_CopiaCostes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return medida::ejecuta_con_ventanas(argc, argv); }
