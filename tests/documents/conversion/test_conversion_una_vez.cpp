// An order, pro-forma or budget is taken once. «Convertir» of a whole order marks what it served
// or received, so serving or receiving it again finds nothing pending; a second whole conversion
// is refused inside its own transaction, naming what took it; and the money on account moves to
// the first document that takes it. At two workstations a real second program is held inside its
// write (converted, served or received, not committed) while this one takes the same source: once
// the other commits, this one's write reads the source again with the file held and is refused.

#include "../EmpresaDocumentos.h"
#include "../PuestoAlbaranes.h"

#include "ProgramaExterno.h"
#include "core/data/BaseDatos.h"
#include "documents/compras/RecepcionPedidos.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/ServirPedidos.h"

#include <QProcess>
#include <functional>
#include <ostream>
#include <string>

namespace tarnex::pruebas {
namespace {

constexpr qint32 Origen = 2600001;
constexpr qint32 Suyo = 2600101;     // what the other workstation makes
constexpr qint32 Nuestro = 2600102;  // what this one makes

class ConversionUnaVez : public PruebaDosPuestos {
protected:
    void SetUp() override {
        PruebaDosPuestos::SetUp();
        bd().Execute("UPDATE [Articulos] SET [Stock] = 100 WHERE [Referencia] = 'A'");
    }

    // A source of 10 units of A at 10,00 + 21 % (121,00), `entrega` paid on account.
    void origen(const QString& tipo, qint32 numero, double entrega = 0) {
        const bool compra = ServicioDocumentos::clase(tipo).es_compra();
        documento(tipo, numero,
                  {{"Fecha", QDate(2026, 6, 1)}, {compra ? "Proveedor" : "Cliente", 7}, {"Forma de Pago", 2},
                   {"Moneda", 2}, {"EntregaCuenta", entrega}},
                  {{"A", 10, 10, 0, 21}});
    }

    ResultadoDocumento convierte(const QString& de, qint32 numero, const QString& a, qint32 nuevo) {
        return ServicioDocumentos::convierte(bd(), ServicioDocumentos::clase(de), numero, ServicioDocumentos::clase(a),
                                             nuevo);
    }

    int cuenta(const QString& sql, const QVariantList& v = {}) { return bd().valor_consulta(sql, v).toInt(); }
    double stock() { return bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = 'A'").toDouble(); }
    double entrega(const QString& tipo, qint32 numero) {
        return bd().valor_consulta(QStringLiteral("SELECT [EntregaCuenta] FROM [Cabecera %1] WHERE [Numero] = ?").arg(tipo),
                                   {numero})
            .toDouble();
    }
    // The documents of the side's notes and invoices, and the dues they hold, in cents.
    int documentos(bool compra) {
        const QString lado = compra ? QStringLiteral("Compra") : QStringLiteral("Venta");
        return cuenta(QStringLiteral("SELECT (SELECT COUNT(*) FROM [Cabecera Albaranes de %1]) + "
                                     "(SELECT COUNT(*) FROM [Cabecera Facturas de %1])")
                          .arg(lado));
    }
    qint64 dues(bool compra) {
        return std::llround(bd().valor_consulta(compra ? "SELECT COALESCE(SUM([Importe]), 0) FROM [Pagos a Proveedores]"
                                                       : "SELECT COALESCE(SUM([Importe]), 0) FROM [Recibos de Clientes]")
                                .toDouble() *
                            100);
    }

    // Serves (receives) all the order as a window shows it now; the write runs `antes` first.
    bool sirve(bool compra, qint32 pedido, qint32 numero, QString& rechazo) {
        if (!compra) {
            const PedidoServir mostrado = CargaPedido(pedido);
            PeticionServir p;
            p.pedido = pedido;
            p.destino = "Albaran de Venta";
            p.numero = numero;
            p.gastos = p.portes = p.descuento_pp = "0";
            LineaDocVentas l = mostrado.lineas.at(0).linea;
            l.cantidad = 10;
            p.lineas = {l};
            p.mostrado = mostrado.lineas;
            return ServirPedido(p, nullptr, &rechazo) == ResultadoServir::Hecho;
        }
        const std::optional<PedidoRecepcion> mostrado = lee_pedido_recepcion(pedido);
        if (!mostrado) return false;
        Recepcion r;
        r.pedido = pedido;
        r.entrada = "Albaran de Compra";
        r.numero_texto = QString::number(numero);
        r.gastos = r.portes = r.descuento_pp = "0";
        const LineaPedidoRecepcion& l = mostrado->lineas.at(0);
        r.lineas = {{l.articulo, l.descripcion, l.coste, l.lote, l.caducidad, "10", l.precio, l.descuento, l.iva, l.re,
                     l.obra}};
        r.mostrado = mostrado->lineas;
        ResultadoDocumento no;
        const bool hecha = recibir_pedido(r, &no) == ResultadoRecepcion::Hecha;
        rechazo = no.texto;
        return hecha;
    }

    // The other workstation (`otro` on `documento`, held at `parada` inside its write) and this
    // one's write (`mio`, which gives whether it wrote and fills its refusal): once this one's write
    // waits for the file, the other is let go and commits. This one is refused and writes nothing.
    void despues_del_otro(const QString& otro, qint32 documento, const QString& parada,
                          const std::function<bool(QString& rechazo)>& mio) {
        QProcess hijo;
        hijo.start(TARNEX_PEDIDO_EN_PAUSA,
                   {carpeta(), "01.MDB", otro, QString::number(documento), QString::number(Suyo), parada});
        ASSERT_TRUE(lee_hasta(hijo, {"parado"}));
        bool soltado = false;
        fija_aviso_espera_bloqueo([&] {
            if (soltado) return;
            soltado = true;
            hijo.write("sigue\n");
            hijo.waitForBytesWritten(60000);
        });
        QString rechazo;
        const bool escrito = mio(rechazo);
        fija_aviso_espera_bloqueo({});
        const QString salida = termina(hijo);
        SCOPED_TRACE(salida.toStdString() + "\n" + rechazo.toStdString());
        EXPECT_TRUE(soltado) << "this workstation never waited for the other's write";
        EXPECT_TRUE(salida.contains("fin 1"));
        EXPECT_FALSE(escrito);
        EXPECT_FALSE(rechazo.isEmpty());
    }
};

// One workstation: the order converted whole into an invoice is served by it; serving shows
// nothing pending, a second conversion finds it taken, and its 50,00 on account went once, into
// the invoice as paid.
TEST_F(ConversionUnaVez, ElPedidoConvertidoEnteroNoSeSirveNiSeConvierteOtraVez) {
    for (const bool compra : {false, true}) {
        SCOPED_TRACE(compra ? "compra" : "venta");
        const QString pedidos = compra ? "Pedidos a Proveedores" : "Pedidos de Clientes";
        const QString facturas = compra ? "Facturas de Compra" : "Facturas de Venta";
        const QString albaranes = compra ? "Albaranes de Compra" : "Albaranes de Venta";
        const qint32 pedido = Origen + compra;
        origen(pedidos, pedido, 50);
        const double inicial = stock();

        const ResultadoDocumento r = convierte(pedidos, pedido, facturas, Suyo + 10 * compra);
        ASSERT_TRUE(r.ok()) << r.texto.toStdString();
        EXPECT_EQ(cuenta(QStringLiteral("SELECT [%1] FROM [Cabecera %2] WHERE [Numero] = ?")
                             .arg(compra ? "Pedido Recibido" : "Pedido Servido", facturas),
                         {r.numero}),
                  pedido);
        // The deposit moved: the invoice holds it as paid, the order keeps none.
        EXPECT_EQ(entrega(facturas, r.numero), 50.0);
        EXPECT_EQ(entrega(pedidos, pedido), 0.0);
        EXPECT_EQ(dues(compra), 12100);
        const std::optional<CobrosDocumento> c = cobros_documento(bd(), ServicioDocumentos::clase(facturas), r.numero);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->pendiente().unidades(2), 0);  // its dues add up to its total
        qint64 pagado = 0;
        for (const auto& x : c->cobros)
            if (x.estado == QLatin1String("Pagado")) pagado += x.importe.unidades(2);
        EXPECT_EQ(pagado, 5000);

        // Nothing is left to serve or receive.
        if (compra) {
            EXPECT_EQ(lee_pedido_recepcion(pedido)->lineas.at(0).a_recibir, 0);
        } else {
            EXPECT_EQ(cantidad_propuesta(CargaPedido(pedido).lineas.at(0)), 0);
        }

        // Converted again, into an invoice or a note: refused, naming the invoice.
        for (const QString& otra : {facturas, albaranes}) {
            const ResultadoDocumento o = convierte(pedidos, pedido, otra, 0);
            EXPECT_EQ(o.estado, ResultadoDocumento::Estado::Rechazado);
            EXPECT_TRUE(o.texto.contains("ya se ha convertido (En " + facturas)) << o.texto.toStdString();
        }
        EXPECT_EQ(documentos(compra), 1);
        EXPECT_EQ(dues(compra), 12100);
        EXPECT_EQ(stock(), inicial + (compra ? 10 : -10));
    }
}

// A budget's money on account moves with it into the order, and from the order into its invoice;
// a copy of the budget takes none. The budget converted once is not converted again, but into the
// other side (a supplier's order of what was sold) it still converts, and that hides nothing.
TEST_F(ConversionUnaVez, LaEntregaDelPresupuestoPasaUnaVezYLaCopiaNoLaLleva) {
    origen("Presupuestos de Venta", Origen, 30);
    const ResultadoDocumento copia = convierte("Presupuestos de Venta", Origen, "Presupuestos de Venta", 0);
    ASSERT_TRUE(copia.ok()) << copia.texto.toStdString();
    EXPECT_EQ(entrega("Presupuestos de Venta", copia.numero), 0.0);
    EXPECT_EQ(entrega("Presupuestos de Venta", Origen), 30.0);

    const ResultadoDocumento pedido = convierte("Presupuestos de Venta", Origen, "Pedidos de Clientes", 0);
    ASSERT_TRUE(pedido.ok()) << pedido.texto.toStdString();
    EXPECT_EQ(entrega("Pedidos de Clientes", pedido.numero), 30.0);
    EXPECT_EQ(entrega("Presupuestos de Venta", Origen), 0.0);

    const ResultadoDocumento compra = convierte("Presupuestos de Venta", Origen, "Pedidos a Proveedores", 0);
    ASSERT_TRUE(compra.ok()) << compra.texto.toStdString();
    EXPECT_EQ(entrega("Pedidos a Proveedores", compra.numero), 0.0);
    const ResultadoDocumento otra = convierte("Presupuestos de Venta", Origen, "Facturas de Venta", 0);
    EXPECT_EQ(otra.estado, ResultadoDocumento::Estado::Rechazado);
    EXPECT_TRUE(otra.texto.contains("ya se ha convertido (En Pedidos de Clientes nº ")) << otra.texto.toStdString();

    const ResultadoDocumento factura = convierte("Pedidos de Clientes", pedido.numero, "Facturas de Venta", 0);
    ASSERT_TRUE(factura.ok()) << factura.texto.toStdString();
    EXPECT_EQ(dues(false), 12100);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Estado] = 'Pagado' AND [Importe] = 30"), 1);
}

// An order served in part is not converted whole: what is pending is served.
TEST_F(ConversionUnaVez, ElPedidoServidoEnParteNoSeConvierteEntero) {
    origen("Pedidos de Clientes", Origen);
    QString rechazo;
    ASSERT_TRUE(sirve(false, Origen, Suyo, rechazo)) << rechazo.toStdString();
    // The mark the serve left names a note; a later mark is gone: the served note still counts.
    bd().Execute("UPDATE [Cabecera Pedidos de Clientes] SET [Documento] = NULL");
    const ResultadoDocumento r = convierte("Pedidos de Clientes", Origen, "Facturas de Venta", 0);
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
    EXPECT_TRUE(r.texto.contains("ya se ha servido en Albaranes de Venta nº")) << r.texto.toStdString();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]"), 0);
}

// An order converted into a pro-forma is billed once: the pro-forma made into an invoice serves the
// order (serving it then finds nothing pending), and once the order was served the pro-forma is not
// made into an invoice.
TEST_F(ConversionUnaVez, LaProformaDeUnPedidoLoFacturaUnaVez) {
    constexpr qint32 Proforma = 2600050;
    for (const bool sirve_antes : {false, true}) {
        SCOPED_TRACE(sirve_antes ? "served first" : "pro-forma first");
        bd().Execute("DELETE FROM [Cabecera Facturas de Venta]");
        bd().Execute("DELETE FROM [Lineas Facturas de Venta]");
        bd().Execute("DELETE FROM [Recibos de Clientes]");
        bd().Execute("DELETE FROM [Cabecera Albaranes de Venta]");
        bd().Execute("DELETE FROM [Lineas Albaranes de Venta]");
        bd().Execute("DELETE FROM [Cabecera Facturas ProForma]");
        bd().Execute("DELETE FROM [Lineas Facturas ProForma]");
        bd().Execute("DELETE FROM [Cabecera Pedidos de Clientes]");
        bd().Execute("DELETE FROM [Lineas Pedidos de Clientes]");
        origen("Pedidos de Clientes", Origen);
        ASSERT_TRUE(convierte("Pedidos de Clientes", Origen, "Facturas ProForma", Proforma).ok());
        QString rechazo;
        if (sirve_antes) {
            ASSERT_TRUE(sirve(false, Origen, Suyo, rechazo)) << rechazo.toStdString();
            const ResultadoDocumento r = convierte("Facturas ProForma", Proforma, "Facturas de Venta", Nuestro);
            EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Rechazado);
            EXPECT_TRUE(r.texto.contains("ya se ha servido en Albaranes de Venta nº")) << r.texto.toStdString();
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]"), 0);
        } else {
            ASSERT_TRUE(convierte("Facturas ProForma", Proforma, "Facturas de Venta", Nuestro).ok());
            EXPECT_EQ(cuenta("SELECT [Pedido Servido] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?", {Nuestro}),
                      Origen);
            // Nothing of the order is left to serve.
            EXPECT_EQ(cantidad_propuesta(CargaPedido(Origen).lineas.at(0)), 0);
        }
        // One document bills the order, its 121,00 asked for once.
        EXPECT_EQ(documentos(false), 1);
        EXPECT_EQ(dues(false), sirve_antes ? 0 : 12100);
        // The pro-forma itself serves nothing.
        EXPECT_EQ(cuenta("SELECT [Pedido Servido] FROM [Cabecera Facturas ProForma] WHERE [Numero] = ?", {Proforma}), Origen);
    }
}

// At two workstations: the other program serves the order (or makes its pro-forma into an invoice)
// and is held inside its write while this one does the other; this one's write, once it has the
// file, is refused and writes nothing.
TEST_F(ConversionUnaVez, LaProformaYElPedidoEnDosPuestosSeFacturanUnaVez) {
    constexpr qint32 Proforma = 2600050;
    for (const bool otro_sirve : {true, false}) {
        SCOPED_TRACE(otro_sirve ? "the other serves" : "the other converts the pro-forma");
        for (const char* t : {"Facturas de Venta", "Albaranes de Venta", "Facturas ProForma", "Pedidos de Clientes"}) {
            bd().Execute(QStringLiteral("DELETE FROM [Cabecera %1]").arg(QLatin1String(t)));
            bd().Execute(QStringLiteral("DELETE FROM [Lineas %1]").arg(QLatin1String(t)));
        }
        bd().Execute("DELETE FROM [Recibos de Clientes]");
        origen("Pedidos de Clientes", Origen);
        ASSERT_TRUE(convierte("Pedidos de Clientes", Origen, "Facturas ProForma", Proforma).ok());
        despues_del_otro(otro_sirve ? "sirve" : "convierte=Facturas ProForma|Facturas de Venta",
                         otro_sirve ? Origen : Proforma, otro_sirve ? "guarda" : "convierte", [&](QString& rechazo) {
                             if (!otro_sirve) return sirve(false, Origen, Nuestro, rechazo);
                             const ResultadoDocumento r =
                                 convierte("Facturas ProForma", Proforma, "Facturas de Venta", Nuestro);
                             rechazo = r.texto;
                             return r.ok();
                         });
        EXPECT_EQ(documentos(false), 1);
        EXPECT_EQ(dues(false), otro_sirve ? 0 : 12100);
    }
}

// --- Two workstations ---------------------------------------------------------------------------

struct CasoDosPuestos {
    const char* nombre;
    const char* origen;      // the source's kind
    const char* otro;        // what the other program does, held inside its write
    const char* parada;      // where it is held
    const char* destino;     // this one converts into it; empty: this one serves or receives
};

void PrintTo(const CasoDosPuestos& c, std::ostream* os) { *os << c.nombre; }

class ConversionEnDosPuestos : public ConversionUnaVez, public ::testing::WithParamInterface<CasoDosPuestos> {};

TEST_P(ConversionEnDosPuestos, ElQueLlegaDespuesEsRechazadoYNoEscribeNada) {
    const CasoDosPuestos& k = GetParam();
    const QString tipo = QString::fromUtf8(k.origen);
    const bool compra = ServicioDocumentos::clase(tipo).es_compra();
    origen(tipo, Origen, 40);
    const double inicial = stock();
    despues_del_otro(QString::fromUtf8(k.otro), Origen, QString::fromUtf8(k.parada), [&](QString& rechazo) {
        if (!*k.destino) return sirve(compra, Origen, Nuestro, rechazo);
        const ResultadoDocumento r = convierte(tipo, Origen, QString::fromUtf8(k.destino), Nuestro);
        rechazo = r.texto;
        return r.ok();
    });
    // What the other made is all there is: one document, its dues once, the stock moved once,
    // the money on account held once.
    const bool a_pedido = QString::fromUtf8(k.otro).contains("|Pedidos de Clientes");
    EXPECT_EQ(documentos(compra), a_pedido ? 0 : 1);
    EXPECT_EQ(dues(compra), QString::fromUtf8(k.otro).contains("Facturas") ? 12100 : 0);
    EXPECT_EQ(stock(), inicial + (a_pedido ? 0 : compra ? 10 : -10));
    double entregas = 0;
    for (const char* t : {"Presupuestos de Venta", "Pedidos de Clientes", "Pedidos a Proveedores", "Albaranes de Venta",
                          "Facturas de Venta", "Albaranes de Compra", "Facturas de Compra"})
        entregas += bd().valor_consulta(QStringLiteral("SELECT COALESCE(SUM([EntregaCuenta]), 0) FROM [Cabecera %1]").arg(t))
                        .toDouble();
    EXPECT_EQ(entregas, 40.0);
}

const CasoDosPuestos casos[] = {
    {"ConvierteYConvierte", "Pedidos de Clientes", "convierte=Pedidos de Clientes|Facturas de Venta", "convierte",
     "Facturas de Venta"},
    {"ConvierteYSirve", "Pedidos de Clientes", "convierte=Pedidos de Clientes|Albaranes de Venta", "convierte", ""},
    {"SirveYConvierte", "Pedidos de Clientes", "sirve", "guarda", "Facturas de Venta"},
    {"ConvierteYRecibe", "Pedidos a Proveedores", "convierte=Pedidos a Proveedores|Albaranes de Compra", "convierte",
     ""},
    {"RecibeYConvierte", "Pedidos a Proveedores", "recibe", "guarda", "Facturas de Compra"},
    {"ConvierteCompraDosVeces", "Pedidos a Proveedores", "convierte=Pedidos a Proveedores|Facturas de Compra",
     "convierte", "Facturas de Compra"},
    {"PresupuestoDosVeces", "Presupuestos de Venta", "convierte=Presupuestos de Venta|Pedidos de Clientes", "convierte",
     "Facturas de Venta"},
    {"ProformaDosVeces", "Facturas ProForma", "convierte=Facturas ProForma|Facturas de Venta", "convierte",
     "Albaranes de Venta"},
};

INSTANTIATE_TEST_SUITE_P(Caminos, ConversionEnDosPuestos, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<CasoDosPuestos>& i) { return std::string(i.param.nombre); });

}  // namespace
}  // namespace tarnex::pruebas
