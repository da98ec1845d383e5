// Sales invoices: saving a new 100-line invoice (header, lines, stock, receipts, version, seal,
// numbering check) and opening a stored 1,000-line one in its window.

#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/ventas/FacturasVentas.h"
#include "documents/ventas/frmFacVentas.h"
#include "PrincipalQt.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

PantallaFacVentas factura(qint32 contador, int lineas) {
    PantallaFacVentas p;
    p.campos = {{24, QStringLiteral("26")}, {0, QStringLiteral("%1").arg(contador, 5, 10, QLatin1Char('0'))},
                {1, QStringLiteral("10-01-2026")}, {4, QStringLiteral("1")}, {8, QStringLiteral("1")}};
    for (int l = 1; l <= lineas; ++l) {
        LineaDocVentas x;
        x.articulo = QStringLiteral("A%1").arg(l % 100);
        x.descripcion = QStringLiteral("Artículo %1").arg(l);
        x.cantidad = 1 + l % 5;
        x.precio = 1.25 * (l % 40);
        x.iva = 21;
        p.lineas.push_back(x);
    }
    for (int r = 0; r < 3; ++r) {
        FilaRecibo f;
        f[1] = QStringLiteral("10-0%1-2026").arg(r + 2);
        f[2] = QStringLiteral("100,00");
        f[3] = QStringLiteral("Pendiente");
        p.recibos.push_back(f);
    }
    return p;
}

bool prepara() {
    static const bool hecho = [] {
        auto bd = medida::abre_empresa_plantilla();
        if (!bd) return false;
        medida::moneda_euros();
        {
            Transaccion tr(*bd);
            for (int a = 0; a < 100; ++a)
                bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock]) "
                                           "VALUES (?, ?, 100000)"),
                            {QStringLiteral("A%1").arg(a), QStringLiteral("Artículo %1").arg(a)});
            bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (1, 'Uno')"));
            tr.confirma();
        }
        return FacturasVentas(QStringLiteral("Facturas de Venta")).guarda(factura(99999, 1000), true, false).resultado ==
               FacturasVentas::Resultado::Hecho;
    }();
    return hecho;
}

void BM_GuardaFactura100Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const FacturasVentas d(QStringLiteral("Facturas de Venta"));
    static qint32 contador = 0;
    for (auto _ : s) {
        if (d.existe(*estado().BaseDatosEmpresa, 2600000 + contador + 1)) s.SkipWithError("taken");
        const auto r = d.guarda(factura(++contador, 100), true, false);
        if (r.resultado != FacturasVentas::Resultado::Hecho) s.SkipWithError("not saved");
    }
}
BENCHMARK(BM_GuardaFactura100Lineas)->Unit(benchmark::kMillisecond);

// The window showing it: header, 1,000 grid rows, the totals pass and the stored receipts.
void BM_VentanaMuestraFactura1000Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmFacVentas w;
    w.NombreDocumento = QStringLiteral("Facturas de Venta");
    w.carga();
    for (auto _ : s) {
        w.actualizar();
        benchmark::DoNotOptimize(w.campo(0)->text());
    }
}
BENCHMARK(BM_VentanaMuestraFactura1000Lineas)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
