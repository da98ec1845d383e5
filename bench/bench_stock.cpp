// Stock movements: one document line's whole movement (the article, two components, a lot and a
// serial number) inside a document's transaction, and the same line committing on its own; and
// the recount of every article's stock from the document lines in one grouped pass (100,000
// articles, 1,000,000 lines). Each works on a company file in a temporary program folder. And the
// stock list (stock, initial stock, sold and bought) of 20,000 articles over 1,000,000 lines in the
// template company, each line with a header of its own, for all dates and for a quarter, beside
// its yardstick in alternating rounds: one bare aggregate query on the sqlite3 C API giving the
// same rows, grouped as the program groups them, on the codes' bytes (`razon`, `razon_cpu`,
// program / yardstick; the sold and bought totals checked in both).

#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/data/BaseDatos.h"
#include "masters/articles/MovimientosStock.h"
#include "core/text/Formato.h"
#include "documents/RegistroDocumentos.h"
#include "reports/lineas/VariacionStock.h"
#include "schema/PlantillaEmpresa.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "comun/Alternadas.h"
#include "comun/Desnuda.h"

using namespace tarnex;

namespace {

constexpr int Articulos = 100000;
constexpr int Lineas = 1000000;

QTemporaryDir& carpeta() {
    static QTemporaryDir d;
    return d;
}

DefTabla tabla(const char* nombre, std::vector<DefCampo> campos, QStringList clave) {
    DefTabla t;
    t.Nombre = QString::fromUtf8(nombre);
    t.Campos = std::move(campos);
    t.Indices = {DefIndice(QStringLiteral("PrimaryKey"), std::move(clave), true, true)};
    return t;
}

std::shared_ptr<BaseDatos> crea_empresa(const QString& fichero) {
    auto b = BaseDatos::crea(fichero);
    b->crea_tabla(tabla("Articulos",
                        {{"Referencia", TipoCampo::Texto, 25},
                         {"Descripcion", TipoCampo::Texto, 60},
                         {"Stock", TipoCampo::Doble, 0, 0},
                         {"Stock Inicial", TipoCampo::Doble, 0, 0},
                         {"Compuesto", TipoCampo::SiNo},
                         {"No Actualizar Stock", TipoCampo::SiNo}},
                        {"Referencia"}));
    b->crea_tabla(tabla("Articulos Compuestos",
                        {{"Articulo", TipoCampo::Texto, 25},
                         {"Linea", TipoCampo::Largo},
                         {"Referencia", TipoCampo::Texto, 25},
                         {"Cantidad", TipoCampo::Simple}},
                        {"Articulo", "Linea"}));
    b->crea_tabla(tabla("Articulos por Lotes",
                        {{"Articulo", TipoCampo::Texto, 25},
                         {"Linea", TipoCampo::Largo},
                         {"Lote", TipoCampo::Texto, 25},
                         {"Caducidad", TipoCampo::FechaHora},
                         {"Cantidad", TipoCampo::Simple},
                         {"Notas", TipoCampo::Texto, 40}},
                        {"Articulo", "Linea"}));
    b->crea_tabla(tabla("Articulos por Numeros de Serie",
                        {{"Articulo", TipoCampo::Texto, 25},
                         {"Linea", TipoCampo::Largo},
                         {"Numero Serie", TipoCampo::Texto, 30},
                         {"Descripcion", TipoCampo::Texto, 60},
                         {"Notas", TipoCampo::Texto, 40}},
                        {"Articulo", "Linea"}));
    for (const char* t : {"Lineas Facturas de Compra", "Lineas Albaranes de Compra",
                          "Lineas Facturas de Venta", "Lineas Albaranes de Venta"})
        b->crea_tabla(tabla(t,
                            {{"Numero", TipoCampo::Largo},
                             {"Linea", TipoCampo::Largo},
                             {"Articulo", TipoCampo::Texto, 25},
                             {"Cantidad", TipoCampo::Simple}},
                            {"Numero", "Linea"}));
    return b;
}

BaseDatos& empresa_movimientos() {
    static std::shared_ptr<BaseDatos> bd = [] {
        estado().CarpetaPrograma = carpeta().path();
        estado().DecCantidades = 2;
        auto b = crea_empresa(QStringLiteral("01.MDB"));
        Transaccion tr(*b);
        for (const char* a : {"K", "C1", "C2"})
            b->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Compuesto) VALUES (?, ?)"),
                       {QString::fromLatin1(a), QByteArray(a) == "K"});
        b->Execute(QStringLiteral("INSERT INTO [Articulos Compuestos] VALUES ('K', 1, 'C1', 2)"));
        b->Execute(QStringLiteral("INSERT INTO [Articulos Compuestos] VALUES ('K', 2, 'C2', 0.5)"));
        tr.confirma();
        return b;
    }();
    return *bd;
}

// A bought line and its sale, so that the lot and the serial rows come and go.
void mueve_par(BaseDatos& bd, qint64 i) {
    const LineaStock l{QStringLiteral("K"), 3, QStringLiteral("L%1").arg(i % 10), {},
                       QStringLiteral("SN%1").arg(i)};
    mueve_stock_linea(bd, l, QString::fromLatin1(SentidoMas));
    mueve_stock_linea(bd, l, QString::fromLatin1(SentidoMenos));
}

// Inside the document's transaction: each line is a savepoint; the document commits once.
void BM_LineaEnDocumento(benchmark::State& state) {
    BaseDatos& bd = empresa_movimientos();
    qint64 i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bd.BeginTrans();
        state.ResumeTiming();
        mueve_par(bd, i++);
        state.PauseTiming();
        bd.CommitTrans();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetLabel("2 lineas (compra y venta) por iteracion");
}
BENCHMARK(BM_LineaEnDocumento)->Unit(benchmark::kMicrosecond);

// Each line commits by itself (a write to the file and its journal every time).
void BM_LineaConSuPropiaConfirmacion(benchmark::State& state) {
    BaseDatos& bd = empresa_movimientos();
    qint64 i = 1000000;
    for (auto _ : state) mueve_par(bd, i++);
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetLabel("2 lineas (compra y venta) por iteracion");
}
BENCHMARK(BM_LineaConSuPropiaConfirmacion)->Unit(benchmark::kMicrosecond);

BaseDatos& empresa_recuento() {
    static std::shared_ptr<BaseDatos> bd = [] {
        estado().CarpetaPrograma = carpeta().path();
        auto b = crea_empresa(QStringLiteral("02.MDB"));
        Transaccion tr(*b);
        b->Execute(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO Articulos (Referencia, Descripcion, [Stock Inicial]) "
                       "SELECT printf('A%06d', i), 'Articulo', i % 7 FROM n"),
                   {Articulos - 1});
        const char* tablas[] = {"Lineas Facturas de Compra", "Lineas Albaranes de Compra",
                                "Lineas Facturas de Venta", "Lineas Albaranes de Venta"};
        for (const char* t : tablas)
            b->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < ?) INSERT INTO [%1] (Numero, Linea, "
                                      "Articulo, Cantidad) SELECT i / 10, i % 10, "
                                      "printf('A%06d', (i * 7919) % ?), 1 + i % 5 FROM n")
                           .arg(QString::fromLatin1(t)),
                       {Lineas / 4 - 1, Articulos});
        tr.confirma();
        return b;
    }();
    return *bd;
}

void BM_RecuentoStock(benchmark::State& state) {
    BaseDatos& bd = empresa_recuento();
    for (auto _ : state) {
        auto r = stock_calculado_articulos(bd);
        benchmark::DoNotOptimize(r.data());
    }
    state.SetLabel("100.000 articulos, 1.000.000 lineas");
}
BENCHMARK(BM_RecuentoStock)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int ArticulosLista = 20000;
const char* const ClasesLineas[] = {"Facturas de Venta", "Albaranes de Venta", "Facturas de Compra",
                                    "Albaranes de Compra"};
// The days of the dated list: the first quarter of 2024, both ends whole.
const QDate DesdeLista(2024, 1, 1), HastaLista(2024, 3, 31);

// The template company with 20,000 articles and 250,000 lines in each of the four line tables,
// each line with a header of its own dated over 2024 and 2025 (a line's header found for every
// line, the dearest case of the headers' join).
BaseDatos& empresa_lista() {
    static std::shared_ptr<BaseDatos> bd = [] {
        estado().CarpetaPrograma = carpeta().path();
        estado().DecCantidades = 2;
        registra_esquema();
        if (!escribe_modelo(QStringLiteral("03.MDB"))) return std::shared_ptr<BaseDatos>();
        auto b = BaseDatos::abre(QStringLiteral("03.MDB"));
        Transaccion tr(*b);
        b->Execute(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO Articulos (Referencia, Descripcion, Stock, [Stock Inicial]) "
                       "SELECT printf('A%06d', i), 'Articulo ' || i, i % 50, i % 7 FROM n"),
                   {ArticulosLista - 1});
        for (const char* k : ClasesLineas) {
            const QString clase = QString::fromLatin1(k);
            const QString tabla = QStringLiteral("Lineas ") + clase;
            // The line counter given, so that the fill does not run the counter trigger.
            const bool id = b->valor_consulta(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) "
                                                             "WHERE name = 'idLin'"),
                                              {tabla})
                                .toInt() > 0;
            b->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                      "FROM n WHERE i < ?) INSERT INTO [%1] (Numero, Linea, %2"
                                      "Articulo, Cantidad) SELECT i, 1, %3"
                                      "printf('A%06d', (i * 7919) % ?), 1 + i % 5 FROM n")
                           .arg(tabla, id ? QStringLiteral("idLin, ") : QString(),
                                id ? QStringLiteral("i + 1, ") : QString()),
                       {Lineas / 4 - 1, ArticulosLista});
            b->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                      "INSERT INTO [Cabecera %1] (Numero, Fecha) "
                                      "SELECT i, date('2024-01-01', '+' || (i % 731) || ' days') FROM n")
                           .arg(clase),
                       {Lineas / 4 - 1});
        }
        tr.confirma();
        return b;
    }();
    return *bd;
}

// The yardstick's rows: reference, description, stock, initial stock, sold, bought.
struct FilaStock {
    QString referencia, descripcion;
    double stock, inicial, vendido, comprado;
};

// The bare list: one aggregate query. Each kind's lines grouped on their codes' bytes, as the
// program groups them (a case-blind grouping compares far slower); with dates, the headers of
// those days joined to their lines. The kinds' sums then meet each article's row.
std::vector<FilaStock> lista_desnuda(medida::Desnuda& d, bool fechas) {
    QStringList partes;
    for (const char* k : ClasesLineas) {
        const QString clase = QString::fromLatin1(k);
        const QString cantidades = clase.endsWith(QLatin1String("Venta")) ? QStringLiteral("SUM(M.Cantidad), 0")
                                                                          : QStringLiteral("0, SUM(M.Cantidad)");
        partes << (fechas ? QStringLiteral("SELECT M.Articulo, %1 FROM [Lineas %2] M CROSS JOIN [Cabecera %2] C ON "
                                           "M.Numero = C.Numero WHERE C.Fecha >= ?1 AND C.Fecha < ?2 "
                                           "GROUP BY M.Articulo COLLATE BINARY")
                                .arg(cantidades, clase)
                          : QStringLiteral("SELECT M.Articulo, %1 FROM [Lineas %2] M GROUP BY M.Articulo COLLATE BINARY")
                                .arg(cantidades, clase));
    }
    const QString sql = QStringLiteral("WITH m(a, v, c) AS (%1), s AS (SELECT a, SUM(v) AS v, SUM(c) AS c FROM m "
                                       "GROUP BY a COLLATE BINARY) SELECT A.Referencia, A.Descripcion, A.Stock, "
                                       "A.[Stock Inicial], s.v, s.c FROM Articulos A LEFT JOIN s ON s.a = A.Referencia")
                            .arg(partes.join(QStringLiteral(" UNION ALL ")));
    sqlite3_stmt* st = d.prepara(sql);
    const QByteArray desde = DesdeLista.toString(Qt::ISODate).toUtf8(),
                     hasta = HastaLista.addDays(1).toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(st, 1, desde.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, hasta.constData(), -1, SQLITE_TRANSIENT);
    std::vector<FilaStock> r;
    while (sqlite3_step(st) == SQLITE_ROW)
        r.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                     QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                     sqlite3_column_double(st, 2), sqlite3_column_double(st, 3), sqlite3_column_double(st, 4),
                     sqlite3_column_double(st, 5)});
    sqlite3_reset(st);
    return r;
}

// The stock list of 20,000 articles, all dates or the first quarter, beside the bare list in
// alternating rounds; the sold and bought totals checked in both.
void lista_stock(benchmark::State& state, bool fechas) {
    BaseDatos& bd = empresa_lista();
    medida::Desnuda d(bd.Name());
    informes::CriteriosVariacion c;
    if (fechas) c.fechas = std::make_pair(DesdeLista, HastaLista);
    std::vector<QStringList> filas;
    std::vector<FilaStock> desnudas;
    medida::Alternadas a;
    for (auto _ : state)
        a = medida::alterna(
            5, 1,
            [&](int) {
                filas = informes::variacion_stock(bd, c);
                return true;
            },
            [&](int) {
                desnudas = lista_desnuda(d, fechas);
                return true;
            });
    double movido = 0, movido_desnudo = 0;
    for (const QStringList& f : filas) movido += a_doble(f[4]) + a_doble(f[5]);
    for (const FilaStock& f : desnudas) movido_desnudo += f.vendido + f.comprado;
    if (filas.size() != ArticulosLista || desnudas.size() != ArticulosLista || movido != movido_desnudo ||
        (!fechas && movido != 3.0 * Lineas) || movido <= 0)
        return state.SkipWithError("the lists differ");
    state.counters["movido"] = movido;
    medida::anota(state, a, 1.5);
}

void BM_ListaStock20000Articulos(benchmark::State& state) { lista_stock(state, false); }
BENCHMARK(BM_ListaStock20000Articulos)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ListaStock20000ArticulosUnTrimestre(benchmark::State& state) { lista_stock(state, true); }
BENCHMARK(BM_ListaStock20000ArticulosUnTrimestre)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    // The recount leaves out what a cancelled invoice moved, as the documents' routine says.
    tarnex::registra_documentos();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
