// Collecting what an issued invoice still owes, through the real windows: the receipt opens filled
// in and tied to its invoice, and the invoice's pending amount follows what was saved there. An
// invoice whose receipt was planned for the bank is collected on that receipt itself, and nothing
// takes a document's receipts past its total; a note's and a rectifying invoice's collections land
// on their own documents.

#include "PruebaTesoreria.h"
#include "core/base/CatalogoDocumentos.h"

#include "../documents/VentanaPrueba.h"
#include "ListaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/frmFacRectificativasVentas.h"
#include "documents/ventas/frmFacVentas.h"
#include "treasury/recibos/frmRecibosPagos.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tarnex::pruebas {
namespace {

class CobroFactura : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        decimales_e_impuestos();
        estado().CajaRecibos = 1;
        reloj(QDateTime(QDate(2027, 3, 4), QTime(10, 0)));
        BaseDatos& bd = base_datos_empresa();
        bd.Execute("UPDATE [Datos Empresa] SET [Poblacion] = 'Valencia'");
        bd.Execute("DELETE FROM [SeriesFacturacion]");
        bd.Execute("INSERT INTO [SeriesFacturacion] ([SerieE], [Descripcion], [Documento], [Predeterminada]) "
                   "VALUES ('F27', 'General', 'Facturas de Venta', 1)");
        bd.Execute("INSERT INTO Articulos (Referencia, Descripcion, [PVP 1], [Tipo Impuesto], Stock) "
                   "VALUES ('A', 'Revisión', 125, 1, 10)");
        // A client with no payment terms: the invoice is saved with no receipt.
        inserta_cliente(45, QStringLiteral("Ñandú Motor SL"),
                        {{"Banco", "Banco Uno"}, {"Codigo Postal Banco", 4600}, {"IBAN", "ES70"},
                         {"Entidad", "0049"}, {"Sucursal", "1500"}, {"DC", "01"}, {"Cuenta", "0512345678"}});
        // One who pays by direct debit: a receipt of the whole total for the bank in 30 days.
        bd.Execute("INSERT INTO Articulos (Referencia, Descripcion, [PVP 1], [Tipo Impuesto], Stock) "
                   "VALUES ('B', 'Filtro', 25, 1, 10)");
        inserta("Formas de Pago", {{"Codigo", 7}, {"Nombre", "RECIBO DOMICILIADO 30 DIAS"}, {"Numero Pagos", 1},
                                   {"Dias Pago 1", 30}, {"Porcentaje Pago 1", 100.0}});
        inserta_cliente(46, QStringLiteral("Talleres Beta SL"),
                        {{"Forma de Pago", 7}, {"Banco", "Banco Dos"}, {"IBAN", "ES70"}, {"Entidad", "0049"},
                         {"Sucursal", "1500"}, {"DC", "01"}, {"Cuenta", "0512345678"}});
    }

    // A new document of client `cliente` with one unit of `articulo`, saved through its window.
    qint32 nuevo(frmFacVentas& f, const char* cliente, const char* articulo) {
        f.anadir();
        teclea_en(f.campo(4), QString::fromLatin1(cliente));
        f.rejilla()->lineas().fija_cursor(1, 0);
        teclea_linea(f.rejilla()->lineas(), QString::fromLatin1(articulo), QStringLiteral("1"));
        EXPECT_TRUE(f.guardar()) << msg.textos_mostrados().join('|').toStdString();
        return (f.campo(24)->text() + f.campo(0)->text()).toInt();
    }
    void cobra(frmFacVentas& f) {
        f.findChild<QPushButton*>(QStringLiteral("btnCobrarPendiente"))->click();
        procesa();
    }
    // The receipts window closed, the document's window back in front.
    void vuelve(QPointer<QWidget>& r, frmFacVentas& f) {
        if (r) {
            r->close();
            delete r.data();
        }
        procesa();
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        procesa();
    }
    int recibos_de(qint32 factura) {
        return base_datos_empresa()
            .valor_consulta("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Factura] = ?", {factura})
            .toInt();
    }
};

QWidget* ventana_abierta(const char* nombre) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(nombre) && w->isVisible()) return w;
    return nullptr;
}

QString texto(QWidget* w, int indice) {
    auto* e = w->findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(indice));
    return e ? e->text() : QStringLiteral("<ninguno>");
}

TEST_F(CobroFactura, ElReciboSaleRellenoYLaFacturaQuedaSinPendiente) {
    std::unique_ptr<frmFacVentas> f;
    abre_documento(f, QStringLiteral("Facturas de Venta"), true);
    f->anadir();
    teclea_en(f->campo(4), QStringLiteral("45"));
    f->rejilla()->lineas().fija_cursor(1, 0);
    teclea_linea(f->rejilla()->lineas(), QStringLiteral("A"), QStringLiteral("1"));
    ASSERT_TRUE(f->guardar()) << msg.textos_mostrados().join('|').toStdString();
    const qint32 numero = (f->campo(24)->text() + f->campo(0)->text()).toInt();
    ASSERT_TRUE(ServicioDocumentos::emite(base_datos_empresa(), ServicioDocumentos::clase("Facturas de Venta"), numero)
                    .ok());
    f->actualizar();
    EXPECT_EQ(f->importe(10)->text(), "151,25");

    f->findChild<QPushButton*>(QStringLiteral("btnCobrarPendiente"))->click();
    procesa();
    QPointer<QWidget> r = ventana_abierta("frmRecibosPagos");
    ASSERT_TRUE(r);
    const QString serie = f->campo(24)->text(), contador = f->campo(0)->text();
    // Its concept names the invoice by the number the client holds, as issued and printed.
    const QVariantMap cabecera = fila(QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Numero"), numero);
    const QString emitida = cabecera.value("SerieE").toString() + " - " + cabecera.value("NumeroE").toString();
    ASSERT_NE(cabecera.value("NumeroE").toLongLong(), 0);
    const std::pair<int, QString> esperados[] = {
        {1, "151,25"}, {3, "45"}, {4, "1"}, {5, "04-03-2027"}, {6, "04-03-2027"}, {7, "Valencia"},
        {24, serie}, {8, contador}, {9, "1"},
        {10, "Cobro Factura nº " + emitida + " del 04-03-2027"},
        {12, "Banco Uno"}, {14, "04600"}, {18, "0049"}, {21, "0512345678"}, {48, "ES70"},
    };
    for (const auto& [i, valor] : esperados) EXPECT_EQ(texto(r, i).toStdString(), valor.toStdString()) << "campo " << i;
    auto* estado_recibo = r->findChild<QComboBox*>(QStringLiteral("comEstado"));
    ASSERT_TRUE(estado_recibo);
    EXPECT_EQ(estado_recibo->currentText(), "Pendiente");

    // Saved as paid, it stands against its invoice, which owes nothing more once it is back.
    estado_recibo->setCurrentIndex(estado_recibo->findText(QStringLiteral("Pagado")));
    ASSERT_GE(estado_recibo->currentIndex(), 0);
    ASSERT_TRUE(qobject_cast<frmRecibosPagos*>(r.data())->guardar()) << msg.textos_mostrados().join('|').toStdString();
    const QVariantMap recibo = fila(QStringLiteral("Recibos de Clientes"), QStringLiteral("Factura"), numero);
    ASSERT_FALSE(recibo.isEmpty());
    EXPECT_EQ(recibo.value("Estado").toString(), "Pagado");
    EXPECT_DOUBLE_EQ(recibo.value("Importe").toDouble(), 151.25);
    r->close();
    delete r.data();
    procesa();
    f->activateWindow();
    QApplication::setActiveWindow(f.get());
    procesa();
    EXPECT_EQ(f->importe(10)->text(), "0,00");
    EXPECT_EQ(f->importe(9)->text(), "151,25");
}

// An invoice kept in the company's other currency is collected in that currency: the receipt opens
// with what it owes at its dues' decimals and is stored marked in its currency, either way round.
TEST_F(CobroFactura, UnaFacturaEnLaOtraMonedaSeCobraEnSuMoneda) {
    for (const qint16 principal : {qint16(2), qint16(1)}) {
        SCOPED_TRACE(principal);
        const qint16 otra = principal == 1 ? 2 : 1;
        EstadoPrograma& e = estado();
        e.MonedaPrincipal = 2;
        e.DecPesetas = 0;
        e.DecEuros = 2;
        std::unique_ptr<frmFacVentas> f;
        abre_documento(f, QStringLiteral("Facturas de Venta"), true);
        const qint32 numero = nuevo(*f, "45", "A");
        ASSERT_TRUE(ServicioDocumentos::emite(base_datos_empresa(), ServicioDocumentos::clase("Facturas de Venta"), numero)
                        .ok());
        base_datos_empresa().Execute("UPDATE [Cabecera Facturas de Venta] SET [Moneda] = ? WHERE [Numero] = ?",
                                     {otra, numero});
        e.MonedaPrincipal = principal;
        f->actualizar();
        cobra(*f);
        QPointer<QWidget> r = ventana_abierta("frmRecibosPagos");
        ASSERT_TRUE(r);
        EXPECT_EQ(texto(r, 1), "151,25");
        auto* estado_recibo = r->findChild<QComboBox*>(QStringLiteral("comEstado"));
        estado_recibo->setCurrentIndex(estado_recibo->findText(QStringLiteral("Pagado")));
        ASSERT_TRUE(qobject_cast<frmRecibosPagos*>(r.data())->guardar()) << msg.textos_mostrados().join('|').toStdString();
        const QVariantMap recibo = fila(QStringLiteral("Recibos de Clientes"), QStringLiteral("Factura"), numero);
        EXPECT_DOUBLE_EQ(recibo.value("Importe").toDouble(), 151.25);
        EXPECT_EQ(recibo.value("Moneda").toInt(), otra);
        vuelve(r, *f);
    }
}

// The receipt the payment method planned for the bank is the one collected at the counter: the tab
// shows it whatever works the totals out again, the collection marks it paid instead of adding
// another, and nothing more is then offered or accepted for the invoice.
TEST_F(CobroFactura, UnaFacturaDomiciliadaSeCobraEnSuPropioRecibo) {
    std::unique_ptr<frmFacVentas> f;
    abre_documento(f, QStringLiteral("Facturas de Venta"), true);
    const qint32 numero = nuevo(*f, "46", "B");
    ASSERT_TRUE(ServicioDocumentos::emite(base_datos_empresa(), ServicioDocumentos::clase("Facturas de Venta"), numero)
                    .ok());
    f->actualizar();
    const QString recibo = fila(QStringLiteral("Recibos de Clientes"), QStringLiteral("Factura"), numero)
                               .value("Numero")
                               .toString();
    ASSERT_FALSE(recibo.isEmpty());
    const auto pestana = [&](const char* estado) {
        EXPECT_EQ(columna_de(f->recibos(), 0), QStringList{recibo});
        EXPECT_EQ(columna_de(f->recibos(), 3), QStringList{QString::fromUtf8(estado)});
        EXPECT_EQ(f->importe(10)->text(), "0,00");
    };
    pestana("Pendiente");
    // Leaving a footer field works the totals out again: the stored receipt stays on the tab.
    sale_de(f->campo(21));
    pestana("Pendiente");

    cobra(*f);
    QPointer<QWidget> r = ventana_abierta("frmRecibosPagos");
    ASSERT_TRUE(r);
    auto* recibos = qobject_cast<frmRecibosPagos*>(r.data());
    EXPECT_EQ(recibos->campo(0)->text(), recibo);
    EXPECT_EQ(recibos->estado_combo()->currentText(), "Pagado");
    ASSERT_TRUE(recibos->guardar()) << msg.textos_mostrados().join('|').toStdString();
    EXPECT_EQ(recibos_de(numero), 1);
    const QVariantMap pagado = fila(QStringLiteral("Recibos de Clientes"), QStringLiteral("Factura"), numero);
    EXPECT_EQ(pagado.value("Estado").toString(), "Pagado");
    EXPECT_DOUBLE_EQ(pagado.value("Importe").toDouble(), 30.25);
    EXPECT_EQ(SelloHashDocumento(QStringLiteral("Recibos de Clientes"), recibo.toInt(), false), "Emitida");
    vuelve(r, *f);
    pestana("Pagado");
    sale_de(f->campo(21));
    pestana("Pagado");

    // Nothing is left to collect: said, and no receipt offered.
    msg.limpia();
    cobra(*f);
    EXPECT_FALSE(ventana_abierta("frmRecibosPagos"));
    EXPECT_EQ(msg.ultimo().texto, "Esta Factura de Venta no tiene nada pendiente de cobro: sus recibos suman 30,25 de "
                                  "un total de 30,25 y ninguno está «Pendiente».");
    // A second receipt typed in the receipts window is refused, naming the one it has.
    msg.limpia();
    frmRecibosPagos& otro = abre(QStringLiteral("Recibos de Clientes"));
    otro.anadir();
    const std::pair<int, QString> campos[] = {{24, f->campo(24)->text()}, {8, f->campo(0)->text()}, {3, "46"}, {1, "30,25"}};
    for (const auto& [i, texto] : campos) otro.rellenaCampo(i, texto);
    EXPECT_FALSE(otro.guardar());
    // The invoice named by the number it was issued with, as the user knows it.
    const QVariantMap emitida = fila("Cabecera Facturas de Venta", "Numero", numero);
    const QString vista = emitida.value("SerieE").toString() + " - " + emitida.value("NumeroE").toString();
    ASSERT_EQ(vista, documento_visto(numero, emitida.value("SerieE").toString(), emitida.value("NumeroE").toLongLong()));
    EXPECT_EQ(msg.ultimo().texto.toStdString(),
              QStringLiteral("No se ha guardado el recibo: los recibos de la Factura de Venta nº %1 sumarían 60,50 y "
                             "su total es 30,25.\nYa tiene estos:\n- Recibo %2 (30,25): «Pagado»\nSi el cliente ha "
                             "pagado uno de ellos, márquelo «Pagado» en lugar de añadir otro.")
                  .arg(vista)
                  .arg(recibo)
                  .toStdString());
    EXPECT_EQ(recibos_de(numero), 1);
}

// A note's collection goes to the notes' table; a rectifying invoice's gives the money back and is
// marked as its own, not taken by the invoice of the same number.
TEST_F(CobroFactura, UnaNotaYUnaRectificativaCobranEnSusPropiosRecibos) {
    std::unique_ptr<frmFacVentas> f;
    abre_documento(f, QStringLiteral("Facturas de Venta"), true);
    const qint32 factura = nuevo(*f, "45", "A");
    f.reset();
    const struct {
        const char* tipo;
        const char* tabla;
        const char* propuesto;
        double guardado;
    } casos[] = {
        {"Notas de Venta", "Cobros de Notas de Venta", "151,25", 151.25},
        {"Facturas Rectificativas de Venta", "Recibos de Clientes", "-151,25", -151.25},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        const bool rectificativa = QString::fromUtf8(c.tipo) == documentos::RectificativasVenta;
        f.reset(rectificativa ? new frmFacRectificativasVentas : new frmFacVentas);
        f->NombreDocumento = QString::fromUtf8(c.tipo);
        f->show();
        procesa();
        const qint32 numero = nuevo(*f, "45", "A");
        ASSERT_EQ(f->importe(10)->text(), "151,25");
        cobra(*f);
        QPointer<QWidget> r = ventana_abierta("frmRecibosPagos");
        ASSERT_TRUE(r);
        auto* recibos = qobject_cast<frmRecibosPagos*>(r.data());
        EXPECT_EQ(recibos->campo(1)->text(), c.propuesto);
        recibos->estado_combo()->setCurrentText(QStringLiteral("Pagado"));
        ASSERT_TRUE(recibos->guardar()) << msg.textos_mostrados().join('|').toStdString();
        const QVariantMap guardado = fila(QString::fromUtf8(c.tabla), QStringLiteral("Factura"), numero);
        EXPECT_DOUBLE_EQ(guardado.value("Importe").toDouble(), c.guardado);
        if (rectificativa) EXPECT_TRUE(guardado.value("Rectificativa").toBool());
        vuelve(r, *f);
        EXPECT_EQ(columna_de(f->recibos(), 2), QStringList{"151,25"});
        EXPECT_EQ(f->importe(9)->text(), "151,25");
        EXPECT_EQ(f->importe(10)->text(), "0,00");
        msg.limpia();
        cobra(*f);
        EXPECT_FALSE(ventana_abierta("frmRecibosPagos"));
        EXPECT_TRUE(msg.ultimo().texto.contains("no tiene nada pendiente de cobro")) << msg.ultimo().texto.toStdString();
    }
    // The invoice of the rectifying invoice's number still owes all of it.
    ASSERT_EQ(factura, 2700001);
    const auto c = cobros_documento(base_datos_empresa(), ServicioDocumentos::clase("Facturas de Venta"), factura);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->cobros.empty());
}

}  // namespace
}  // namespace tarnex::pruebas
