// Receiving supplier orders and registering delivery notes: the receive window loading a
// 200-line order, receiving 500 lines into a delivery note, "Agregar todos  >>" over 200 pending
// notes in the supplier-invoicing window, and registering them as one invoice.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/compras/RecepcionPedidos.h"
#include "documents/compras/RegistroAlbaranesCompra.h"
#include "documents/compras/frmFacturarProveedor.h"
#include "documents/compras/frmRecibirPedidos.h"
#include "PrincipalQt.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr qint32 Pedido = 2400001;
constexpr int Notas = 200;

// A supplier order of `lineas` lines of 5 units.
void crea_pedido(BaseDatos& bd, qint32 numero, int lineas) {
    bd.Execute(QStringLiteral("INSERT INTO [Cabecera Pedidos a Proveedores] ([Numero], [Proveedor], [Moneda]) "
                              "VALUES (?, 7, 2)"),
               {numero});
    for (int l = 1; l <= lineas; ++l)
        bd.Execute(QStringLiteral("INSERT INTO [Lineas Pedidos a Proveedores] ([Numero], [Linea], [Articulo], "
                                  "[Descripcion], [Cantidad], [Precio], [IVA]) VALUES (?, ?, ?, ?, ?, ?, 21)"),
                   {numero, l, QStringLiteral("A%1").arg(l % 100), QStringLiteral("Línea %1").arg(l), 5, 2.5});
}

bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        usuario_con_derechos("ana", {"C51", "C81", "C82"});
        Transaccion tr(*bd);
        bd->Execute(QStringLiteral("INSERT INTO [Proveedores] ([Codigo], [Razon Social], [Forma de Pago]) "
                                   "VALUES (7, 'Proveedor', 1)"));
        bd->Execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], "
                                   "[Dias Pago 1], [Porcentaje Pago 1]) VALUES (1, 'Contado', 1, 0, 100)"));
        for (int a = 0; a < 100; ++a)
            bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock]) VALUES (?, ?, 0)"),
                        {QStringLiteral("A%1").arg(a), QStringLiteral("Artículo %1").arg(a)});
        crea_pedido(*bd, Pedido, 200);
        // A delivery note received from the order, and the supplier's pending notes.
        bd->Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Compra] ([Numero], [Proveedor], [Moneda], "
                                   "[Pedido Recibido], [Facturado]) VALUES (2399999, 8, 2, ?, 1)"),
                    {Pedido});
        for (int a = 0; a < 100; ++a)
            bd->Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Compra] ([Numero], [Linea], [Articulo], "
                                       "[Cantidad], [Precio]) VALUES (2399999, ?, ?, 2, 2.5)"),
                        {a + 1, QStringLiteral("A%1").arg(a)});
        for (int n = 1; n <= Notas; ++n) {
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Compra] ([Numero], [Proveedor], [Moneda], "
                                       "[Facturado]) VALUES (?, 7, 2, 0)"),
                        {2300000 + n});
            for (int l = 1; l <= 3; ++l)
                bd->Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Compra] ([Numero], [Linea], [Articulo], "
                                           "[Cantidad], [Precio], [IVA]) VALUES (?, ?, 'A1', 1, 10, 21)"),
                            {2300000 + n, l});
        }
        tr.confirma();
        return true;
    }();
    return hecho;
}

void BM_VentanaCargaPedido200Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmRecibirPedidos w;
    auto* serie = w.findChild<QLineEdit*>(QStringLiteral("bdCampo(24)"));
    auto* contador = w.findChild<QLineEdit*>(QStringLiteral("bdCampo(0)"));
    for (auto _ : s) {
        serie->setText(QStringLiteral("24"));
        contador->setText(QStringLiteral("00001"));
        w.sale_contador();
    }
}
BENCHMARK(BM_VentanaCargaPedido200Lineas)->Unit(benchmark::kMillisecond);

void BM_RecibePedido500Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    Recepcion r;
    r.pedido = Pedido;
    r.entrada = QStringLiteral("Albaran de Compra");
    for (int l = 0; l < 500; ++l)
        r.lineas.push_back({QStringLiteral("A%1").arg(l % 100), QStringLiteral("Línea"), QStringLiteral("0"), QString(),
                            QString(), QStringLiteral("3"), QStringLiteral("2,5"), QStringLiteral("0"),
                            QStringLiteral("21"), QStringLiteral("0"), QString()});
    // An order is received once: every run, off the clock, makes a new order of 500 lines and
    // takes it as the window shows it; 3 units of each line are received.
    static qint32 pedido = Pedido + 1000, numero = 2500000;
    for (auto _ : s) {
        s.PauseTiming();
        {
            BaseDatos& bd = *estado().BaseDatosEmpresa;
            Transaccion tr(bd);
            crea_pedido(bd, ++pedido, 500);
            tr.confirma();
        }
        r.pedido = pedido;
        r.mostrado = lee_pedido_recepcion(*estado().BaseDatosEmpresa, pedido)->lineas;
        r.numero_texto = QString::number(++numero);
        s.ResumeTiming();
        if (recibir_pedido(r) != ResultadoRecepcion::Hecha) return s.SkipWithError("not received");
    }
}
BENCHMARK(BM_RecibePedido500Lineas)->Unit(benchmark::kMillisecond);

void BM_VentanaAgregarTodos200Albaranes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmFacturarProveedor w;
    w.anadir();
    auto* proveedor = w.findChild<QLineEdit*>(QStringLiteral("bdCampo(4)"));
    proveedor->setText(QStringLiteral("7"));
    emit proveedor->editingFinished();
    for (auto _ : s) {
        w.agregar_todos();
        s.PauseTiming();
        w.quitar_todos();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_VentanaAgregarTodos200Albaranes)->Unit(benchmark::kMillisecond);

void BM_Registra200Albaranes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    std::vector<qint32> notas;
    for (int n = 1; n <= Notas; ++n) notas.push_back(2300000 + n);
    Documento r = factura_de_albaranes(0, notas);
    r.fecha = QDate(2024, 3, 15);
    r.tercero = 7;
    r.forma_pago = 1;
    static qint32 contador = 0;
    for (auto _ : s) {
        s.PauseTiming();
        estado().BaseDatosEmpresa->Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Compra] SET [Facturado] = 0, "
                                                          "[Documento] = '' WHERE [Proveedor] = 7"));
        r.numero = Documento::compone(23, ++contador);
        s.ResumeTiming();
        const ResultadoRegistro x = registra_albaranes(r);
        if (x.tipo != ResultadoRegistro::Hecho) {
            s.SkipWithError(x.mensaje.toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_Registra200Albaranes)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
