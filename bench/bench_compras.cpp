// Purchase invoices: saving a new one of 100 and 1,000 lines (header, lines, stock in, prices and
// averages, payments) and deleting one of 100 lines from a company holding 1,000,000 purchase
// lines (stock given back, averages taken back, each article's last purchase price found again).

#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/compras/DocumentosCompras.h"

#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// The articles run from P0 to P4999. The same bound limits the insert in prepara and the modulo in
// factura and in the stored lines, so every generated purchase line names an article that exists.
constexpr int kArticulos = 5000;

// Builds the invoice in memory only; storing it is left to the caller's guarda. The counter goes
// into both the document number and the supplier's number, so two invoices with different counters
// share neither.
Documento factura(qint32 contador, int lineas) {
    Documento p(*clase_documento(QStringLiteral("Facturas de Compra")));
    p.numero = Documento::compone(25, contador);
    p.fecha = QDate(2025, 1, 10);
    p.su_numero = QStringLiteral("F-%1").arg(contador);
    p.tercero = 7;
    p.forma_pago = 3;
    for (int l = 1; l <= lineas; ++l) {
        LineaCompra x;
        x.articulo = QStringLiteral("P%1").arg((contador * 131 + l * 37) % kArticulos);
        x.descripcion = QStringLiteral("Artículo %1").arg(l);
        x.cantidad = 1 + l % 5;
        x.precio = 1.25 * (1 + l % 40);
        x.descuento = l % 3 == 0 ? 10 : 0;
        x.iva = 21;
        p.lineas.push_back(x);
    }
    // Two equal payments of 100 on the same day, not worked out from the lines: the amounts stay
    // the same for 100 lines or 1,000.
    Vencimiento f;
    f.fecha = QDate(2025, 2, 9);
    f.importe = 100;
    p.vencimientos = {f, f};
    p.planificar_vencimientos = false;
    return p;
}

// The work sits in the initialiser of a static, so it runs once per process and the benchmarks
// share one company. A failure is remembered too: later calls return false without trying again.
bool prepara() {
    static const bool hecho = [] {
        auto bd = medida::abre_empresa_plantilla();
        if (!bd) return false;
        medida::moneda_euros();
        estado().PvpAutomatico = true;
        estado().UsuarioActual = QStringLiteral("ana");
        Transaccion tr(*bd);
        // Codes 3 and 7 are the ones factura puts in forma_pago and tercero, so these rows have to
        // be there before an invoice is saved.
        bd->Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Numero Pagos], [Dias Pago 1], "
                                   "[Porcentaje Pago 1], [Dias Pago 2], [Porcentaje Pago 2]) VALUES (3, 2, 30, 50, 60, 50)"));
        bd->Execute(QStringLiteral("INSERT INTO [Proveedores] ([Codigo], [Razon Social]) VALUES (7, 'Siete')"));
        bd->Execute(QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                        "INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock], [Precio Medio Compra], "
                        "[No Actualizar Stock], [Proveedor 1], [Beneficio PVP 1]) "
                        "SELECT 'P' || i, 'Artículo ' || i, 1000, 5, 0, 7, 25 FROM n"),
                    {kArticulos});
        // 10,000 stored invoices of 100 lines: a million purchase lines.
        bd->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 10000) "
                                   "INSERT INTO [Cabecera Facturas de Compra] ([Numero], [Fecha], [Proveedor], [Moneda]) "
                                   "SELECT 1000000 + i, date('2020-01-01', '+' || (i % 1500) || ' days'), 7, 2 FROM n"));
        bd->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 1000000) "
                                   "INSERT INTO [Lineas Facturas de Compra] ([Numero], [Linea], [Articulo], [Descripcion], "
                                   "[Cantidad], [Precio], [Descuento], [IVA], [RE]) "
                                   "SELECT 1000000 + i / 100, 1 + i % 100, 'P' || ((i * 7919) % ?), 'Línea', 1, "
                                   "1 + (i % 17), 0, 21, 0 FROM n"),
                    {kArticulos});
        tr.confirma();
        return true;
    }();
    return hecho;
}

void BM_GuardaCompra(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const DocumentosCompras d(QStringLiteral("Facturas de Compra"));
    // Static because the library may call this function several times while it settles the
    // iteration count, and once more for each Arg; a counter starting again at 1 would repeat
    // document numbers already stored.
    static qint32 contador = 0;
    for (auto _ : s) {
        // The invoice is built with the clock stopped, so the figure is that of guarda alone.
        s.PauseTiming();
        const Documento p = factura(++contador, static_cast<int>(s.range(0)));
        s.ResumeTiming();
        if (d.guarda(p, true, false) != DocumentosCompras::Resultado::Hecho) s.SkipWithError("not saved");
    }
}
BENCHMARK(BM_GuardaCompra)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Each iteration stores an invoice untimed and then times its removal, so the million stored lines
// remain the background of every deletion.
void BM_EliminaCompra100LineasDe1000000(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const DocumentosCompras d(QStringLiteral("Facturas de Compra"));
    // Starts far above the counter of BM_GuardaCompra, which begins at 1 in the same series and
    // leaves its invoices stored.
    static qint32 contador = 50000;
    for (auto _ : s) {
        s.PauseTiming();
        ++contador;
        if (d.guarda(factura(contador, 100), true, false) != DocumentosCompras::Resultado::Hecho)
            s.SkipWithError("not saved");
        s.ResumeTiming();
        // The full number that compone(25, contador) gave the invoice just saved: the first one
        // deleted is 2550001.
        if (d.elimina(2500000 + contador, true) != DocumentosCompras::Resultado::Hecho) s.SkipWithError("not deleted");
    }
}
BENCHMARK(BM_EliminaCompra100LineasDe1000000)->Unit(benchmark::kMillisecond);

// Reading a stored invoice of 500 lines, 5 of them delivery notes of 100 lines opened out with
// their prompt-payment rows: what showing it starts from.
void BM_LeeCompra500LineasCon5Albaranes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    // The variable exists only for its initialiser, which adds the documents once. It must come
    // after prepara, which opens the company used here and inserts supplier 7.
    [[maybe_unused]] static const bool hecho = [] {
        BaseDatos& bd = *estado().BaseDatosEmpresa;
        Transaccion tr(bd);
        for (int a = 0; a < 5; ++a) {
            bd.Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Compra] ([Numero], [Fecha], [Proveedor], [Moneda], "
                                      "[Descuento PP]) VALUES (?, '2025-01-02', 7, 2, 2)"),
                       {2400001 + a});
            for (int l = 1; l <= 100; ++l)
                bd.Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Compra] ([Numero], [Linea], [Articulo], "
                                          "[Descripcion], [Cantidad], [Precio], [IVA]) VALUES (?, ?, ?, 'Línea', 1, 2.5, 21)"),
                           {2400001 + a, l, QStringLiteral("P%1").arg(l)});
        }
        bd.Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Compra] ([Numero], [Fecha], [Proveedor], [Moneda]) "
                                  "VALUES (2499999, '2025-01-10', 7, 2)"));
        for (int l = 1; l <= 500; ++l)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Compra] ([Numero], [Linea], [Articulo], [Descripcion], "
                                      "[Cantidad], [Precio], [IVA]) VALUES (2499999, ?, ?, 'Línea', 2, 3.5, 21)"),
                       {l, l % 100 == 0 ? QStringLiteral("ALBARAN%1").arg(2400000 + l / 100) : QStringLiteral("P%1").arg(l)});
        tr.confirma();
        return true;
    }();
    const DocumentosCompras d(QStringLiteral("Facturas de Compra"));
    for (auto _ : s) {
        const auto leido = d.lee(*estado().BaseDatosEmpresa, 2499999);
        // The 495 article lines give one row each and the 5 note lines open out into 102 rows
        // each, the note's 100 lines and two more: 1,005 rows in all. Another count means the
        // notes were not opened as expected.
        if (!leido || leido->filas.size() != 495 + 5 * 102) s.SkipWithError("not read");
        benchmark::DoNotOptimize(leido);
    }
}
BENCHMARK(BM_LeeCompra500LineasCon5Albaranes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
