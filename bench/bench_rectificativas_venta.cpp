// Sales rectifying invoices: saving a new 500-line one whose lines carry lots and serial numbers
// (header, stock coming back in, lots, serials, negated receipts), and showing a stored 500-line
// one with five delivery notes opened out in its window.

#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/ventas/FacturasVentas.h"
#include "documents/ventas/frmFacRectificativasVentas.h"
#include "PrincipalQt.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// Given both to clase_documento() and to FacturasVentas, so the document built and the object that
// saves it agree on the type.
const QString kTipo = QStringLiteral("Facturas Rectificativas de Venta");

// Builds an unsaved document whose client and articles are those prepara() inserts. With 500 lines
// each of the 100 articles appears five times, and l = 100 gives A0.
Documento rectificativa(qint32 contador, int lineas) {
    Documento p(*clase_documento(kTipo));
    p.numero = Documento::compone(13, contador);
    p.fecha = QDate(2024, 3, 15);
    p.rectificada = 1300001;
    p.tercero = 1;
    for (int l = 1; l <= lineas; ++l) {
        LineaDocVentas x;
        x.articulo = QStringLiteral("A%1").arg(l % 100);
        x.descripcion = QStringLiteral("Devuelto %1").arg(l);
        x.lote = QStringLiteral("L%1").arg(l % 7);
        x.numero_serie = QStringLiteral("S%1-%2").arg(contador).arg(l);
        x.cantidad = 1;
        // Ranges from 0 to 48.75; every fortieth line has price 0.
        x.precio = 1.25 * (l % 40);
        x.iva = 21;
        p.lineas.push_back(x);
    }
    // A single pending receipt with a fixed amount, not derived from the lines.
    Vencimiento v;
    v.fecha = QDate(2024, 4, 15);
    v.importe = 100;
    v.estado = QStringLiteral("Pendiente");
    p.vencimientos.push_back(v);
    return p;
}

// Prepares the company once per process and keeps the outcome, good or bad, for both benchmarks.
// Articles, client and notes are inserted with plain SQL; the stored invoice goes through
// guarda(), the same path that is measured.
bool prepara() {
    static const bool hecho = [] {
        auto bd = medida::abre_empresa_plantilla();
        if (!bd) return false;
        medida::moneda_euros();
        Transaccion tr(*bd);
        // References A0 to A99 match the l % 100 of rectificativa(). Stock starts at 0.
        for (int a = 0; a < 100; ++a)
            bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock]) VALUES (?, ?, 0)"),
                        {QStringLiteral("A%1").arg(a), QStringLiteral("Artículo %1").arg(a)});
        bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (1, 'Uno')"));
        // Five delivery notes of 20 lines, referred to by the stored one.
        for (int n = 1; n <= 5; ++n) {
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] ([Numero], [Fecha], [Cliente], "
                                       "[Descuento PP], [Moneda]) VALUES (?, ?, 1, 2, 2)"),
                        {1300000 + n, QDate(2024, 3, n)});
            for (int l = 1; l <= 20; ++l)
                bd->Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] ([Numero], [Linea], [Articulo], "
                                           "[Cantidad], [Precio], [IVA]) VALUES (?, ?, ?, 1, 10, 21)"),
                            {1300000 + n, l, QStringLiteral("A%1").arg(l)});
        }
        // The notes and articles are committed before guarda() saves an invoice that refers to
        // them.
        tr.confirma();
        // Counter 99999 stays far from those of the saving benchmark, which start at 1. The 495
        // lines and the five references added below make 500.
        Documento p = rectificativa(99999, 495);
        for (int n = 1; n <= 5; ++n) {
            LineaDocVentas r;
            // Gives ALBARA1300001 to ALBARA1300005, the numbers of the notes inserted above,
            // padded to seven digits.
            r.articulo = QStringLiteral("ALBARA%1").arg(1300000 + n, 7, 10, QLatin1Char('0'));
            // Going upwards, each insertion leaves the earlier references where they are, so they
            // end at indexes 90, 180, 270, 360 and 450. begin() is taken again each time because
            // inserting can invalidate iterators.
            p.lineas.insert(p.lineas.begin() + n * 90, r);
        }
        return FacturasVentas(kTipo).guarda(p, true, false).resultado == FacturasVentas::Resultado::Hecho;
    }();
    return hecho;
}

void BM_GuardaRectificativa500LineasLotesSeries(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const FacturasVentas d(kTipo);
    // Keeps counting across the library's repeated calls, so neither document numbers nor serial
    // numbers repeat within the process.
    static qint32 contador = 0;
    for (auto _ : s) {
        // The document is built inside the timed loop, so its construction is part of the figure.
        const auto r = d.guarda(rectificativa(++contador, 500), true, false);
        if (r.resultado != FacturasVentas::Resultado::Hecho) s.SkipWithError("not saved");
    }
}
BENCHMARK(BM_GuardaRectificativa500LineasLotesSeries)->Unit(benchmark::kMillisecond);

// The window showing the stored one: 500 lines, five notes opened out, totals and receipts.
void BM_VentanaMuestraRectificativa500Lineas5Albaranes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmFacRectificativasVentas w;
    // Loading happens once, before the loop; the passes measure actualizar() on a window that is
    // already open.
    w.carga();
    for (auto _ : s) {
        w.actualizar();
        benchmark::DoNotOptimize(w.campo(0)->text());
    }
}
BENCHMARK(BM_VentanaMuestraRectificativa500Lineas5Albaranes)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main() for this program.
TARNEX_BENCHMARK_MAIN_QT()
