// Stock movements: one document line's whole movement (the article, two components, a lot and a
// serial number) inside a document's transaction, and the same line committing on its own; and
// the recount of every article's stock from the document lines in one grouped pass (100,000
// articles, 1,000,000 lines). Each works on a company file in a temporary program folder.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "masters/articles/MovimientosStock.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
