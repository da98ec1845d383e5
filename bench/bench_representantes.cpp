// The agents window: opening it on 100,000 agents beside the suppliers window on as many
// suppliers; the statistics and accumulated figures over 10,000 invoices of 5 lines beside the
// bare totals and commissions they need; 1,000 annotation lines loaded and saved.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"
#include "documents/RegistroDocumentos.h"
#include "masters/agents/LogicaRepresentantes.h"
#include "masters/agents/frmRepresentantes.h"
#include "masters/suppliers/frmProveedores.h"
#include "ui/dialogs/Anotaciones.h"

#include <QDate>
#include <benchmark/benchmark.h>

#include "comun/AperturaVentana.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Both the number of invoices filled in and the count that the statistics must give back, so the
// fill and the check cannot drift apart.
constexpr int Facturas = 10000;
// A fixed day, so that the invoice dates, counted back from it, and the accumulated figures, asked
// for as of it, do not change with the day of the run.
const QDate Hoy(2024, 12, 15);

// The fill runs once per process, inside the initialiser of a static, and its result is kept: a
// failed opening is not tried again, and every later benchmark gets the same false.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        registra_documentos();
        // One transaction spans the whole fill, the suppliers included; without it each of these
        // inserts would commit separately.
        Transaccion tr(*bd);
        for (int i = 1; i <= 100000; ++i) {
            bd->Execute(QStringLiteral("INSERT INTO Representantes (Codigo, Nombre) VALUES (?, ?)"),
                        {i, QStringLiteral("Representante %1").arg(i)});
        }
        // Counts lines across all invoices without restarting: invoice 1 takes 1 to 5 and invoice
        // 2 takes 6 to 10.
        qint32 id = 0;
        for (int n = 1; n <= Facturas; ++n) {
            // Every invoice goes to agent 1, the one the figures below ask for. Dates fall 0 to
            // 719 days before Hoy: invoice 719 is the oldest of its round and 720 falls on Hoy
            // again.
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Cliente], [Fecha], "
                                       "[Moneda], [Representante], [Comision], [Aplicar Comision]) "
                                       "VALUES (?, 1, ?, 2, 1, 5, 'Total')"),
                        {n, Hoy.addDays(-(n % 720))});
            // The quantity is the line number and the price 10, so each invoice adds up to 10 + 20
            // + 30 + 40 + 50 = 150 before tax.
            for (int l = 1; l <= 5; ++l)
                bd->Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], [idLin], "
                                           "[Articulo], [Cantidad], [Precio], [IVA]) VALUES (?, ?, ?, 'A1', ?, 10, 21)"),
                            {n, l, ++id, l});
        }
        inserta_proveedores(*bd, 100000);
        tr.confirma();
        usuario_con_derechos(QStringLiteral("PEPE"), {"C51", "C52", "C53", "C54"});
        return true;
    }();
    return hecho;
}

// The argument is evaluated before the call, so the fill is over by the time mide_apertura starts.
void BM_AbreProveedoresJunto(benchmark::State& s) { mide_apertura<frmProveedores>(s, prepara()); }
BENCHMARK(BM_AbreProveedoresJunto)->Unit(benchmark::kMillisecond);

void BM_AbreRepresentantes(benchmark::State& s) { mide_apertura<frmRepresentantes>(s, prepara()); }
BENCHMARK(BM_AbreRepresentantes)->Unit(benchmark::kMillisecond);

// What the statistics cannot do without: a total and a commission per invoice.
void BM_TotalesYComisionesSolos(benchmark::State& s) {
    // After SkipWithError the loop below makes no pass, so no return is needed here.
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        double suma = 0;
        for (int n = 1; n <= Facturas; ++n) {
            suma += a_doble(total_documento(n, QStringLiteral("Facturas de Venta"), QString(), QStringLiteral("Total"), true));
            suma += a_doble(comision_documento(n, QStringLiteral("Facturas de Venta"), QString()));
        }
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_TotalesYComisionesSolos)->Unit(benchmark::kMillisecond);

void BM_EstadisticasRepresentante(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        const QStringList v = estadisticas_representante(1, {}, {QString()}, false);
        // Checked on every pass, as position 1 of the list holds the invoice count as text.
        if (a_doble(v.value(1)) != Facturas) s.SkipWithError("unexpected count");
    }
}
BENCHMARK(BM_EstadisticasRepresentante)->Unit(benchmark::kMillisecond);

void BM_AcumuladosRepresentante(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        const auto filas = acumulados_representante(1, {QString()}, false, Hoy);
        benchmark::DoNotOptimize(filas.size());
    }
}
BENCHMARK(BM_AcumuladosRepresentante)->Unit(benchmark::kMillisecond);

void BM_AnotacionesMilLineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    std::vector<LineaAnotacion> lineas;
    for (int i = 0; i < 1000; ++i) lineas.push_back({QStringLiteral("01-01-2024"), QStringLiteral("Línea %1").arg(i)});
    BaseDatos& bd = base_datos_empresa();
    for (auto _ : s) {
        {
            // The block ends the transaction before the lines are read back.
            Transaccion tr(bd);
            escribe_anotaciones(bd, QStringLiteral("Representantes"), QStringLiteral("1"), lineas);
            tr.confirma();
        }
        // Each pass writes under the same key, so the writing has to replace what was there: if it
        // added instead, the second pass would find 2,000 lines.
        if (lee_anotaciones(bd, QStringLiteral("Representantes"), QStringLiteral("1")).size() != 1000)
            s.SkipWithError("lines lost");
    }
}
BENCHMARK(BM_AnotacionesMilLineas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }
