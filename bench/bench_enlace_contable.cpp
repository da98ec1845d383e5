// The accounting links over 10,000 sales invoices of five lines: the first beside the totals
// engine alone over the same invoices, the second beside the first, each pair in the same run.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/totales/CalculoTotales.h"
#include "exchange/dbase_link/ProcesoEnlace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <shapefil.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Both benchmarks export the same invoices, which prepara inserts once per process together with
// their client and the DBF templates. peticion gives the two links an identical request, so only
// the variant passed to exporta_enlace differs. Each iteration first runs its yardstick with the
// benchmark's clock paused, then the export under measure, and the counters report both times and
// their ratio.
const int Facturas = medida::a_escala(10000, 200);
const QString Ventas = QStringLiteral("Facturas de Venta");

// Makes an empty DBF table from tuples of column name, type letter, width and decimals. shapelib
// puts its own lower-case .dbf on the base name, so the table is created without a suffix and then
// renamed: XDIARIO_CONTAPLUS becomes XDIARIO_CONTAPLUS.dbf and ends as XDIARIO_CONTAPLUS.DBF.
void plantilla(const QString& nombre, const std::vector<std::tuple<const char*, char, int, int>>& columnas) {
    const QString base = carpeta().filePath(QFileInfo(nombre).completeBaseName());
    // A code page given as LDID/ is stored in the table's header, so shapelib writes no .cpg file
    // beside it.
    DBFHandle h = DBFCreateEx(QFile::encodeName(base).constData(), "LDID/87");
    for (const auto& [n, t, a, d] : columnas) DBFAddNativeFieldType(h, n, t, a, d);
    // With no records added, the header reaches the disk only on closing, so the close has to come
    // before the rename.
    DBFClose(h);
    QFile::rename(base + QStringLiteral(".dbf"), carpeta().filePath(nombre));
}

bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        estado().RelacionMonedas = 166.386;
        moneda_euros();
        Transaccion tr(*bd);
        bd->Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (1, 'Cliente Uno')"));
        inserta_facturas_cinco_lineas(*bd, Facturas);
        // Runs once the invoices are in and before the commit. As part of prepara, its cost stays
        // out of every timing.
        for (int n = 1; n <= Facturas; ++n) SelloHashDocumento(Ventas, n, true);
        tr.confirma();
        // IVA, at width 5 with 2 decimals, holds up to 99.99, the point taking one place. The PTA
        // amounts have no decimals and the EURO ones have two.
        const std::vector<std::tuple<const char*, char, int, int>> diario = {
            {"ASIEN", 'N', 6, 0},     {"FECHA", 'D', 8, 0},     {"SUBCTA", 'C', 12, 0},  {"CONTRA", 'C', 12, 0},
            {"PTADEBE", 'N', 16, 0},  {"CONCEPTO", 'C', 25, 0}, {"PTAHABER", 'N', 16, 0}, {"FACTURA", 'N', 8, 0},
            {"BASEIMPO", 'N', 16, 0}, {"IVA", 'N', 5, 2},       {"RECEQUIV", 'N', 5, 2}, {"DOCUMENTO", 'C', 10, 0},
            {"MONEDAUSO", 'C', 1, 0}, {"EURODEBE", 'N', 16, 2}, {"EUROHABER", 'N', 16, 2}, {"BASEEURO", 'N', 16, 2}};
        const std::vector<std::tuple<const char*, char, int, int>> subcuentas = {
            {"COD", 'C', 12, 0},       {"TITULO", 'C', 30, 0},    {"NIF", 'C', 15, 0},      {"DOMICILIO", 'C', 35, 0},
            {"POBLACION", 'C', 25, 0}, {"PROVINCIA", 'C', 20, 0}, {"CODPOSTAL", 'C', 5, 0}};
        // Both links get the same two structures under their own suffix, four tables in all.
        for (const char* enlace : {"CONTAPLUS", "CONTABILIDAD"}) {
            plantilla(QStringLiteral("XDIARIO_%1.DBF").arg(QLatin1String(enlace)), diario);
            plantilla(QStringLiteral("XSUBCTA_%1.DBF").arg(QLatin1String(enlace)), subcuentas);
        }
        return true;
    }();
    return hecho;
}

PeticionEnlace peticion() {
    PeticionEnlace p;
    p.tipo = Ventas;
    p.carpeta = carpeta().filePath(QStringLiteral("Enlace"));
    p.cuentas = {QStringLiteral("430"),     QStringLiteral("400"),     QStringLiteral("477"),
                 QStringLiteral("472"),     QStringLiteral("475"),     QStringLiteral("7"),
                 QStringLiteral("7000001"), QStringLiteral("6000001"), QStringLiteral("5700001")};
    p.desde = QStringLiteral("1");
    // The range follows Facturas, whichever size a_escala chose, so the exported count can be
    // checked against that same constant.
    p.hasta = QString::number(Facturas);
    return p;
}

// Wall-clock seconds for the totals of every invoice, one by one; DoNotOptimize keeps the compiler
// from dropping totals nobody reads.
double segundos_totales() {
    QElapsedTimer r;
    r.start();
    for (int n = 1; n <= Facturas; ++n) benchmark::DoNotOptimize(calcula_totales_documento(n, Ventas).Total);
    return r.nsecsElapsed() / 1e9;
}

// One export of a link, with the totals alone measured just before it.
void mide_enlace(benchmark::State& s, const VarianteEnlace& v) {
    if (!prepara()) s.SkipWithError("no company");
    double totales = 0, enlace = 0;
    for (auto _ : s) {
        s.PauseTiming();
        totales = segundos_totales();
        s.ResumeTiming();
        // The export has a stopwatch of its own because the ratio needs its time inside the
        // function, where the benchmark's own figure is not at hand.
        QElapsedTimer r;
        r.start();
        const int n = exporta_enlace(peticion(), v, [] {});
        enlace = r.nsecsElapsed() / 1e9;
        // An export that left invoices out would look faster than it is, so a short count marks
        // the run as failed.
        if (n != Facturas) s.SkipWithError("not every invoice was exported");
    }
    s.counters["totales_s"] = totales;
    s.counters["enlace_s"] = enlace;
    // An export of 3 s over totals of 2 s gives 1.5; a yardstick of zero gives 0 instead of a
    // division by zero.
    s.counters["veces_totales"] = totales > 0 ? enlace / totales : 0;
}

void BM_EnlaceContaplus10000Facturas(benchmark::State& s) { mide_enlace(s, variante_contaplus()); }
// The counters keep the last iteration's times, so a single iteration makes them describe the
// whole run.
BENCHMARK(BM_EnlaceContaplus10000Facturas)->Unit(benchmark::kSecond)->Iterations(1);

// The second link, with the first one's run over the same invoices measured just before it.
void BM_EnlaceContabilidad10000Facturas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    double primero = 0, segundo = 0;
    for (auto _ : s) {
        s.PauseTiming();
        QElapsedTimer r;
        r.start();
        exporta_enlace(peticion(), variante_contaplus(), [] {});
        primero = r.nsecsElapsed() / 1e9;
        s.ResumeTiming();
        // Restarted after the first link has been read off, so segundo covers the second export
        // alone.
        r.restart();
        const int n = exporta_enlace(peticion(), variante_contabilidad(), [] {});
        segundo = r.nsecsElapsed() / 1e9;
        if (n != Facturas) s.SkipWithError("not every invoice was exported");
    }
    s.counters["primer_enlace_s"] = primero;
    s.counters["enlace_s"] = segundo;
    s.counters["veces_primero"] = primero > 0 ? segundo / primero : 0;
}
BENCHMARK(BM_EnlaceContabilidad10000Facturas)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
