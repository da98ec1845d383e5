// Special reports and registers: the yearly 347 listing over 2,000 clients and 50,000 invoices
// beside 50,000 bare totals; the tax-adviser list and the invoices by tax rate over 10,000
// documents beside as many totals; a 100,000-row register filled into its grid and exported; lot
// traceability over 1,000,000 lines.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/totales/CalculoTotales.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/registers/LibroFacturasIva.h"
#include "reports/registers/RegistroReciclaje.h"
#include "reports/registers/TrazabilidadLotes.h"
#include "reports/special/Listado347.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "PrincipalQt.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;
using namespace tarnex::informes;

namespace {

constexpr int Clientes = 2000;
// Each client gets 25 of these invoices: the client is n % 2000 + 1 and 50,000 / 2,000 = 25.
constexpr int Facturas = 50000;
constexpr int Albaranes = 10000;
constexpr int LineasLote = 1000000;
constexpr int FilasRegistro = 100000;

// Fills the company on the first call and hands the same one to later calls. The static shared_ptr
// keeps ownership, so callers must not delete the pointer. It is null when the template company
// does not open, and that result is kept too.
BaseDatos* prepara() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = abre_empresa_plantilla();
        if (!b) return b;
        moneda_euros();
        // The same currency number goes into [Moneda] of each header inserted below.
        estado().MonedaPrincipal = 2;
        // The lines below use 21 and 10, so both rates have to be in this list.
        estado().TiposIVA = {0, 4, 10, 21, 0};
        // One transaction around the whole filling; outside it SQLite would commit each INSERT by
        // itself.
        Transaccion tr(*b);
        // serie() goes in front of the statement and supplies s, whose column n the SELECT turns
        // into rows, so a single Execute writes the whole table.
        b->Execute(serie(Clientes) + QStringLiteral("INSERT INTO [Clientes] ([Codigo],[Razon Social],[NIF]) "
                                                    "SELECT n, 'Cliente ' || n, 'B' || n FROM s"));
        b->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia],[Descripcion]) VALUES ('A1','Articulo')"));
        // Invoices of 2024, two lines each at two rates.
        b->Execute(serie(Facturas) + QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero],[Fecha],[Cliente],[Moneda]) "
                                                    "SELECT n, date('2024-01-01', '+' || (n % 366) || ' days'), n % %1 + 1, 2 FROM s")
                                         .arg(Clientes));
        for (int l : {1, 2})
            b->Execute(serie(Facturas) + QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero],[Linea],[Articulo],"
                                                        "[Descripcion],[Cantidad],[Precio],[Descuento],[IVA]) "
                                                        "SELECT n, %1, 'A1', 'Linea', 2, 10.5 * %1, 0, %2 FROM s")
                                             .arg(l)
                                             .arg(l == 1 ? 21 : 10));
        // 2024 has 366 days, so offsets 0 to 365 reach from 1 January to 31 December and no
        // document leaves the year.
        b->Execute(serie(Albaranes) + QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] ([Numero],[Fecha],[Cliente],[Moneda]) "
                                                     "SELECT n, date('2024-01-01', '+' || (n % 366) || ' days'), n % %1 + 1, 2 FROM s")
                                          .arg(Clientes));
        // The register's lines: ten per note.
        b->Execute(serie(FilasRegistro) + QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] ([Numero],[Linea],[Articulo],"
                                                         "[Descripcion],[Cantidad],[Precio],[Descuento],[IVA]) "
                                                         "SELECT (n - 1) / 10 + 1, (n - 1) % 10 + 1, 'A1', 'Linea', 1, 3, 0, 21 FROM s"));
        tr.confirma();
        return b;
    }();
    return bd.get();
}

// prepara() runs before the loop, where the benchmark clock has not started, so the filling is not
// charged to whichever benchmark comes first.
void BM_Listado347(benchmark::State& e) {
    BaseDatos* bd = prepara();
    for (auto _ : e) benchmark::DoNotOptimize(listado_347(*bd, QStringLiteral("Cliente"), QStringLiteral("Venta"), 2024, QStringLiteral("3005")));
}
BENCHMARK(BM_Listado347)->Unit(benchmark::kMillisecond)->Iterations(1);

// The numbers 1 to Facturas are those prepara() inserted. The totals call takes no database, yet
// prepara() must still run, since it opens and fills the company.
void BM_TotalesFacturas(benchmark::State& e) {
    prepara();
    for (auto _ : e)
        for (int n = 1; n <= Facturas; ++n)
            benchmark::DoNotOptimize(calcula_totales_documento(n, QStringLiteral("Facturas de Venta")));
}
BENCHMARK(BM_TotalesFacturas)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListaAsesoria(benchmark::State& e) {
    BaseDatos* bd = prepara();
    CriteriosRegistro c;
    c.compra = false;
    c.desde = QDate(2024, 1, 1);
    c.hasta = QDate(2024, 12, 31);
    for (auto _ : e) benchmark::DoNotOptimize(registro_asesoria(*bd, c));
}
BENCHMARK(BM_ListaAsesoria)->Unit(benchmark::kMillisecond)->Iterations(1);

// Same yardstick as for the invoices, over the ten-line notes: five times the lines per document,
// at a single rate.
void BM_TotalesAlbaranes(benchmark::State& e) {
    prepara();
    for (auto _ : e)
        for (int n = 1; n <= Albaranes; ++n)
            benchmark::DoNotOptimize(calcula_totales_documento(n, QStringLiteral("Albaranes de Venta")));
}
BENCHMARK(BM_TotalesAlbaranes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LibroFacturasIva(benchmark::State& e) {
    BaseDatos* bd = prepara();
    // The first 10,000 invoices by number fall in the range.
    for (auto _ : e)
        benchmark::DoNotOptimize(libro_facturas_iva(*bd, QDate(2024, 1, 1), QDate(2024, 12, 31), CodigosConta{}));
    // Invoice dates are 1 January 2024 plus n % 366 days, so the whole table lies in the range.
    // The counter is this constant, not a count of the rows returned.
    e.counters["facturas"] = Facturas;
}
BENCHMARK(BM_LibroFacturasIva)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RegistroEnRejillaYExcel(benchmark::State& e) {
    BaseDatos* bd = prepara();
    CriteriosRegistro c;
    c.compra = false;
    c.desde = QDate(2024, 1, 1);
    c.hasta = QDate(2024, 12, 31);
    // Made outside the loop, so creating the folder is not timed; its destructor removes it
    // together with the exported file.
    QTemporaryDir dir;
    for (auto _ : e) {
        // A new grid for each pass, so rows do not pile up from one iteration to the next.
        RejillaInforme g;
        aplica_formato(&g, formato_registro(false, false), {1390, 4420, 1500, 3250, 980, 980});
        const auto r = registro_reciclaje(*bd, c);
        g.agrega_filas(r.filas, Qt::white, Qt::white);
        exporta_rejilla_excel(dir.filePath(QStringLiteral("r.xlsx")), &g);
    }
}
BENCHMARK(BM_RegistroEnRejillaYExcel)->Unit(benchmark::kMillisecond)->Iterations(1);

// The register's query and grid fill alone, without the export.
void BM_RegistroEnRejilla(benchmark::State& e) {
    BaseDatos* bd = prepara();
    CriteriosRegistro c;
    c.compra = false;
    c.desde = QDate(2024, 1, 1);
    c.hasta = QDate(2024, 12, 31);
    for (auto _ : e) {
        RejillaInforme g;
        aplica_formato(&g, formato_registro(false, false), {1390, 4420, 1500, 3250, 980, 980});
        g.agrega_filas(registro_reciclaje(*bd, c).filas, Qt::white, Qt::white);
        // Gives the filled grid a use the optimiser cannot drop. The criteria and format are those
        // of the benchmark above, so the difference between the two times is roughly the export.
        benchmark::DoNotOptimize(g.rowCount());
    }
}
BENCHMARK(BM_RegistroEnRejilla)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TrazabilidadLotes(benchmark::State& e) {
    BaseDatos* bd = prepara();
    // The million lines are added here and not in prepara(), so the benchmarks that run earlier,
    // or without this one, neither wait for them nor carry them in the file. The static lets them
    // in once; a second insertion would repeat the same numbers.
    static const bool lineas = [bd] {
        Transaccion tr(*bd);
        // One header per ten lines, 100,000 in all, shared among suppliers 1 to 50 and dated
        // inside the range asked for below.
        bd->Execute(serie(LineasLote / 10) + QStringLiteral("INSERT INTO [Cabecera Albaranes de Compra] ([Numero],[Fecha],[Proveedor],"
                                                            "[Moneda]) SELECT n, '2024-06-01', n % 50 + 1, 2 FROM s"));
        // n % 20 gives lots L0 to L19, 50,000 lines each. Note 1 holds L1 to L10 and note 2 holds
        // L11 to L19 and L0, so a lot recurs in every second note.
        bd->Execute(serie(LineasLote) + QStringLiteral("INSERT INTO [Lineas Albaranes de Compra] ([Numero],[Linea],[Articulo],"
                                                       "[Cantidad],[Precio],[Lote],[Caducidad]) SELECT (n - 1) / 10 + 1, "
                                                       "(n - 1) % 10 + 1, 'A1', 1, 1, 'L' || (n % 20), '2026-01-31' FROM s"));
        tr.confirma();
        return true;
    }();
    // The article and the year match every line inserted above, so the query gets no help from
    // narrow criteria.
    CriteriosLotes c;
    c.articulo = QStringLiteral("A1");
    c.desde = QDate(2024, 1, 1);
    c.hasta = QDate(2024, 12, 31);
    for (auto _ : e) benchmark::DoNotOptimize(trazabilidad_lotes(*bd, c));
    benchmark::DoNotOptimize(lineas);
}
BENCHMARK(BM_TrazabilidadLotes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
