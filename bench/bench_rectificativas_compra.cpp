// Purchase rectifying invoices: the totals pass and payment plan of 500 lines, saving a new one of
// 100 lines, showing one of 300 rows with 10 delivery notes opened out in its window, and the list
// tab's rows of 10,000 invoices.

#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/compras/DocumentosCompras.h"
#include "documents/compras/MuestraCompras.h"
#include "documents/compras/PagosCompras.h"
#include "documents/compras/frmFacRectificativasCompras.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/TotalesLineas.h"
#include "ui/controls/ModeloListaPaginada.h"

#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// Number of articles prepara() inserts, P0 to P1999, and the modulus by which rectificativa()
// picks references, so a built line names an article that exists.
constexpr int kArticulos = 2000;
const QString kTipo = QStringLiteral("Facturas Rectificativas de Compra");

// Builds an invoice in memory without saving it. Supplier 7 and payment form 5 are rows that
// prepara() inserts, so it has to run first. The same number and line count give the same lines,
// which keeps runs comparable.
Documento rectificativa(qint32 numero, int lineas) {
    Documento p(*clase_documento(kTipo));
    p.numero = numero;
    p.fecha = QDate(2024, 3, 15);
    p.su_numero = QStringLiteral("R-%1").arg(numero);
    p.tercero = 7;
    p.forma_pago = 5;
    for (int l = 1; l <= lineas; ++l) {
        LineaCompra x;
        x.articulo = QStringLiteral("P%1").arg((numero * 131 + l * 37) % kArticulos);
        x.descripcion = QStringLiteral("Artículo %1").arg(l);
        x.cantidad = l % 4 == 0 ? -2 : 1 + l % 5;
        x.precio = 1.25 * (1 + l % 40);
        x.iva = l % 2 ? 21 : 10;
        p.lineas.push_back(x);
    }
    // The plan is worked out for a constant amount, not for the sum of the lines above. It is
    // filled in here, before planificar_vencimientos is cleared.
    p.vencimientos = plan_pagos_compra(5, p.fecha, 7, Importe::de_unidades(300, 0), QStringLiteral("Pagos a Proveedores"));
    p.planificar_vencimientos = false;
    return p;
}

// Fills the company that the benchmarks below share. The static initialiser runs once per process,
// on the first call from whichever benchmark starts, and later calls return the stored result. A
// failure is stored too and is not tried again.
bool prepara() {
    static const bool hecho = [] {
        auto bd = medida::abre_empresa_plantilla();
        if (!bd) return false;
        medida::moneda_euros();
        estado().PvpAutomatico = true;
        medida::usuario_con_derechos(QStringLiteral("ana"), {"C51", "C81", "C82", "C83", "C84"});
        // One transaction spans the inserts below and is closed by confirma() once the last has
        // run.
        Transaccion tr(*bd);
        // Three payments at 30, 60 and 90 days; the last takes 33.34 so that the percentages add
        // up to 100.
        bd->Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Numero Pagos], [Dias Pago 1], "
                                   "[Porcentaje Pago 1], [Dias Pago 2], [Porcentaje Pago 2], [Dias Pago 3], "
                                   "[Porcentaje Pago 3]) VALUES (5, 3, 30, 33.33, 60, 33.33, 90, 33.34)"));
        bd->Execute(QStringLiteral("INSERT INTO [Proveedores] ([Codigo], [Razon Social], [Dia Pago 1], [Dia Pago 2]) "
                                   "VALUES (7, 'Siete', 5, 20)"));
        // The recursive query counts from 0 and stops at i + 1 = 2000, so the references are P0 to
        // P1999, the range rectificativa() draws from.
        bd->Execute(QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                        "INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock], [Precio Medio Compra], "
                        "[No Actualizar Stock], [Proveedor 1], [Beneficio PVP 1]) "
                        "SELECT 'P' || i, 'Artículo ' || i, 1000, 5, 0, 7, 25 FROM n"),
                    {kArticulos});
        // 10,000 stored rectifying invoices for the list.
        bd->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 10000) "
                                   "INSERT INTO [Cabecera Facturas Rectificativas de Compra] ([Numero], [Fecha], "
                                   "[Proveedor], [Su Factura], [Moneda]) "
                                   "SELECT 2000000 + i, date('2020-01-01', '+' || (i % 1500) || ' days'), 7, 'R-' || i, 2 "
                                   "FROM n"));
        // Ten delivery notes of 25 lines with a prompt-payment discount, and the invoice shown: 40 lines of
        // its own after a reference to each note (10 references, 250 note lines, 10 discount rows).
        bd->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 10) "
                                   "INSERT INTO [Cabecera Albaranes de Compra] ([Numero], [Fecha], [Proveedor], "
                                   "[Descuento PP], [Facturado], [Moneda]) "
                                   "SELECT 2400100 + i, '2024-03-01', 7, 2, 1, 2 FROM n"));
        bd->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 250) "
                                   "INSERT INTO [Lineas Albaranes de Compra] ([Numero], [Linea], [Articulo], "
                                   "[Descripcion], [Cantidad], [Precio], [Descuento], [IVA], [RE]) "
                                   "SELECT 2400100 + i / 25, 1 + i % 25, 'P' || i, 'Línea', 1, 2, 0, 21, 0 FROM n"));
        // Number 2500000 lies above the list's rows, 2000000 to 2009999, and below the invoices
        // saved from 2600001 on, so the three groups do not collide.
        bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Compra] ([Numero], [Fecha], "
                                   "[Proveedor], [Forma de Pago], [Moneda]) VALUES (2500000, '2024-03-15', 7, 5, 2)"));
        bd->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 50) "
                                   "INSERT INTO [Lineas Facturas Rectificativas de Compra] ([Numero], [Linea], "
                                   "[Articulo], [Descripcion], [Cantidad], [Precio], [Descuento], [IVA], [RE]) "
                                   "SELECT 2500000, 1 + i, CASE WHEN i < 10 THEN 'ALBARAN' || (2400100 + i) "
                                   "ELSE 'P' || i END, 'Línea', 1, 3, 0, 21, 0 FROM n"));
        tr.confirma();
        return true;
    }();
    return hecho;
}

void BM_TotalesYPagos500Lineas(benchmark::State& s) {
    // SkipWithError does not return; it makes the range loop below end before its first pass.
    if (!prepara()) s.SkipWithError("no company");
    const PerfilLineas perfil = PerfilLineas::compras(kTipo);
    ModeloLineas m;
    // Row 0 is left unwritten and the 500 lines go to rows 1 to 500, hence 501 rows here and the
    // index f - 1 below.
    m.fija_filas(501);
    const Documento p = rectificativa(2600001, 500);
    for (int f = 1; f <= 500; ++f) {
        const LineaCompra& l = p.lineas[static_cast<std::size_t>(f - 1)];
        m.fija_texto(f, col::Articulo, l.articulo);
        m.fija_texto(f, col::Descripcion, l.descripcion);
        m.fija_texto(f, col::Cantidad, QString::number(l.cantidad));
        m.fija_texto(f, col::Precio, QString::number(l.precio).replace('.', ','));
        m.fija_texto(f, col::IVA, QString::number(l.iva));
        m.fija_texto(f, col::RE, QStringLiteral("0"));
    }
    EntradaTotales e;
    e.descuento_pp = QStringLiteral("2");
    for (auto _ : s) {
        // The total just computed is what the payment plan divides, so the two steps are timed as
        // one chain. Filling the model stays outside the loop.
        const ResultadoTotales r = calcula_totales_lineas(m, perfil, e);
        const auto pagos = plan_pagos_compra(5, QDate(2024, 3, 15), 7, r.pantalla.total,
                                             QStringLiteral("Pagos a Proveedores"));
        benchmark::DoNotOptimize(pagos);
    }
}
BENCHMARK(BM_TotalesYPagos500Lineas)->Unit(benchmark::kMillisecond);

void BM_GuardaRectificativa100Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const DocumentosCompras d(kTipo);
    // Static because the library may call this function several times while it settles the
    // iteration count. A local counter would start again and try to save numbers already stored.
    // The first one saved is 2600001.
    static qint32 numero = 2600000;
    for (auto _ : s) {
        // Building the document, with its payment plan, is kept out of the measured time; just
        // guarda() is timed.
        s.PauseTiming();
        const Documento p = rectificativa(++numero, 100);
        s.ResumeTiming();
        if (d.guarda(p, true, false) != DocumentosCompras::Resultado::Hecho) s.SkipWithError("not saved");
    }
}
BENCHMARK(BM_GuardaRectificativa100Lineas)->Unit(benchmark::kMillisecond);

void BM_MuestraRectificativa300FilasCon10Albaranes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    // The window is created and loaded once, outside the timing. Each pass then places the cursor
    // on the invoice before showing it; the order matters, since mostrar_publico() is given no
    // number.
    frmFacRectificativasCompras w;
    w.carga();
    for (auto _ : s) {
        if (!w.cursor().busca(2500000)) s.SkipWithError("not found");
        w.mostrar_publico();
    }
}
BENCHMARK(BM_MuestraRectificativa300FilasCon10Albaranes)->Unit(benchmark::kMillisecond);

void BM_ListaDe10000(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const TipoCompras t(kTipo);
    for (auto _ : s) {
        // The first page shown and every row counted, as a view scrolled to the end asks.
        ModeloListaPaginada m({QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Proveedor"),
                               QStringLiteral("Su Factura")});
        m.carga(base_datos_empresa(), origen_lista_compras(t));
        // Must come before rowCount() is used below, so that the last index refers to the fully
        // counted list. The cell read is the supplier, column 2.
        m.cuenta_todas();
        benchmark::DoNotOptimize(m.texto(m.rowCount() - 1, 2));
    }
}
BENCHMARK(BM_ListaDe10000)->Unit(benchmark::kMillisecond);

}  // namespace

// One benchmark opens a form, so the run goes through this helper instead of the benchmark
// library's own main().
int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }
