// The issue run of periodic invoices: listing 1,000 due templates of ten lines (names, pending
// notes, each template's total) and issuing all of them, one transaction each. Every run issues
// a fresh set of templates.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/ventas/FacturasPeriodicas.h"

#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

#include <QDate>

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Measures the periodic invoice run in its two steps, listing the due templates and issuing them.
// prepara sets up the company, payment terms, clients and articles once, and crea_plantillas
// replaces the templates whenever a fresh set is needed. Listing can repeat over one set, whereas
// issuing uses its set up and gets another for each pass. Both check that all 1,000 templates came
// through, so a partial run isn't reported as a fast one.
constexpr int Plantillas = 1000;
// Due date of every template and also both ends of the range asked of listado, so a single day
// selects them all.
const QDate Vence(2026, 1, 31);

bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        EstadoPrograma& e = estado();
        e.RelacionMonedas = 166.386;
        moneda_euros();
        e.CajaRecibos = 1;
        e.EstadoInicialRecibos = QStringLiteral("Pendiente");
        Transaccion tr(*bd);
        // Two payments of 50 %, at 30 and 60 days. Every template refers to this code 1, so it
        // must exist before issuing.
        bd->Execute(QStringLiteral(
            "INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], [Dias Pago 1], "
            "[Porcentaje Pago 1], [Dias Pago 2], [Porcentaje Pago 2]) VALUES (1, 'Dos plazos', 2, 30, 50, 60, 50)"));
        for (int c = 1; c <= 100; ++c)
            bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (?, 'Cliente')"), {c});
        for (int a = 1; a <= 50; ++a)
            bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock]) "
                                       "VALUES (?, 'Articulo', 100000)"),
                        {QStringLiteral("A%1").arg(a)});
        tr.confirma();
        return true;
    }();
    return hecho;
}

// The templates of series 24, all due on the same day; the ones of earlier runs moved on.
void crea_plantillas(BaseDatos& bd) {
    Transaccion tr(bd);
    // Clearing and refilling share one transaction. The same numbers are inserted again below, so
    // the old rows have to go first.
    bd.Execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta Periodicas]"));
    bd.Execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta Periodicas]"));
    const double tasas[] = {21, 10, 4};
    // Numbers 2400001 to 2401000; the client is n % 100 + 1, so the first template goes to client
    // 2 and each of the 100 clients gets ten.
    for (qint32 n = 2400001; n <= 2400000 + Plantillas; ++n) {
        bd.Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta Periodicas] ([Numero], [Fecha], "
                                  "[Cliente], [Forma de Pago], [Moneda], [Periocidad], [Frecuencia], "
                                  "[FechaSiguiente], [activo]) VALUES (?, '2025-12-31', ?, 1, 2, 1, 1, ?, '1')"),
                   {n, n % 100 + 1, Vence});
        for (int l = 1; l <= 10; ++l)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta Periodicas] ([Numero], [Linea], "
                                      "[Articulo], [Cantidad], [Precio], [Descuento], [IVA], [RE]) "
                                      "VALUES (?, ?, ?, ?, ?, 0, ?, 0)"),
                       {n, l, QStringLiteral("A%1").arg((n + l) % 50 + 1), l, 12.5 * l, tasas[l % 3]});
    }
    tr.confirma();
}

void BM_ListadoPlantillas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    // One set is enough for all passes and is made before the clock starts.
    crea_plantillas(*estado().BaseDatosEmpresa);
    EmisionPeriodica emision;
    for (auto _ : s) {
        const auto filas = emision.listado(Vence, Vence);
        if (filas.size() != Plantillas) s.SkipWithError("listing incomplete");
    }
    s.counters["plantillas"] = Plantillas;
}

void BM_EmisionPlantillas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    BaseDatos& bd = *estado().BaseDatosEmpresa;
    EmisionPeriodica emision;
    for (auto _ : s) {
        // Creating the templates and listing them happen with the clock stopped, so only procesa
        // is timed.
        s.PauseTiming();
        crea_plantillas(bd);
        const auto filas = emision.listado(Vence, Vence);
        s.ResumeTiming();
        const auto informe = emision.procesa(filas);
        if (informe.facturas.size() != Plantillas) s.SkipWithError("templates left");
    }
    s.counters["plantillas"] = Plantillas;
}

}  // namespace

// The pass counts are fixed, so the library doesn't repeat the setup while looking for a suitable
// number.
BENCHMARK(BM_ListadoPlantillas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EmisionPlantillas)->Unit(benchmark::kSecond)->Iterations(2);

BENCHMARK_MAIN();
