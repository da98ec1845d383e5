// Two workstations serving one customer order, or receiving one supplier order. A real second
// program is held inside its write's own transaction while this one loads the order (all of it
// pending) and serves or receives it too: once the other has committed, this one's write reads
// the order again with the file held and is refused, the order and line named, with nothing
// written. Without any pause two programs racing for an order make one document of it.

#include "../EmpresaDocumentos.h"
#include "../PuestoAlbaranes.h"

#include "BaseDatosPrueba.h"
#include "ProgramaExterno.h"
#include "core/data/BaseDatos.h"
#include "documents/compras/RecepcionPedidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/ServirPedidos.h"

#include <QProcess>
#include <ostream>
#include <string>

namespace tarnex::pruebas {
namespace {

constexpr qint32 Pedido = 2600001;
constexpr qint32 Suyo = 2600101;     // the number the other workstation types
constexpr qint32 Nuestro = 2600102;  // the number this one types

class DosPuestosPedido : public PruebaDosPuestos {
protected:
    void SetUp() override {
        PruebaDosPuestos::SetUp();
        bd().Execute("UPDATE [Articulos] SET [Stock] = 100 WHERE [Referencia] = 'A'");
    }

    void pedido(qint32 numero, bool compra) {
        documento(compra ? "Pedidos a Proveedores" : "Pedidos de Clientes", numero,
                  {{"Fecha", QDate(2026, 6, 1)}, {compra ? "Proveedor" : "Cliente", 7}, {"Forma de Pago", 2}},
                  {{"A", 10, 10, 0, 21}});
    }

    void arranca(QProcess& hijo, const QString& accion, qint32 pedido, qint32 numero, const QString& parada) {
        hijo.start(TARNEX_PEDIDO_EN_PAUSA,
                   {carpeta(), "01.MDB", accion, QString::number(pedido), QString::number(numero), parada});
        if (parada == QLatin1String("-")) return;
        ASSERT_TRUE(lee_hasta(hijo, {"parado"}));
    }

    // The documents made from the order, of every kind serving or receiving writes.
    int documentos_de(qint32 pedido, bool compra) {
        const QString lado = compra ? QStringLiteral("Compra") : QStringLiteral("Venta");
        int n = 0;
        for (const QString& t : {QStringLiteral("Albaranes de ") + lado, QStringLiteral("Facturas de ") + lado})
            n += bd().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera %1] WHERE [%2] = ?")
                                         .arg(t, compra ? "Pedido Recibido" : "Pedido Servido"),
                                     {pedido})
                     .toInt();
        return n;
    }
    double stock() { return bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'A'").toDouble(); }
    bool algo_de(qint32 numero, bool compra) {
        const QString t = compra ? QStringLiteral("Albaranes de Compra") : QStringLiteral("Albaranes de Venta");
        return bd().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera %1] WHERE [Numero] = ?").arg(t), {numero})
                       .toInt() +
                   bd().valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Lineas %1] WHERE [Numero] = ?").arg(t), {numero})
                       .toInt() >
               0;
    }

    // This workstation serves (or receives) all the order as its window loaded it, `antes` running
    // once it has loaded it. True when it wrote; the refusal's text in `rechazo`.
    bool toma(bool compra, qint32 numero, const std::function<void()>& antes, QString& rechazo) {
        if (!compra) {
            const PedidoServir mostrado = CargaPedido(Pedido);
            EXPECT_EQ(cantidad_propuesta(mostrado.lineas.at(0)), 10);
            PeticionServir p;
            p.pedido = Pedido;
            p.destino = "Albaran de Venta";
            p.numero = numero;
            p.gastos = p.portes = p.descuento_pp = "0";
            LineaDocVentas l = mostrado.lineas.at(0).linea;
            l.cantidad = cantidad_propuesta(mostrado.lineas.at(0));
            p.lineas = {l};
            p.mostrado = mostrado.lineas;
            if (antes) antes();
            return ServirPedido(p, nullptr, &rechazo) == ResultadoServir::Hecho;
        }
        const std::optional<PedidoRecepcion> mostrado = lee_pedido_recepcion(Pedido);
        EXPECT_TRUE(mostrado);
        if (!mostrado) return false;
        EXPECT_EQ(mostrado->lineas.at(0).a_recibir, 10);
        Recepcion r;
        r.pedido = Pedido;
        r.entrada = "Albaran de Compra";
        r.numero_texto = QString::number(numero);
        r.gastos = r.portes = r.descuento_pp = "0";
        const LineaPedidoRecepcion& l = mostrado->lineas.at(0);
        r.lineas = {{l.articulo, l.descripcion, l.coste, l.lote, l.caducidad, "10", l.precio, l.descuento, l.iva, l.re,
                     l.obra}};
        r.mostrado = mostrado->lineas;
        if (antes) antes();
        ResultadoDocumento no;
        const bool hecha = recibir_pedido(r, &no) == ResultadoRecepcion::Hecha;
        rechazo = no.texto;
        return hecha;
    }
};

class PedidoEnDosPuestos : public DosPuestosPedido, public ::testing::WithParamInterface<bool> {};

TEST_P(PedidoEnDosPuestos, ElQueLlegaDespuesEsRechazadoConElPedidoYLaLineaYNoEscribeNada) {
    const bool compra = GetParam();
    pedido(Pedido, compra);
    QProcess hijo;
    arranca(hijo, compra ? "recibe" : "sirve", Pedido, Suyo, "guarda");
    if (HasFatalFailure()) return;
    QString rechazo;
    const bool escrito = toma(compra, Nuestro, [&] {
        hijo.write("sigue\n");
        hijo.waitForBytesWritten(60000);
    }, rechazo);
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString() + "\n" + rechazo.toStdString());

    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_FALSE(escrito);
    EXPECT_EQ(documentos_de(Pedido, compra), 1);
    EXPECT_EQ(stock(), compra ? 110 : 90);
    EXPECT_FALSE(algo_de(Nuestro, compra));
    const QString pedido = compra ? QStringLiteral("El pedido a proveedor nº %1").arg(Pedido)
                                  : QStringLiteral("El pedido nº %1").arg(Pedido);
    EXPECT_TRUE(rechazo.startsWith(pedido)) << rechazo.toStdString();
    EXPECT_TRUE(rechazo.contains("la línea 1 (A)")) << rechazo.toStdString();
    EXPECT_TRUE(rechazo.contains("quedan 0,00 pendientes")) << rechazo.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ServirYRecibir, PedidoEnDosPuestos, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "Recibir" : "Servir");
                         });

// Two programs started together on the same order, neither held: one document of it.
TEST_F(DosPuestosPedido, SinPausasDosProgramasHacenUnSoloDocumentoDelPedido) {
    for (const bool compra : {false, true}) {
        SCOPED_TRACE(compra ? "recibir" : "servir");
        const qint32 numero = compra ? Pedido + 1 : Pedido;
        pedido(numero, compra);
        const double inicial = stock();
        QProcess a, b;
        arranca(a, compra ? "recibe" : "sirve", numero, 2600201 + 2 * compra, "-");
        arranca(b, compra ? "recibe" : "sirve", numero, 2600202 + 2 * compra, "-");
        const QString sa = termina(a), sb = termina(b);
        SCOPED_TRACE((sa + "\n" + sb).toStdString());
        EXPECT_EQ(documentos_de(numero, compra), 1);
        EXPECT_EQ(int(sa.contains("fin 1")) + int(sb.contains("fin 1")), 1);
        EXPECT_EQ(stock(), inicial + (compra ? 10 : -10));
    }
}

// A caller that says nothing of what it showed still never serves or receives past what is
// pending now: the second serve of the whole order is refused, named.
TEST_F(DosPuestosPedido, SinLoMostradoNadaPasaDeLoPendiente) {
    for (const bool compra : {false, true}) {
        SCOPED_TRACE(compra ? "recibir" : "servir");
        const qint32 numero = compra ? Pedido + 1 : Pedido;
        pedido(numero, compra);
        QString rechazo;
        if (!compra) {
            PeticionServir p;
            p.pedido = numero;
            p.destino = "Albaran de Venta";
            p.gastos = p.portes = p.descuento_pp = "0";
            p.lineas = {CargaPedido(numero).lineas.at(0).linea};
            p.numero = 2600301;
            ASSERT_EQ(ServirPedido(p, nullptr, &rechazo), ResultadoServir::Hecho);
            p.numero = 2600302;
            EXPECT_EQ(ServirPedido(p, nullptr, &rechazo), ResultadoServir::Cambiado);
        } else {
            const LineaPedidoRecepcion l = lee_pedido_recepcion(numero)->lineas.at(0);
            Recepcion r;
            r.pedido = numero;
            r.entrada = "Albaran de Compra";
            r.gastos = r.portes = r.descuento_pp = "0";
            r.lineas = {{l.articulo, l.descripcion, l.coste, l.lote, l.caducidad, "10", l.precio, l.descuento, l.iva,
                         l.re, l.obra}};
            r.numero_texto = "2600303";
            ASSERT_EQ(recibir_pedido(r), ResultadoRecepcion::Hecha);
            r.numero_texto = "2600304";
            ResultadoDocumento no;
            EXPECT_EQ(recibir_pedido(r, &no), ResultadoRecepcion::Rechazada);
            rechazo = no.texto;
        }
        EXPECT_TRUE(rechazo.contains("la línea 1 (A) quedan 0,00 pendientes y se iban a")) << rechazo.toStdString();
        EXPECT_EQ(documentos_de(numero, compra), 1);
    }
}

// «Crear Rectificativa» of one whole invoice at two workstations: the second, held until the
// first commits, is refused inside its own transaction, the rectifying invoice named.
TEST_F(DosPuestosPedido, UnaSegundaRectificativaCompletaDeLaFacturaEsRechazada) {
    constexpr qint32 Factura = 2600050;
    documento("Facturas de Venta", Factura, {{"Fecha", QDate(2026, 6, 1)}, {"Cliente", 7}, {"Forma de Pago", 2}},
              {{"A", 2, 50, 0, 21}});
    QProcess hijo;
    arranca(hijo, "rectifica", Factura, 1300001, "convierte");
    if (HasFatalFailure()) return;
    hijo.write("sigue\n");
    hijo.waitForBytesWritten(60000);
    const ResultadoDocumento r = ServicioDocumentos::convierte(
        bd(), ServicioDocumentos::clase("Facturas de Venta"), Factura,
        ServicioDocumentos::clase("Facturas Rectificativas de Venta"), 1300002);
    const QString salida = termina(hijo);
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
    EXPECT_TRUE(r.texto.startsWith("La factura nº 26/00050 ya está rectificada por la factura rectificativa nº 13/00001"))
        << r.texto.toStdString();
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Cabecera Facturas Rectificativas de Venta] "
                                  "WHERE [facOriginal] = ?",
                                  {Factura})
                  .toInt(),
              1);
    EXPECT_EQ(stock(), 102);
}

}  // namespace
}  // namespace tarnex::pruebas
