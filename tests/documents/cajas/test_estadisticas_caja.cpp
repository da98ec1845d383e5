#include "../EmpresaDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/TotalesDocumento.h"
#include "documents/totales/TotalesNombrados.h"
#include "masters/tesoreria/FigurasCaja.h"

#include "masters/tesoreria/frmCajas.h"
#include "masters/common/GraficoAcumulados.h"
#include "core/base/Reloj.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

// Cash box 1 as the documents engine sees it: paid and pending receipts, one of them in pesetas,
// an income, a paid supplier payment and an expense; the other companies' files beside it.
class EstadisticasCaja : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        servicio_importe_en_moneda.instala(&importe_en_moneda_por_clausula);
        estado().ModoBActivo = false;
        movimientos(bd());
    }
    void TearDown() override {
        servicio_importe_en_moneda.instala({});
        PruebaDocumentos::TearDown();
    }
    void movimientos(BaseDatos& b) {
        const QDate dia(2024, 3, 1);
        fila(b, "Recibos de Clientes", {{"Numero", 1}, {"Caja", 1}, {"Vencimiento", dia}, {"Importe", 100}, {"Moneda", 2}, {"Estado", "Pagado"}});
        fila(b, "Recibos de Clientes", {{"Numero", 2}, {"Caja", 1}, {"Vencimiento", dia}, {"Importe", 50}, {"Moneda", 2}, {"Estado", "Pendiente"}});
        fila(b, "Recibos de Clientes", {{"Numero", 3}, {"Caja", 1}, {"Vencimiento", dia}, {"Importe", 16638.6}, {"Moneda", 1}, {"Estado", "Pagado"}});
        fila(b, "Recibos de Clientes", {{"Numero", 4}, {"Caja", 2}, {"Vencimiento", dia}, {"Importe", 70}, {"Moneda", 2}, {"Estado", "Pagado"}});
        fila(b, "Ingresos", {{"Numero Ingreso", 1}, {"Caja", 1}, {"Fecha", dia}, {"Importe", 20}, {"Moneda", 2}});
        fila(b, "Pagos a Proveedores", {{"Numero", 1}, {"Caja", 1}, {"Vencimiento", dia}, {"Importe", 30}, {"Moneda", 2}, {"Estado", "Pagado"}});
        fila(b, "Gastos", {{"Numero Gasto", 1}, {"Caja", 1}, {"Fecha", dia}, {"Importe", 5}, {"Moneda", 2}});
    }
    QString valor(const QStringList& v, const QString& fila) const {
        return v.value(static_cast<int>(filas_estadisticas_caja(false).indexOf(fila)));
    }
};

TEST_F(EstadisticasCaja, PaidMovementsInTheMainCurrencyMakeTheBalance) {
    QStringList v = estadisticas_caja(1, {}, {QString()}, false);
    ASSERT_EQ(v.size(), 13);
    EXPECT_EQ(valor(v, "Nº Total Recibos"), "2");
    EXPECT_EQ(valor(v, "Importe Total Recibos"), "200,00");
    EXPECT_EQ(valor(v, "Importe Total Pagos a Proveedores"), "30,00");
    EXPECT_EQ(valor(v, "Saldo Actual"), "185,00");
    estado().MonedaDual = true;
    EXPECT_EQ(estadisticas_caja(1, {}, {QString()}, false).value(0), "185,00 (30.781 pts.)");
    estado().MonedaDual = false;

    // A date range leaves out what falls outside it.
    v = estadisticas_caja(1, {true, QDate(2024, 3, 2), QDate(2024, 3, 31)}, {QString()}, false);
    EXPECT_EQ(valor(v, "Nº Total Recibos"), "0");
    EXPECT_EQ(valor(v, "Saldo Actual"), "0,00");

    // Another company's paid receipt counts with the other companies.
    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        fila(*otra, "Recibos de Clientes", {{"Numero", 1}, {"Caja", 1}, {"Vencimiento", QDate(2024, 3, 1)}, {"Importe", 10}, {"Moneda", 2}, {"Estado", "Pagado"}});
    }
    v = estadisticas_caja(1, {}, {QString(), "02.MDB"}, false);
    EXPECT_EQ(valor(v, "Nº Total Recibos"), "3");
    EXPECT_EQ(valor(v, "Saldo Actual"), "195,00");
}

TEST_F(EstadisticasCaja, TheStatisticsTabComputesOnRequestAndEmptiesOnTheNextRecord) {
    fila("Cajas", {{"Codigo", 1}, {"Nombre", "Caja central"}});
    frmCajas v;
    v.show();
    QApplication::processEvents();
    ASSERT_EQ(v.linea(0)->text(), "1");
    auto* lista = v.findChild<QTreeWidget*>("lvEstadisticas");
    v.findChild<QTabWidget*>("tabFichero")->setCurrentIndex(1);
    v.findChild<QToolButton*>("toolEstadisticasActualizar")->click();
    ASSERT_EQ(lista->topLevelItemCount(), 13);
    EXPECT_EQ(lista->topLevelItem(0)->text(0), "Saldo Actual");
    EXPECT_EQ(lista->topLevelItem(0)->text(1), "185,00");
    EXPECT_EQ(lista->topLevelItem(2)->text(1), "200,00");

    // Every movement of every kind, in any state, makes the balance.
    auto* documentos = v.findChild<QTreeWidget*>("lvDocumentos");
    v.findChild<QTabWidget*>("tabFichero")->setCurrentWidget(v.findChild<QWidget*>("tabDocumentos"));
    v.findChild<QToolButton*>("toolDocumentosActualizar")->click();
    EXPECT_EQ(documentos->topLevelItemCount(), 6);
    EXPECT_EQ(v.findChild<QLabel*>("Label50")->text(), "Saldo:");
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre50")->text(), "235,00");
    auto* tipos = v.findChild<QComboBox*>("comTipDocumentos");
    tipos->setCurrentText("Gastos");
    QMetaObject::invokeMethod(tipos, "activated", Q_ARG(int, tipos->currentIndex()));
    EXPECT_EQ(v.findChild<QLabel*>("Label50")->text(), "Suma:");
    v.calcula_documentos();
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre50")->text(), "5,00");


    v.primero();
    EXPECT_EQ(lista->topLevelItemCount(), 0);
    EXPECT_EQ(documentos->topLevelItemCount(), 0);
}

TEST_F(EstadisticasCaja, MonthlyFiguresStartAtTheOldestMovementOfAnyKind) {
    reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    fila("Gastos", {{"Numero Gasto", 2}, {"Caja", 1}, {"Fecha", QDate(2024, 1, 10)}, {"Importe", 7}, {"Moneda", 2}});
    fila("Cajas", {{"Codigo", 1}, {"Nombre", "Caja central"}});
    frmCajas v;
    v.show();
    QApplication::processEvents();
    v.calcula_acumulados();
    auto* l = v.findChild<QTreeWidget*>("lvAcumulados");
    QStringList etiquetas;
    for (int i = 0; i < l->topLevelItemCount(); ++i) etiquetas << l->topLevelItem(i)->text(0);
    EXPECT_EQ(etiquetas, (QStringList{"enero 2024", "febrero 2024", "marzo 2024", "Suma", "Media Mensual"}));
    const int gastos = 12;  // "Importe Gastos"
    EXPECT_EQ(l->headerItem()->text(gastos), "Importe Gastos");
    EXPECT_EQ(l->topLevelItem(0)->text(gastos), "7,00");
    EXPECT_EQ(l->topLevelItem(3)->text(gastos), "12,00");
    EXPECT_EQ(l->topLevelItem(3)->text(2), "200,00");
    EXPECT_EQ(l->topLevelItem(4)->text(gastos), "4,00");
    EXPECT_EQ(v.findChild<GraficoAcumulados*>("graAcumulados")->valores().size(), 3);
}

}  // namespace
}  // namespace tarnex::pruebas
