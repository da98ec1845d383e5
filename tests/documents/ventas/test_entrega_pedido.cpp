// Two workstations serving parts of one customer order paid 100,00 on account, or receiving parts
// of one supplier order paid so: a real second program is held inside its write's own transaction
// (its invoice written, the advance taken, nothing committed) while this one serves or receives
// the rest. The advance goes once: into the first invoice as paid, and the second finds the order
// holding nothing more.

#include "../EmpresaDocumentos.h"
#include "../PuestoAlbaranes.h"

#include "ProgramaExterno.h"
#include "core/data/BaseDatos.h"
#include "documents/compras/RecepcionPedidos.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/ServirPedidos.h"

#include <QProcess>

namespace tarnex::pruebas {
namespace {

constexpr qint32 Pedido = 2600010;
constexpr qint32 Suya = 2600101;     // the invoice the other workstation serves
constexpr qint32 Nuestra = 2600102;  // this one's

class EntregaEnDosPuestos : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        prepara_puesto_albaranes();
        maestros_servicio(bd());
        documento("Pedidos de Clientes", Pedido,
                  {{"Fecha", QDate(2026, 6, 1)}, {"Cliente", 7}, {"Forma de Pago", 2}, {"Moneda", 2},
                   {"EntregaCuenta", 100.0}, {"Facturado", false}},
                  {{"A", 2, 100, 0, 21}});
    }
    // What the receipts of an invoice come to, by state, in cents.
    std::pair<qint64, qint64> pendiente_y_pagado(qint32 factura) {
        qint64 pendiente = 0, pagado = 0;
        auto rs = bd().OpenRecordset(QStringLiteral("SELECT [Importe], [Estado] FROM [Recibos de Clientes] WHERE "
                                                    "[Factura] = ?"),
                                     TipoRecordset::Dinamico, {factura});
        for (; !rs->Eof(); rs->MoveNext())
            (rs->valor(1).toString() == QLatin1String("Pagado") ? pagado : pendiente) +=
                std::llround(rs->valor(0).toDouble() * 100);
        return {pendiente, pagado};
    }
    // The other workstation doing `accion` into invoice Suya, until it stops inside its write.
    void arranca(QProcess& hijo, const QString& accion, qint32 pedido) {
        hijo.start(TARNEX_PEDIDO_EN_PAUSA,
                   {carpeta(), "01.MDB", accion, QString::number(pedido), QString::number(Suya), "guarda"});
        ASSERT_TRUE(lee_hasta(hijo, {"parado"}));
    }
    // Runs `escribe` here: once its write waits for the file, the other workstation is let go and
    // commits. Gives what `escribe` gave and what the other wrote.
    template <class F>
    auto escribe_tras_el_otro(QProcess& hijo, F&& escribe) {
        bool soltado = false;
        fija_aviso_espera_bloqueo([&] {
            if (soltado) return;
            soltado = true;
            hijo.write("sigue\n");
            hijo.waitForBytesWritten(60000);
        });
        const auto hecho = escribe();
        fija_aviso_espera_bloqueo({});
        EXPECT_TRUE(soltado) << "this workstation never waited for the other's write";
        return std::make_pair(hecho, termina(hijo));
    }
};

TEST_F(EntregaEnDosPuestos, TheAdvanceOfAnOrderServedFromTwoWorkstationsGoesOnce) {
    QProcess hijo;
    arranca(hijo, "sirve-factura=1", Pedido);
    if (HasFatalFailure()) return;
    // This workstation serves the other unit.
    PeticionServir p;
    p.pedido = Pedido;
    p.destino = QStringLiteral("Factura de Venta");
    p.numero = Nuestra;
    p.descuento_pp = p.gastos = p.portes = QStringLiteral("0");
    LineaDocVentas l;
    l.articulo = QStringLiteral("A");
    l.descripcion = QStringLiteral("Artículo A");
    l.cantidad = 1;
    l.precio = 100;
    l.iva = 21;
    p.lineas = {l};
    const auto [nuestro, salida] = escribe_tras_el_otro(hijo, [&] { return ServirPedido(p); });
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_EQ(nuestro, ResultadoServir::Hecho);

    // 121,00 each: the other's holds the 100,00 paid, this one owes the whole of its own.
    EXPECT_EQ(pendiente_y_pagado(Suya), std::make_pair(qint64(2100), qint64(10000)));
    EXPECT_EQ(pendiente_y_pagado(Nuestra), std::make_pair(qint64(12100), qint64(0)));
    EXPECT_EQ(bd().valor_consulta(QStringLiteral("SELECT [EntregaCuenta] FROM [Cabecera Facturas de Venta] WHERE "
                                                 "[Numero] = ?"),
                                  {Suya})
                  .toDouble(),
              100.0);
    EXPECT_EQ(bd().valor_consulta(QStringLiteral("SELECT [EntregaCuenta] FROM [Cabecera Pedidos de Clientes] WHERE "
                                                 "[Numero] = ?"),
                                  {Pedido})
                  .toDouble(),
              0.0);
}

// A supplier order of two units paid 100,00 on account, received one unit into a purchase invoice
// at each workstation: the other's invoice holds the 100,00 as its one payment «Pagado» and owes
// 21,00 more; this one's finds nothing left on account and owes its whole 121,00.
TEST_F(EntregaEnDosPuestos, TheAdvanceOfASupplierOrderReceivedAtTwoWorkstationsIsPaidOnce) {
    constexpr qint32 Compra = 2600020;
    fila("Proveedores", {{"Codigo", 7}, {"Razon Social", "Proveedor Siete"}});
    documento("Pedidos a Proveedores", Compra,
              {{"Fecha", QDate(2026, 6, 1)}, {"Proveedor", 7}, {"Moneda", 2}, {"EntregaCuenta", 100.0},
               {"Facturado", false}},
              {{"A", 2, 100, 0, 21}});
    QProcess hijo;
    arranca(hijo, "recibe-factura=1", Compra);
    if (HasFatalFailure()) return;
    Recepcion r;
    r.pedido = Compra;
    r.entrada = QStringLiteral("Factura de Compra");
    r.numero_texto = QString::number(Nuestra);
    r.gastos = r.portes = r.descuento_pp = QStringLiteral("0");
    r.lineas = {{QStringLiteral("A"), QStringLiteral("Artículo A"), QStringLiteral("0"), {}, {}, QStringLiteral("1"),
                 QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("21"), QStringLiteral("0"),
                 QStringLiteral("0")}};
    const auto [nuestra, salida] = escribe_tras_el_otro(hijo, [&] { return recibir_pedido(r); });
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_EQ(nuestra, ResultadoRecepcion::Hecha);

    const ClaseDocumento& facturas = ServicioDocumentos::clase(documentos::FacturasCompra);
    const std::optional<CobrosDocumento> suya = cobros_documento(bd(), facturas, Suya);
    const std::optional<CobrosDocumento> mia = cobros_documento(bd(), facturas, Nuestra);
    ASSERT_TRUE(suya && mia);
    EXPECT_EQ(suya->pendiente().unidades(2), 2100);
    ASSERT_EQ(suya->cobros.size(), 1u);
    EXPECT_EQ(suya->cobros[0].importe.unidades(2), 10000);
    EXPECT_EQ(suya->cobros[0].estado, QStringLiteral("Pagado"));
    EXPECT_EQ(mia->pendiente().unidades(2), 12100);
    EXPECT_TRUE(mia->cobros.empty());
    EXPECT_EQ(bd().valor_consulta(QStringLiteral("SELECT [EntregaCuenta] FROM [Cabecera Pedidos a Proveedores] WHERE "
                                                 "[Numero] = ?"),
                                  {Compra})
                  .toDouble(),
              0.0);
}

// --- The deposit given back when the document it moved to goes ---------------------------------

constexpr qint32 Nota = 2600201;  // the note (or other document) the order's deposit moved to

// `cantidad` of article "A" of order Pedido served into `destino` ("Albaran de Venta", "Factura de
// Venta") numbered `numero`, as «Servir Pedidos» does.
ResultadoServir sirve(const QString& destino, qint32 numero, double cantidad) {
    PeticionServir p;
    p.pedido = Pedido;
    p.destino = destino;
    p.numero = numero;
    p.descuento_pp = p.gastos = p.portes = QStringLiteral("0");
    LineaDocVentas l;
    l.articulo = QStringLiteral("A");
    l.descripcion = QStringLiteral("Artículo A");
    l.cantidad = cantidad;
    l.precio = 100;
    l.iva = 21;
    p.lineas = {l};
    return ServirPedido(p);
}

// `cantidad` of article "A" of supplier order `pedido` received into `entrada` numbered `numero`.
ResultadoRecepcion recibe(qint32 pedido, const QString& entrada, qint32 numero, double cantidad) {
    Recepcion r;
    r.pedido = pedido;
    r.entrada = entrada;
    r.numero_texto = QString::number(numero);
    r.gastos = r.portes = r.descuento_pp = QStringLiteral("0");
    r.lineas = {{QStringLiteral("A"), QStringLiteral("Artículo A"), QStringLiteral("0"), {}, {}, formatea(cantidad, 3),
                 QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("21"), QStringLiteral("0"),
                 QStringLiteral("0")}};
    return recibir_pedido(r);
}

class EntregaDevuelta : public EntregaEnDosPuestos {
protected:
    // The money on account of a stored header, in cents; -1 when the document is gone.
    qint64 entrega(const QString& tipo, qint32 numero) {
        const QVariant v = bd().valor_consulta(
            QStringLiteral("SELECT COALESCE([EntregaCuenta], 0) FROM [Cabecera %1] WHERE [Numero] = ?").arg(tipo), {numero});
        return v.isNull() ? -1 : std::llround(v.toDouble() * 100);
    }
    ResultadoDocumento elimina(const QString& tipo, qint32 numero, bool con_vencimientos = true) {
        return ServicioDocumentos::elimina(bd(), ServicioDocumentos::clase(tipo), numero, con_vencimientos);
    }
};

// However the order's deposit moved to a document («Servir Pedidos», «Convertir»), deleting that
// document gives the order back the part of it the document still holds, in the order's currency
// to the cent, and the next document the order goes into takes it as paid; a document whose dues
// stay (kept without it) keeps the deposit's payment among them and gives nothing back.
TEST_F(EntregaDevuelta, DeletingTheDocumentAnOrdersDepositMovedToGivesItBackOnce) {
    struct Caso {
        const char* nombre;
        double deposito;
        std::function<bool()> mueve;   // moves the deposit into the document Nota
        const char* tipo;              // Nota's kind
        double queda;                  // what Nota still holds on account when deleted (-1: as moved)
        bool con_vencimientos;
        qint64 vuelve;                 // what the order gets back once Nota is gone, in cents
    };
    auto convierte = [](const char* destino) {
        return [destino] {
            return ServicioDocumentos::convierte(base_datos_empresa(),
                                                 ServicioDocumentos::clase(documentos::PedidosClientes), Pedido,
                                                 ServicioDocumentos::clase(QString::fromUtf8(destino)), Nota)
                .ok();
        };
    };
    const Caso casos[] = {
        {"served into a note", 100.0, [] { return sirve("Albaran de Venta", Nota, 2) == ResultadoServir::Hecho; },
         "Albaranes de Venta", -1, true, 10000},
        {"served into an invoice", 100.0, [] { return sirve("Factura de Venta", Nota, 2) == ResultadoServir::Hecho; },
         "Facturas de Venta", -1, true, 10000},
        {"converted into a note", 33.33, convierte("Albaranes de Venta"), "Albaranes de Venta", -1, true, 3333},
        {"converted into an invoice", 100.0, convierte("Facturas de Venta"), "Facturas de Venta", -1, true, 10000},
        {"converted into a pro-forma", 100.0, convierte("Facturas ProForma"), "Facturas ProForma", -1, true, 10000},
        {"a note that holds less of it since", 100.0,
         [] { return sirve("Albaran de Venta", Nota, 2) == ResultadoServir::Hecho; }, "Albaranes de Venta", 30.0, true,
         3000},
        {"a deposit larger than the note", 300.0,
         [] { return sirve("Albaran de Venta", Nota, 1) == ResultadoServir::Hecho; }, "Albaranes de Venta", -1, true,
         12100},
        {"an invoice deleted keeping its receipts", 100.0,
         [] { return sirve("Factura de Venta", Nota, 2) == ResultadoServir::Hecho; }, "Facturas de Venta", -1, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd().Execute("DELETE FROM [Recibos de Clientes]");
        for (const char* t : {"Albaranes de Venta", "Facturas de Venta", "Facturas ProForma"})
            for (const char* parte : {"Cabecera", "Lineas"})
                bd().Execute(QStringLiteral("DELETE FROM [%1 %2] WHERE [Numero] IN (?, ?)")
                                 .arg(QString::fromUtf8(parte), QString::fromUtf8(t)),
                             {Nota, Nuestra});
        bd().Execute("UPDATE [Cabecera Pedidos de Clientes] SET [EntregaCuenta] = ?, [Documento] = '', [Facturado] = 0 "
                     "WHERE [Numero] = ?",
                     {c.deposito, Pedido});
        ASSERT_TRUE(c.mueve()) << msg.textos_mostrados().join(" / ").toStdString();
        const qint64 movido = entrega(QString::fromUtf8(c.tipo), Nota);
        // The order keeps what the document could not take (a deposit larger than it).
        const qint64 quedo = entrega("Pedidos de Clientes", Pedido);
        EXPECT_EQ(movido + quedo, std::llround(c.deposito * 100));
        ASSERT_GT(movido, 0);
        if (c.queda >= 0)
            bd().Execute(QStringLiteral("UPDATE [Cabecera %1] SET [EntregaCuenta] = ? WHERE [Numero] = ?")
                             .arg(QString::fromUtf8(c.tipo)),
                         {c.queda, Nota});
        const ResultadoDocumento borrado = elimina(QString::fromUtf8(c.tipo), Nota, c.con_vencimientos);
        ASSERT_TRUE(borrado.ok());
        // Its dues kept, the user is told that the deposit stays among them.
        EXPECT_EQ(borrado.texto.toStdString(), (c.con_vencimientos ? QString()
                                                    : QStringLiteral("La entrega a cuenta de 100,00 que tomó del pedido de "
                                                                     "clientes nº 26/00010 queda entre los recibos conservados: "
                                                                     "el pedido de clientes no la recupera.")).toStdString());
        EXPECT_EQ(entrega(QString::fromUtf8(c.tipo), Nota), -1);
        EXPECT_EQ(entrega("Pedidos de Clientes", Pedido), c.vuelve + quedo);
        if (!c.con_vencimientos) continue;
        // Served again, the invoice holds it as paid and the order nothing more.
        ASSERT_EQ(sirve("Factura de Venta", Nuestra, 2), ResultadoServir::Hecho);
        const qint64 total = c.vuelve + quedo;
        const qint64 pagado = std::min<qint64>(total, 24200);
        EXPECT_EQ(pendiente_y_pagado(Nuestra), std::make_pair(qint64(24200) - pagado, pagado));
        EXPECT_EQ(entrega("Pedidos de Clientes", Pedido), total - pagado);
    }

    // The note that took the deposit converted into an invoice, which copies the note's money on
    // account: deleting the invoice releases the note, which still holds the deposit, and nothing
    // goes back to the order until the note itself goes.
    SCOPED_TRACE("a note converted into an invoice");
    bd().Execute("DELETE FROM [Recibos de Clientes]");
    bd().Execute("UPDATE [Cabecera Pedidos de Clientes] SET [EntregaCuenta] = 100 WHERE [Numero] = ?", {Pedido});
    ASSERT_EQ(sirve("Albaran de Venta", Nota, 2), ResultadoServir::Hecho);
    ASSERT_TRUE(ServicioDocumentos::convierte(bd(), ServicioDocumentos::clase(documentos::AlbaranesVenta), Nota,
                                              ServicioDocumentos::clase(documentos::FacturasVenta), Nuestra)
                    .ok());
    ASSERT_TRUE(elimina("Facturas de Venta", Nuestra).ok());
    EXPECT_EQ(entrega("Pedidos de Clientes", Pedido), 0);
    EXPECT_EQ(entrega("Albaranes de Venta", Nota), 10000);
    EXPECT_FALSE(ServicioDocumentos::albaran_facturado(bd(), ServicioDocumentos::clase(documentos::AlbaranesVenta), Nota));
    ASSERT_TRUE(elimina("Albaranes de Venta", Nota).ok());
    EXPECT_EQ(entrega("Pedidos de Clientes", Pedido), 10000);

    // The same through a pro-forma of the order: the invoice made from it deleted, the pro-forma
    // still holds the deposit, and the invoice it is made into again takes it as paid, once.
    SCOPED_TRACE("a pro-forma of the order converted into an invoice");
    bd().Execute("DELETE FROM [Recibos de Clientes]");
    const ClaseDocumento& proformas = ServicioDocumentos::clase(documentos::ProForma);
    const ClaseDocumento& facturas = ServicioDocumentos::clase(documentos::FacturasVenta);
    ASSERT_TRUE(ServicioDocumentos::convierte(bd(), ServicioDocumentos::clase(documentos::PedidosClientes), Pedido,
                                              proformas, Nota)
                    .ok());
    ASSERT_EQ(entrega("Facturas ProForma", Nota), 10000);
    ASSERT_TRUE(ServicioDocumentos::convierte(bd(), proformas, Nota, facturas, Nuestra).ok());
    EXPECT_EQ(pendiente_y_pagado(Nuestra), std::make_pair(qint64(14200), qint64(10000)));
    ASSERT_TRUE(elimina("Facturas de Venta", Nuestra).ok());
    EXPECT_EQ(entrega("Facturas ProForma", Nota), 10000);
    EXPECT_EQ(entrega("Pedidos de Clientes", Pedido), 0);
    EXPECT_EQ(bd().valor_consulta("SELECT [Documento] FROM [Cabecera Facturas ProForma] WHERE [Numero] = ?", {Nota})
                  .toString(),
              "");
    ASSERT_TRUE(ServicioDocumentos::convierte(bd(), proformas, Nota, facturas, Nuestra).ok())
        << msg.textos_mostrados().join(" / ").toStdString();
    EXPECT_EQ(pendiente_y_pagado(Nuestra), std::make_pair(qint64(14200), qint64(10000)));
    EXPECT_EQ(entrega("Pedidos de Clientes", Pedido), 0);
}

// One workstation deletes the document an order's deposit moved to while the other serves (or
// receives) the order, their write transactions overlapping either way round: the deposit is
// counted once, on the order or on one document, never twice and never lost.
TEST_F(EntregaDevuelta, ADeleteAndAServeAtTwoWorkstationsCountTheDepositOnce) {
    constexpr qint32 Compra = 2600020;
    fila("Proveedores", {{"Codigo", 7}, {"Razon Social", "Proveedor Siete"}});
    documento("Pedidos a Proveedores", Compra,
              {{"Fecha", QDate(2026, 6, 1)}, {"Proveedor", 7}, {"Moneda", 2}, {"EntregaCuenta", 100.0},
               {"Facturado", false}},
              {{"A", 2, 100, 0, 21}});
    const ClaseDocumento& compras = ServicioDocumentos::clase(documentos::FacturasCompra);

    // The other deletes the note that took the whole deposit and holds its write; this one then
    // serves the order whole into an invoice.
    {
        SCOPED_TRACE("the other deletes, this one serves");
        ASSERT_EQ(sirve("Albaran de Venta", Nota, 2), ResultadoServir::Hecho);
        ASSERT_EQ(entrega("Albaranes de Venta", Nota), 10000);
        QProcess hijo;
        hijo.start(TARNEX_PEDIDO_EN_PAUSA,
                   {carpeta(), "01.MDB", "borra=Albaranes de Venta", QString::number(Nota), "0", "elimina"});
        ASSERT_TRUE(lee_hasta(hijo, {"parado"}));
        const auto [nuestro, salida] = escribe_tras_el_otro(hijo, [&] { return sirve("Factura de Venta", Nuestra, 2); });
        SCOPED_TRACE(salida.toStdString());
        EXPECT_TRUE(salida.contains("fin 1"));
        EXPECT_EQ(nuestro, ResultadoServir::Hecho);
        EXPECT_EQ(entrega("Albaranes de Venta", Nota), -1);
        EXPECT_EQ(pendiente_y_pagado(Nuestra), std::make_pair(qint64(14200), qint64(10000)));
        EXPECT_EQ(entrega("Pedidos de Clientes", Pedido), 0);
    }
    // A deposit of 150,00: a note of one unit took 121,00 of it. The other serves the other unit,
    // taking the 29,00 left, and holds its write; this one deletes the note, which gives its
    // 121,00 back to the order as the order stands once the other's write is in.
    {
        SCOPED_TRACE("the other serves, this one deletes");
        ASSERT_TRUE(elimina("Facturas de Venta", Nuestra).ok());
        ASSERT_EQ(entrega("Pedidos de Clientes", Pedido), 10000);
        bd().Execute("UPDATE [Cabecera Pedidos de Clientes] SET [EntregaCuenta] = 150 WHERE [Numero] = ?", {Pedido});
        ASSERT_EQ(sirve("Albaran de Venta", Nota, 1), ResultadoServir::Hecho);
        ASSERT_EQ(entrega("Albaranes de Venta", Nota), 12100);
        ASSERT_EQ(entrega("Pedidos de Clientes", Pedido), 2900);
        QProcess hijo;
        arranca(hijo, "sirve-factura=1", Pedido);
        if (HasFatalFailure()) return;
        const auto [borrado, salida] = escribe_tras_el_otro(hijo, [&] { return elimina("Albaranes de Venta", Nota).ok(); });
        SCOPED_TRACE(salida.toStdString());
        EXPECT_TRUE(salida.contains("fin 1"));
        EXPECT_TRUE(borrado);
        EXPECT_EQ(pendiente_y_pagado(Suya), std::make_pair(qint64(9200), qint64(2900)));
        EXPECT_EQ(entrega("Pedidos de Clientes", Pedido), 12100);
    }
    // The purchase side: the other deletes the purchase note that took the supplier order's
    // deposit; this one receives the order whole into a purchase invoice.
    {
        SCOPED_TRACE("purchases: the other deletes, this one receives");
        ASSERT_EQ(recibe(Compra, "Albaran de Compra", Nota, 2), ResultadoRecepcion::Hecha);
        ASSERT_EQ(entrega("Albaranes de Compra", Nota), 10000);
        QProcess hijo;
        hijo.start(TARNEX_PEDIDO_EN_PAUSA,
                   {carpeta(), "01.MDB", "borra=Albaranes de Compra", QString::number(Nota), "0", "elimina"});
        ASSERT_TRUE(lee_hasta(hijo, {"parado"}));
        const auto [nuestra, salida] =
            escribe_tras_el_otro(hijo, [&] { return recibe(Compra, "Factura de Compra", Nuestra, 2); });
        SCOPED_TRACE(salida.toStdString());
        EXPECT_TRUE(salida.contains("fin 1"));
        EXPECT_EQ(nuestra, ResultadoRecepcion::Hecha);
        EXPECT_EQ(entrega("Albaranes de Compra", Nota), -1);
        const std::optional<CobrosDocumento> mia = cobros_documento(bd(), compras, Nuestra);
        ASSERT_TRUE(mia);
        ASSERT_EQ(mia->cobros.size(), 1u);
        EXPECT_EQ(mia->cobros[0].importe.unidades(2), 10000);
        EXPECT_EQ(mia->cobros[0].estado, QStringLiteral("Pagado"));
        EXPECT_EQ(entrega("Pedidos a Proveedores", Compra), 0);
    }
}


// The order's deposit through a pro-forma: the other workstation deletes the invoice the
// pro-forma was made into and holds its write; this one makes the pro-forma into an invoice
// again, which waits for that write and takes the deposit given back, once.
TEST_F(EntregaDevuelta, AnInvoiceOfAProformaDeletedAtOneWorkstationAndMadeAgainAtTheOtherTakesTheDepositOnce) {
    const ClaseDocumento& proformas = ServicioDocumentos::clase(documentos::ProForma);
    const ClaseDocumento& facturas = ServicioDocumentos::clase(documentos::FacturasVenta);
    ASSERT_TRUE(ServicioDocumentos::convierte(bd(), ServicioDocumentos::clase(documentos::PedidosClientes), Pedido,
                                              proformas, Nota)
                    .ok());
    ASSERT_TRUE(ServicioDocumentos::convierte(bd(), proformas, Nota, facturas, Suya).ok());
    ASSERT_EQ(entrega("Facturas ProForma", Nota), 0);
    QProcess hijo;
    hijo.start(TARNEX_PEDIDO_EN_PAUSA, {carpeta(), "01.MDB", "borra=Facturas de Venta", QString::number(Suya), "0", "elimina"});
    ASSERT_TRUE(lee_hasta(hijo, {"parado"}));
    const auto [hecho, salida] =
        escribe_tras_el_otro(hijo, [&] { return ServicioDocumentos::convierte(bd(), proformas, Nota, facturas, Nuestra).ok(); });
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_TRUE(hecho) << msg.textos_mostrados().join(" / ").toStdString();
    EXPECT_EQ(entrega("Facturas de Venta", Suya), -1);
    EXPECT_EQ(pendiente_y_pagado(Nuestra), std::make_pair(qint64(14200), qint64(10000)));
    EXPECT_EQ(entrega("Facturas ProForma", Nota) + entrega("Pedidos de Clientes", Pedido), 0);
}

}  // namespace
}  // namespace tarnex::pruebas
