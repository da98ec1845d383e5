// Collecting what an issued invoice still owes, through the real windows: the receipt opens filled
// in and tied to its invoice, and the invoice's pending amount follows what was saved there.

#include "PruebaTesoreria.h"

#include "../documents/VentanaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/servicio/ServicioDocumentos.h"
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
        EstadoPrograma& e = estado();
        e.DecCantidades = 2;
        e.DecDescuento = 2;
        e.DecTotalDocumento = 2;
        e.DecSumasDocumento = 2;
        e.TiposIVA = {21, 10, 4, 0, 0};
        e.TiposRE = {5.2, 1.4, 0.5, 0, 0};
        e.CajaRecibos = 1;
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
    const std::pair<int, QString> esperados[] = {
        {1, "151,25"}, {3, "45"}, {4, "1"}, {5, "04-03-2027"}, {6, "04-03-2027"}, {7, "Valencia"},
        {24, serie}, {8, contador}, {9, "1"},
        {10, "Cobro Factura nº " + serie + contador + " del 04-03-2027"},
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

}  // namespace
}  // namespace tarnex::pruebas
