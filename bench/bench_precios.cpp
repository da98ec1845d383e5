// Special prices, quick article maintenance and manufactures: 5,000 special prices of one client
// loaded by their window and saved, beside a bare delete and inserts; "&Todos" on 100,000
// articles beside the articles window's list; a manufacture of 200 components beside 201 bare
// stock movements.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "masters/articles/MovimientosStock.h"
#include "masters/articles/frmArticulos.h"
#include "masters/auxiliaries/Fabricaciones.h"
#include "masters/auxiliaries/frmArticulosMantenimiento.h"
#include "masters/pricing/PreciosEspeciales.h"
#include "masters/pricing/frmPreciosParte.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// References 000001 to 005000 carry a special price for client 7. The bare save builds its rows
// from the same constant, so the two saves stay comparable when it changes.
constexpr int Precios = 5000;
constexpr int Componentes = 200;

// The static lambda runs on the first call only. Later calls return its stored result, a failure
// included, so the benchmarks share one company. Each calls it ahead of its timed loop, which
// keeps the filling out of the figures.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        estado().DecCantidades = 2;
        estado().DecDescuento = 2;
        Transaccion tr(*bd);
        // Padding to six digits makes text order follow numeric order: 42 becomes 000042. The
        // stock update further down compares references as text and relies on it. For i = 95 the
        // row gets stock 45 and price 11.25.
        for (int i = 1; i <= 100000; ++i)
            bd->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Stock, "
                                       "[PVP 1], [Tipo Impuesto]) VALUES (?, ?, ?, ?, 1)"),
                        {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                         QStringLiteral("Artículo %1").arg(i), i % 50, 2.25 * (i % 90)});
        bd->Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (7, 'Bar Pepe')"));
        // Row 10 is article 000010 at 15.0 with discount 5, the same values the bare save writes.
        for (int i = 1; i <= Precios; ++i)
            bd->Execute(QStringLiteral("INSERT INTO [Precios Venta] (Cliente, Articulo, Precio, "
                                       "Descuento) VALUES (7, ?, ?, 5)"),
                        {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), 1.5 * i});
        // KIT sorts after the digits, so the update that follows, limited to references up to
        // 000200, leaves its stock at 0.
        bd->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Stock) "
                                   "VALUES ('KIT', 'Kit', 0)"));
        // Components with stock to spare, as usual.
        bd->Execute(QStringLiteral("UPDATE Articulos SET Stock = 1000 WHERE Referencia <= ?"),
                    {QStringLiteral("%1").arg(Componentes, 6, 10, QLatin1Char('0'))});
        // Each kit takes 2 units of each component. BM_Movimientos201 has the outcome for 3 kits
        // written in as 6, so a change here must be carried there.
        for (int i = 1; i <= Componentes; ++i)
            bd->Execute(QStringLiteral("INSERT INTO [Articulos Compuestos] (Articulo, Linea, "
                                       "Referencia, Cantidad) VALUES ('KIT', ?, ?, 2)"),
                        {i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))});
        tr.confirma();
        usuario_con_derechos(QStringLiteral("BENCH"), {"C43", "C51", "C52", "C53", "C54"});
        return true;
    }();
    return hecho;
}

// The window is built, filled and closed inside the loop, so each pass pays for a new one.
void BM_CargaPreciosCliente(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        frmPreciosParte f(diseno_precios_clientes());
        f.fija_codigo(QStringLiteral("7"));
        f.show();
        f.close();
    }
}
BENCHMARK(BM_CargaPreciosCliente)->Unit(benchmark::kMillisecond);

void BM_GuardaPreciosCliente(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    BaseDatos& bd = base_datos_empresa();
    // Read once, off the clock: the loop times the writing of these rows and the commit, not their
    // reading.
    const auto filas = lee_precios_parte(bd, lado_venta(), 7);
    for (auto _ : s) {
        Transaccion tr(bd);
        escribe_precios_parte(bd, lado_venta(), 7, filas);
        tr.confirma();
    }
}
BENCHMARK(BM_GuardaPreciosCliente)->Unit(benchmark::kMillisecond);

// The floor: one delete and the inserts of the same rows, values ready.
void BM_GuardaPreciosBase(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    BaseDatos& bd = base_datos_empresa();
    std::vector<QVariantList> valores;
    for (int i = 1; i <= Precios; ++i)
        valores.push_back({7, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), 1.5 * i, 5.0});
    for (auto _ : s) {
        Transaccion tr(bd);
        // Emptying the client first lets the same rows go in on each pass; otherwise they would
        // pile up or clash with those of the pass before.
        bd.Execute(QStringLiteral("DELETE FROM [Precios Venta] WHERE [Cliente] = ?"), {7});
        for (const QVariantList& v : valores)
            bd.Execute(QStringLiteral("INSERT INTO [Precios Venta] ([Cliente], [Articulo], [Precio], "
                                      "[Descuento]) VALUES (?, ?, ?, ?)"),
                       v);
        tr.confirma();
    }
}
BENCHMARK(BM_GuardaPreciosBase)->Unit(benchmark::kMillisecond);

// One window serves the whole run. Building and showing it stay off the clock, so only the
// refilling of its grid is timed.
void BM_MantenimientoTodos(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmArticulosMantenimiento f;
    f.show();
    for (auto _ : s) f.carga_rejilla();
    f.close();
}
BENCHMARK(BM_MantenimientoTodos)->Unit(benchmark::kMillisecond);

void BM_ListaArticulos(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    // Built once and not shown; the loop times only the list being loaded again.
    frmArticulos f;
    for (auto _ : s) f.carga_lista();
}
BENCHMARK(BM_ListaArticulos)->Unit(benchmark::kMillisecond);

// Each run is rolled back, so that every run finds the same stock.
void BM_Fabricacion200(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    BaseDatos& bd = base_datos_empresa();
    Fabricacion f;
    f.numero = 1;
    f.articulo = QStringLiteral("KIT");
    // 3 kits at 2 units each move 6 units of each of the 200 components, plus the kit itself: 201
    // stock movements.
    f.cantidad = 3;
    for (auto _ : s) {
        bd.BeginTrans();
        benchmark::DoNotOptimize(mueve_fabricacion(bd, std::nullopt, f, false));
        bd.Rollback();
    }
}
BENCHMARK(BM_Fabricacion200)->Unit(benchmark::kMillisecond);

void BM_Movimientos201(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    BaseDatos& bd = base_datos_empresa();
    for (auto _ : s) {
        bd.BeginTrans();
        // The kit goes up by 3, then each component goes down by 3 x 2 = 6, with no composition
        // read from the tables.
        movimiento_stock_articulo(bd, QStringLiteral("KIT"), 3, QStringLiteral("mas"));
        for (int i = 1; i <= Componentes; ++i)
            movimiento_stock_articulo(bd, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), 6,
                                      QStringLiteral("menos"));
        // Without the rollback a component's 1000 units would run short after 166 passes (166 x 6
        // = 996).
        bd.Rollback();
    }
}
BENCHMARK(BM_Movimientos201)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }
