// Serving customer orders: a 300-line order, partly served by an earlier delivery note, loaded by
// the serve window (served and pending quantities, both grids, totals), and served whole into a
// new invoice (header, lines, stock, receipts, the order's mark) in one transaction.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/ventas/ServirPedidos.h"
#include "documents/ventas/frmServirPedidos.h"
#include "PrincipalQt.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr qint32 kPedido = 2400001;
constexpr int kLineas = 300;

void inserta_linea(BaseDatos& bd, const QString& tabla, qint32 numero, int linea, const QString& articulo,
                   double cantidad) {
    bd.Execute(QStringLiteral("INSERT INTO [%1] ([Numero], [Linea], [Articulo], [Descripcion], [Cantidad], "
                              "[Precio], [IVA]) VALUES (?, ?, ?, ?, ?, ?, 21)")
                   .arg(tabla),
               {numero, linea, articulo, QStringLiteral("Artículo ") + articulo, cantidad, 1.25 * (linea % 40)});
}

// An order of `kLineas` lines, partly served by an earlier delivery note of the same number.
void crea_pedido(BaseDatos& bd, qint32 numero) {
    bd.Execute(QStringLiteral("INSERT INTO [Cabecera Pedidos de Clientes] ([Numero], [Cliente], [Forma de Pago], "
                              "[Moneda]) VALUES (?, 1, 1, 2)"),
               {numero});
    bd.Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] ([Numero], [Cliente], [Pedido Servido], "
                              "[Moneda]) VALUES (?, 1, ?, 2)"),
               {numero, numero});
    for (int l = 1; l <= kLineas; ++l) {
        const QString articulo = QStringLiteral("A%1").arg(l % 100);
        inserta_linea(bd, QStringLiteral("Lineas Pedidos de Clientes"), numero, l, articulo, 10);
        if (l <= 100) inserta_linea(bd, QStringLiteral("Lineas Albaranes de Venta"), numero, l, articulo, 4);
    }
}

bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        usuario_con_derechos("ana", {"C71", "C72"});
        Transaccion tr(*bd);
        for (int a = 0; a < 100; ++a)
            bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock]) "
                                       "VALUES (?, ?, 1000000)"),
                        {QStringLiteral("A%1").arg(a), QStringLiteral("Artículo %1").arg(a)});
        bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (1, 'Cliente')"));
        bd->Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], [Dias Pago 1], "
                                   "[Dias Pago 2], [Porcentaje Pago 1], [Porcentaje Pago 2]) "
                                   "VALUES (1, '30-60', 2, 30, 60, 50, 50)"));
        crea_pedido(*bd, kPedido);
        tr.confirma();
        return true;
    }();
    return hecho;
}

void BM_VentanaCargaPedido300Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmServirPedidos w;
    w.NombreDocumento = QStringLiteral("Pedidos de Clientes");
    w.carga();
    for (auto _ : s) {
        w.carga_pedido(QString::number(kPedido));
        benchmark::DoNotOptimize(w.campo(0)->text());
    }
}
BENCHMARK(BM_VentanaCargaPedido300Lineas)->Unit(benchmark::kMillisecond);

void BM_ServirPedido300LineasEnFactura(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no company");
    // An order is served once: every run, off the clock, makes a new order like the first and takes
    // the request as the window first proposes it; the clock runs while it is served whole into a
    // new invoice.
    static qint32 pedido = kPedido, numero = 2400000;
    for (auto _ : s) {
        s.PauseTiming();
        {
            BaseDatos& bd = *estado().BaseDatosEmpresa;
            Transaccion tr(bd);
            crea_pedido(bd, ++pedido);
            tr.confirma();
        }
        PeticionServir p;
        p.pedido = pedido;
        p.destino = QStringLiteral("Factura de Venta");
        for (const LineaPedidoServir& l : CargaPedido(pedido).lineas) {
            LineaDocVentas x = l.linea;
            x.cantidad = cantidad_propuesta(l);
            p.lineas.push_back(x);
        }
        p.numero = ++numero;
        s.ResumeTiming();
        if (ServirPedido(p) != ResultadoServir::Hecho) return s.SkipWithError("not served");
    }
}
BENCHMARK(BM_ServirPedido300LineasEnFactura)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
