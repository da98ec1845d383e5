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

}  // namespace
}  // namespace tarnex::pruebas
