// Listings: the sales invoices with their tax breakdown (10,000 invoices of ten lines) beside the
// same listing with the total alone; the debtor clients (2,000 clients, 40,000 invoices); and the
// grid of the report windows: 50,000 rows of 12 columns filled beside the list grid's own
// filling, sorted by a column, and written as a spreadsheet.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/ControlesDatos.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/listados/ConsultaListado.h"
#include "reports/listados/DefinicionListado.h"
#include "reports/listados/RellenaListado.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QDate>
#include <QDir>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;
using namespace tarnex::listados;

namespace {

// Times the listing engine and the report grid on one template company that prepara fills once and
// every database benchmark shares. The listing benchmarks build a definition, let prepara_listado
// complete it and run it through lista. The grid benchmarks take their cells from fila: llena puts
// them in a report grid as text, and BM_MostrarGrid stores the same values in a table and reads
// them back. Sorting and exporting fill their grid before the timed loop, so their figures leave
// the filling out.
constexpr int Facturas = 10000;
constexpr int LineasPorFactura = 10;
constexpr int Clientes = 2000;
constexpr int FacturasClientes = 40000;
constexpr int Filas = 50000;
constexpr int Columnas = 12;

// The static local runs the lambda on the first call only and keeps the database alive until the
// program ends, so callers may hold the raw pointer. If the template can't be opened the result is
// null for the whole run, with no second try; callers that need data test it first.
BaseDatos* prepara() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = abre_empresa_plantilla();
        if (!b) return b;
        moneda_euros();
        EstadoPrograma& e = estado();
        e.MonedaPrincipal = 2;
        e.TiposIVA = {0, 4, 10, 21, 0};
        e.TiposRE = {0, 0.5, 1.4, 5.2, 0};
        // One transaction holds all 142,000 inserts (2,000 clients, 40,000 invoices, 100,000
        // lines), which avoids a commit per row.
        Transaccion tr(*b);
        for (int c = 1; c <= Clientes; ++c)
            b->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo],[Razon Social],[Poblacion]) VALUES (?,?,?)"),
                       {c, QStringLiteral("Cliente %1").arg(c), QStringLiteral("Pueblo")});
        // Both listings share one run of invoice numbers: 1 to 40,000 get a header, and only the
        // first 10,000 get lines.
        const int total = std::max(Facturas, FacturasClientes);
        for (int n = 1; n <= total; ++n) {
            // Days run from 1 January to 30 December 2024 and start again every 365 invoices. The
            // client is n % 2000 + 1, so invoice 1999 goes to client 2000 and invoice 2000 to
            // client 1; each client ends up with 20 invoices.
            b->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero],[Fecha],[Cliente],[Moneda]) "
                                      "VALUES (?,?,?,2)"),
                       {n, QDate(2024, 1, 1).addDays(n % 365), n % Clientes + 1});
            if (n > Facturas) continue;
            for (int l = 1; l <= LineasPorFactura; ++l)
                b->Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero],[Linea],[Articulo],"
                                          "[Descripcion],[Cantidad],[Precio],[IVA]) VALUES (?,?,?,?,?,?,?)"),
                           {n, l, QStringLiteral("A%1").arg(l), QStringLiteral("Articulo %1").arg(l), l % 3 + 1,
                            9.95 + l, l % 2 ? 21 : 10});
        }
        tr.confirma();
        return b;
    }();
    return bd.get();
}

// The source and the query object are local, so nothing in them carries over from one run to the
// next. The result of prepara is dereferenced untested: callers check it beforehand.
int lista(DefinicionListado& d) {
    FuenteEmpresa fuente;
    ConsultaListado c;
    return ejecuta_listado(d, *prepara(), fuente, c).listados;
}

void BM_FacturasDesglose(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no template");
    for (auto _ : s) {
        DefinicionListado d;
        d.Tabla = QStringLiteral("Cabecera Facturas de Venta");
        d.tabla2 = QStringLiteral("Facturas de Venta");
        // The argument picks the case: 1 sets model 8509, while 0 leaves the model at 0 and marks
        // the "Total" field by hand, after prepara_listado has worked on the definition.
        d.modelo = s.range(0) ? 8509 : 0;
        // A fixed date, later than every stored invoice, keeps the run independent of the day it
        // is made.
        prepara_listado(d, *prepara(), QDate(2025, 3, 15));
        if (!s.range(0)) d.marca(QStringLiteral("Total"));
        benchmark::DoNotOptimize(lista(d));
    }
}
// 0: "Total" alone; 1: the breakdown report.
BENCHMARK(BM_FacturasDesglose)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The definition is built again in each pass because lista takes it by non-const reference; its
// preparation is part of the measured time.
void BM_ClientesDeudores(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no template");
    for (auto _ : s) {
        DefinicionListado d;
        d.Tabla = QStringLiteral("Clientes");
        d.modelo = 8201;
        prepara_listado(d, *prepara(), QDate(2025, 3, 15));
        benchmark::DoNotOptimize(lista(d));
    }
}
BENCHMARK(BM_ClientesDeudores)->Iterations(1)->Unit(benchmark::kMillisecond);

// Gives row r as text, with values from 0 to 99999 that depend on r and c alone. Row 1, column 3
// is 7919 + 93 = 8012; row 13, column 0 is 102947 % 100000 = 2947, so the rows don't arrive
// sorted. The largest product, 49999 * 7919, still fits in a 32-bit int.
QStringList fila(int r) {
    QStringList t;
    for (int c = 0; c < Columnas; ++c) t << QStringLiteral("%1").arg((r * 7919 + c * 31) % 100000);
    return t;
}

// Empties the grid before adding columns, so the same grid can be filled again. The 50,000 rows of
// text are made on the first call and reused by later ones. Column 3 alone gets true as its last
// argument; it is also the number BM_RejillaOrden sorts by.
void llena(informes::RejillaInforme& g) {
    g.vacia();
    for (int c = 0; c < Columnas; ++c) g.agrega_columna(QStringLiteral("Columna %1").arg(c), 1200, 7, c == 3);
    static const std::vector<QStringList> filas = [] {
        std::vector<QStringList> r;
        for (int i = 0; i < Filas; ++i) r.push_back(fila(i));
        return r;
    }();
    g.agrega_filas(filas, Qt::white, Qt::lightGray);
}

void BM_RejillaLlenado(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no template");
    informes::RejillaInforme g;
    for (auto _ : s) llena(g);
}
BENCHMARK(BM_RejillaLlenado)->Iterations(1)->Unit(benchmark::kMillisecond);

// The list grid's own filling of the same number of cells, read from the database.
void BM_MostrarGrid(benchmark::State& s) {
    BaseDatos* bd = prepara();
    if (!bd) return s.SkipWithError("no template");
    // The library may call a benchmark function more than once, and a second CREATE TABLE of the
    // same name would fail, hence the static. The values are those of fila turned into integers,
    // with one placeholder per column.
    static const bool tabla = [bd] {
        QStringList cols;
        for (int c = 0; c < Columnas; ++c) cols << QStringLiteral("c%1 INTEGER").arg(c);
        bd->Execute(QStringLiteral("CREATE TABLE Medida (%1)").arg(cols.join(',')));
        Transaccion tr(*bd);
        QStringList marcas(Columnas, QStringLiteral("?"));
        for (int r = 0; r < Filas; ++r) {
            QVariantList v;
            for (const QString& t : fila(r)) v << t.toInt();
            bd->Execute(QStringLiteral("INSERT INTO Medida VALUES (%1)").arg(marcas.join(',')), v);
        }
        tr.confirma();
        return true;
    }();
    (void)tabla;
    QTableWidget g;
    g.setColumnCount(Columnas);
    QStringList nombres;
    for (int c = 0; c < Columnas; ++c) nombres << QStringLiteral("c%1").arg(c);
    g.setHorizontalHeaderLabels(nombres);
    for (auto _ : s) MostrarGrid(&g, QStringLiteral("SELECT * FROM Medida"));
}
BENCHMARK(BM_MostrarGrid)->Iterations(1)->Unit(benchmark::kMillisecond);

// Needs no database, since llena works from memory. The grid isn't refilled between passes, so a
// further pass would start from whatever the one before left.
void BM_RejillaOrden(benchmark::State& s) {
    informes::RejillaInforme g;
    llena(g);
    for (auto _ : s) benchmark::DoNotOptimize(g.ordena(3));
}
BENCHMARK(BM_RejillaOrden)->Iterations(1)->Unit(benchmark::kMillisecond);

// The path is fixed before the loop, so every pass would write to the same file in the measuring
// folder.
void BM_RejillaXlsx(benchmark::State& s) {
    informes::RejillaInforme g;
    llena(g);
    const QString ruta = QDir(carpeta().path()).filePath(QStringLiteral("medida.xlsx"));
    for (auto _ : s) benchmark::DoNotOptimize(exporta_rejilla_excel(ruta, &g));
}
BENCHMARK(BM_RejillaXlsx)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The grids are widgets and need an application object before they are made, so the start is left
// to the shared runner for windows.
int main(int argc, char** argv) {
    return ejecuta_con_ventanas(argc, argv);
}
