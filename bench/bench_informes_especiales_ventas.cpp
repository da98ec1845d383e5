// The sales summary of a year of 20,000 documents and 200,000 lines; the time clock's first page
// over 1,000,000 events; the brewer's files from 200,000 delivery-note lines beside the same query
// read bare ("relacion" is the files' time over the bare read's).

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "reports/registers/InformeCervecera.h"
#include "reports/registers/frmControlPresencia.h"
#include "reports/special/ResumenVentas.h"

#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;
using namespace tarnex::informes;

namespace {

constexpr int DocumentosPorClase = 5000;   // four kinds: 20,000 documents
constexpr int LineasPorDocumento = 10;     // 200,000 lines
// At n / 1000 days from 2020-01-01 the events cover about a thousand days, a thousand events a
// day.
constexpr int Eventos = 1000000;
// Keep this even. Events go to employee n % 39 + 2 and odd n is an entry, so one employee's events
// lie 39 apart and alternate between entry and exit. An odd count would give an even step, and
// each employee would have events of one kind only.
constexpr int Empleados = 40;
// Keep this at 100,000 or less: these notes are numbered from 2300001 in the same table as the
// 2024 notes, which start at 2400001.
constexpr int AlbaranesCervecera = 20000;  // ten lines each: 200,000 lines

// Built on the first call and shared by the benchmarks of this program; the static shared_ptr owns
// it. Null if the template company does not open.
BaseDatos* prepara() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = abre_empresa_plantilla();
        if (!b) return b;
        moneda_euros();
        estado().MonedaPrincipal = 2;
        // Holds all the inserts up to confirma() in one transaction, sparing SQLite a commit per
        // statement.
        Transaccion tr(*b);
        b->Execute(serie(2000) + QStringLiteral("INSERT INTO [Clientes] ([Codigo],[Razon Social],[Domicilio],[Poblacion],"
                                                "[Codigo Postal],[NIF]) SELECT n, 'Cliente ' || n, 'Calle ' || n, "
                                                "'Bilbao', '48001', 'B' || n FROM s"));
        // Only CE can reach the brewer's query, which asks for supplier 5 and a non-empty supplier
        // reference. A1 fails both conditions, so the year's lines stay out of it.
        b->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia],[Descripcion],[Proveedor 1],[Referencia Proveedor 1]) "
                                  "VALUES ('A1','Articulo',1,''),('CE','Cerveza',5,'MH-0101')"));
        // The year's documents of the four kinds, spread over 2024.
        for (const char* clase : {"Presupuestos de Venta", "Pedidos de Clientes", "Albaranes de Venta", "Facturas de Venta"}) {
            // Numbers run from 2400001 to 2405000 in each kind. The modulo signs are followed by a
            // space, so arg() does not take them for place markers and replaces only %1.
            b->Execute(serie(DocumentosPorClase) +
                       QStringLiteral("INSERT INTO [Cabecera %1] ([Numero],[Fecha],[Cliente],[Moneda],[Descuento PP],"
                                      "[Retencion]) SELECT 2400000 + n, date('2024-01-01', '+' || (n % 366) || ' days'), "
                                      "n % 2000 + 1, 2, n % 3, 0 FROM s")
                           .arg(QLatin1String(clase)));
            b->Execute(serie(DocumentosPorClase * LineasPorDocumento) +
                       QStringLiteral("INSERT INTO [Lineas %1] ([Numero],[Linea],[Articulo],[Descripcion],[Cantidad],"
                                      "[Precio],[Descuento],[Coste],[IVA],[RE]) SELECT 2400000 + (n - 1) / %2 + 1, "
                                      "(n - 1) % %2 + 1, 'A1', 'Linea', 2, 10.5, n % 5, 6, 21, 0 FROM s")
                           .arg(QLatin1String(clase))
                           .arg(LineasPorDocumento));
        }
        // The brewer's notes, in March 2023 under series 23.
        b->Execute(serie(AlbaranesCervecera) +
                   QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] ([Numero],[Fecha],[Cliente],[Moneda]) "
                                  "SELECT 2300000 + n, date('2023-03-01', '+' || (n % 31) || ' days'), n % 2000 + 1, 2 "
                                  "FROM s"));
        // The lines carry article CE and discounts from 0 to 10. Their headers fall on 1 to 31
        // March 2023, so the brewer's query picks up all 200,000.
        b->Execute(serie(AlbaranesCervecera * 10) +
                   QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] ([Numero],[Linea],[Articulo],[Descripcion],"
                                  "[Cantidad],[Precio],[Descuento],[IVA]) SELECT 2300000 + (n - 1) / 10 + 1, "
                                  "(n - 1) % 10 + 1, 'CE', 'Cerveza', 24, 1.5, n % 11, 21 FROM s"));
        // The clock: employees 1 to 40, every one with events but the first, who never clocked in.
        b->Execute(serie(Empleados) + QStringLiteral("INSERT INTO [Empleados] ([Codigo],[Nombre]) SELECT n, 'Empleado ' || n FROM s"));
        // Odd n is an entry and even n an exit. The employee is n % 39 + 2, from 2 to 40: event 78
        // is an exit of employee 2.
        b->Execute(serie(Eventos) + QStringLiteral("INSERT INTO [ControlPersonal] ([accion],[Personal],[fecha],[Hora]) "
                                                   "SELECT CASE WHEN n % 2 THEN 'Entrada' ELSE 'Salida' END, "
                                                   "n % %1 + 2, date('2020-01-01', '+' || (n / 1000) || ' days'), "
                                                   "'1899-12-30 08:00:00' FROM s")
                                        .arg(Empleados - 1));
        tr.confirma();
        return b;
    }();
    return bd.get();
}

void BM_ResumenAnual(benchmark::State& state) {
    BaseDatos* bd = prepara();
    for (auto _ : state) benchmark::DoNotOptimize(resumen_ventas(*bd, QDate(2024, 12, 31), false));
}
BENCHMARK(BM_ResumenAnual)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PaginaControlPresencia(benchmark::State& state) {
    prepara();
    for (auto _ : state) {
        // Made with new so that its deletion can sit between PauseTiming and ResumeTiming; a local
        // window would be destroyed on the clock. The window is not shown, so the time is that of
        // its construction.
        auto* w = new frmControlPresencia;
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaginaControlPresencia)->Unit(benchmark::kMillisecond)->Iterations(3);

// The generation's own query, only read.
double lectura_desnuda(BaseDatos& bd) {
    QElapsedTimer t;
    // Started before the query is opened, so preparing and sorting count as well as reading the
    // rows.
    t.start();
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT C.[Fecha], C.[Numero], C.[Cliente], L.[Cantidad], L.[Precio], L.[Descuento], "
                       "A.[Referencia Proveedor 1] FROM ([Cabecera Albaranes de Venta] AS C INNER JOIN [Lineas Albaranes de Venta] AS L "
                       "ON C.[Numero] = L.[Numero]) INNER JOIN [Articulos] AS A ON L.[Articulo] = A.[Referencia] "
                       "WHERE C.[Fecha] >= ? AND C.[Fecha] < ? AND A.[Proveedor 1] = ? AND A.[Referencia Proveedor 1] <> '' "
                       "AND C.[Numero] BETWEEN ? AND ? ORDER BY C.[Numero], L.[Linea]"),
        TipoRecordset::Dinamico, {QDate(2023, 3, 1), QDate(2023, 4, 1), 5, 2300000, 2399999});
    // Testing each of the seven selected columns makes the loop fetch every value, not just step
    // over rows. The sum is handed to DoNotOptimize so that the work is kept.
    qint64 n = 0;
    for (; !rs->Eof(); rs->MoveNext())
        for (int i = 0; i < 7; ++i) n += rs->valor(i).isValid();
    benchmark::DoNotOptimize(n);
    // Nanoseconds to milliseconds, the unit of the files' time it is divided into.
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void BM_LecturaCervecera(benchmark::State& state) {
    BaseDatos* bd = prepara();
    // The returned time is not needed here, as the benchmark's own clock covers the call.
    for (auto _ : state) lectura_desnuda(*bd);
}
BENCHMARK(BM_LecturaCervecera)->Unit(benchmark::kMillisecond)->Iterations(1);

// The least of three runs of each, so that a busy moment of the machine does not decide.
void BM_FicherosCervecera(benchmark::State& state) {
    BaseDatos* bd = prepara();
    // Start values above any real time, so the first run always replaces them.
    double desnuda = 1e300, ficheros = 1e300;
    for (auto _ : state) {
        // The bare read is repeated next to each generation, under similar machine load, but off
        // the benchmark's clock. The reported time is therefore that of the files alone.
        state.PauseTiming();
        desnuda = std::min(desnuda, lectura_desnuda(*bd));
        state.ResumeTiming();
        QStringList lineas;
        // A second clock beside the benchmark's, because the minimum needs the time of each single
        // run.
        QElapsedTimer t;
        t.start();
        // Supplier 5, series 23 and March 2023 select the same lines as the bare read. Its last
        // day is given as 31 March, while the bare query uses an open end of 1 April.
        const auto r = genera_ficheros_cervecera(*bd, {QDate(2023, 3, 1), QDate(2023, 3, 31), "5", "23", "1234567"}, lineas);
        ficheros = std::min(ficheros, static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (!r.error.isEmpty() || r.ruta_ventas.isEmpty()) state.SkipWithError("no files written");
    }
    // Least against least: 300 ms for the files and 200 ms for the bare read would give 1.5.
    state.counters["relacion"] = ficheros / desnuda;
}
BENCHMARK(BM_FicherosCervecera)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The time clock benchmark builds a widget, and Qt needs a QApplication before any widget exists,
// so the benchmarks run through ejecuta_con_ventanas.
int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }
