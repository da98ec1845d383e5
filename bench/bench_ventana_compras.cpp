// The purchase invoice window: the totals pass of the screen over 100 lines (amounts, subtotals,
// tax bases, totals band and the payment plan), and showing a stored invoice of 500 lines made
// from 5 delivery notes of 100 lines each, opened out.

#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "documents/compras/frmFacCompras.h"
#include "documents/lineas/RejillaLineas.h"

#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// The static lambda fills the company once per process and its result is kept, so both benchmarks
// share the same rows and a failed opening is not tried again.
bool prepara() {
    static const bool hecho = [] {
        auto bd = medida::abre_empresa_plantilla();
        if (!bd) return false;
        medida::moneda_euros();
        medida::usuario_con_derechos(QStringLiteral("ana"), {"C51", "C82", "C83", "C84"});
        // Open until confirma() below; a return before that call would drop the rows.
        Transaccion tr(*bd);
        // Payment form 3 splits an invoice into two halves, due at 30 and 60 days, so the payment
        // plan has more than one instalment to work out. Supplier 7 and the stored invoice both
        // point to it.
        bd->Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Numero Pagos], [Dias Pago 1], "
                                   "[Porcentaje Pago 1], [Dias Pago 2], [Porcentaje Pago 2]) VALUES (3, 2, 30, 50, 60, 50)"));
        bd->Execute(QStringLiteral("INSERT INTO [Proveedores] ([Codigo], [Razon Social], [Forma de Pago]) VALUES (7, 'Siete', 3)"));
        // Five delivery notes of 100 lines, each with a prompt-payment discount, and the invoice
        // that takes them in.
        for (int a = 0; a < 5; ++a) {
            const qint32 albaran = 2500001 + a;
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Compra] ([Numero], [Fecha], [Proveedor], "
                                       "[Moneda], [Descuento PP]) VALUES (?, '2025-01-05', 7, 2, 2)"),
                        {albaran});
            // One recursive statement writes the 100 lines of a note. For i = 6 it gives quantity
            // 2, price 8.75, discount 10 and IVA 21: 17.50 gross, 15.75 after the line discount.
            bd->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                                       "INSERT INTO [Lineas Albaranes de Compra] ([Numero], [Linea], [Articulo], "
                                       "[Descripcion], [Cantidad], [Precio], [Descuento], [IVA], [RE]) "
                                       "SELECT ?, i, 'P' || i, 'Artículo ' || i, 1 + i % 5, 1.25 * (1 + i % 40), "
                                       "CASE WHEN i % 3 = 0 THEN 10 ELSE 0 END, CASE WHEN i % 2 = 0 THEN 21 ELSE 10 END, 0 FROM n"),
                        {albaran});
        }
        bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Compra] ([Numero], [Fecha], [Proveedor], [Moneda], "
                                   "[Forma de Pago]) VALUES (2500001, '2025-01-10', 7, 2, 3)"));
        // The invoice stores five reference lines and no amounts; the number after ALBARAN must
        // match a note inserted above, from 2500001 to 2500005.
        for (int a = 0; a < 5; ++a)
            bd->Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Compra] ([Numero], [Linea], [Articulo]) "
                                       "VALUES (2500001, ?, ?)"),
                        {a + 1, QStringLiteral("ALBARAN%1").arg(2500001 + a)});
        tr.confirma();
        return true;
    }();
    return hecho;
}

void BM_TotalesPantalla100Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmFacCompras w;
    w.NombreDocumento = QStringLiteral("Facturas de Compra");
    w.carga();
    w.anadir();
    w.campo(4)->setText(QStringLiteral("7"));
    w.campo(8)->setText(QStringLiteral("3"));
    ModeloLineas& m = w.rejilla()->modelo();
    // Rows 1 to 100 are written below, hence 101; row 0 is left as it is.
    m.fija_filas(101);
    for (int l = 1; l <= 100; ++l) {
        m.fija_texto(l, col::Articulo, QStringLiteral("P%1").arg(l));
        if (l % 25 == 0) {
            m.fija_texto(l, col::Descripcion, QStringLiteral("Total Partida"));
            continue;
        }
        m.fija_texto(l, col::Cantidad, formatea(1 + l % 5, formato::Cantidades));
        m.fija_texto(l, col::Precio, formatea(1.25 * (1 + l % 40), formato::Euros));
        m.fija_texto(l, col::Descuento, l % 3 == 0 ? QStringLiteral("10") : QString());
        m.fija_texto(l, col::IVA, l % 2 == 0 ? QStringLiteral("21") : QStringLiteral("10"));
    }
    // Filling the grid stays outside the timing; each pass totals the same unchanged lines.
    for (auto _ : s) {
        w.rejilla()->lineas().calcula_totales();
        benchmark::DoNotOptimize(w.importe(8)->text());
    }
}
BENCHMARK(BM_TotalesPantalla100Lineas)->Unit(benchmark::kMillisecond);

void BM_MuestraFactura500Lineas5Albaranes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmFacCompras w;
    w.NombreDocumento = QStringLiteral("Facturas de Compra");
    w.carga();
    // Five reference lines left closed would give a short grid and a flattering time, so fewer
    // than 500 rows is reported as an error.
    if (w.rejilla()->modelo().filas() < 500) s.SkipWithError("the notes were not opened out");
    for (auto _ : s) {
        w.mostrar_publico();
        benchmark::DoNotOptimize(w.importe(8)->text());
    }
}
BENCHMARK(BM_MuestraFactura500Lineas5Albaranes)->Unit(benchmark::kMillisecond);

}  // namespace

// Qt widgets need an application object, so the shared runner for windows takes the place of
// BENCHMARK_MAIN.
int main(int argc, char** argv) {
    return medida::ejecuta_con_ventanas(argc, argv);
}
