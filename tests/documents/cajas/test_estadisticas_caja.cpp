/*
 * Checks the figures of a cash box, first by calling estadisticas_caja and then through the
 * frmCajas window: its statistics tab, its list of movements and its monthly table. The fixture
 * writes one small set of movements, and the expected amounts are sums worked out from that set
 * plus the few rows a test adds. Rows are added before the window computes, since it works out its
 * lists when asked. The statistics count what is paid, while the list of movements takes any
 * state, so the same data give two different balances.
 */
#include "../EmpresaDocumentos.h"
#include "VistasPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/TotalesDocumento.h"
#include "documents/totales/FacturasVigentes.h"
#include "documents/totales/TotalesNombrados.h"
#include "masters/tesoreria/FigurasCaja.h"

#include "masters/tesoreria/frmCajas.h"
#include "masters/common/GraficoAcumulados.h"
#include "core/base/Reloj.h"
#include "core/widgets/RegistroVentanas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

// Cash box 1 as the documents engine sees it: paid and pending receipts, one of them in pesetas,
// an income, a paid supplier payment and an expense; the other companies' files beside it.
class EstadisticasCaja : public PruebaDocumentos {
protected:
    // The base SetUp must run first: it creates the company that movimientos() fills, and it turns
    // ModoBActivo on, which is turned off again here.
    void SetUp() override {
        PruebaDocumentos::SetUp();
        servicio_importe_en_moneda.instala(&importe_en_moneda_por_clausula);
        servicio_importe_registro.instala(&importe_registro_por_clausula);
        // The box counts no due still owed of a document that does not count, by the real rule.
        servicio_condicion_vencimiento_vigente.instala([](BaseDatos& bd, const QString& t, const QString& a, const QString& e) {
            return condicion_vencimiento_vigente(bd, t, a, e);
        });
        estado().ModoBActivo = false;
        movimientos(bd());
    }
    void TearDown() override {
        // The services outlive the fixture, so they are emptied for the tests that follow in the
        // same process.
        servicio_importe_en_moneda.instala({});
        servicio_importe_registro.instala({});
        servicio_condicion_vencimiento_vigente.instala({});
        PruebaDocumentos::TearDown();
    }
    // Box 1 gets three receipts, of which number 2 is pending, and one movement of each other
    // kind. Receipt 3 is in pesetas: 16638.6 / 166.386 = 100 euros. Receipt 4 belongs to box 2, so
    // its 70 must not appear in any figure of box 1.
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
        // The value is found by its label's position in the list of rows. An unknown label gives
        // index -1, for which value() returns an empty string, so the comparison fails without
        // reading out of range.
        return v.value(static_cast<int>(filas_estadisticas_caja(false).indexOf(fila)));
    }
};

// Paid receipts 1 and 3 make 100 + 100 = 200. With the income of 20, less the payment of 30 and
// the expense of 5, the balance is 185. The pending 50 stays out.
TEST_F(EstadisticasCaja, PaidMovementsInTheMainCurrencyMakeTheBalance) {
    QStringList v = estadisticas_caja(1, {}, {QString()}, false);
    ASSERT_EQ(v.size(), 13);
    EXPECT_EQ(valor(v, "Nº Total Recibos"), "2");
    EXPECT_EQ(valor(v, "Importe Total Recibos"), "200,00");
    EXPECT_EQ(valor(v, "Importe Total Pagos a Proveedores"), "30,00");
    EXPECT_EQ(valor(v, "Saldo Actual"), "185,00");
    estado().MonedaDual = true;
    // 185 x 166.386 = 30781.41, shown in pesetas without decimals. The balance is the first row,
    // hence value(0).
    EXPECT_EQ(estadisticas_caja(1, {}, {QString()}, false).value(0), "185,00 (30.781 pts.)");
    estado().MonedaDual = false;

    // A date range leaves out what falls outside it.
    v = estadisticas_caja(1, {true, QDate(2024, 3, 2), QDate(2024, 3, 31)}, {QString()}, false);
    EXPECT_EQ(valor(v, "Nº Total Recibos"), "0");
    EXPECT_EQ(valor(v, "Saldo Actual"), "0,00");

    // Another company's paid receipt counts with the other companies.
    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        // The inner block lets go of this handle before the statistics read the same file.
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        fila(*otra, "Recibos de Clientes", {{"Numero", 1}, {"Caja", 1}, {"Vencimiento", QDate(2024, 3, 1)}, {"Importe", 10}, {"Moneda", 2}, {"Estado", "Pagado"}});
    }
    v = estadisticas_caja(1, {}, {QString(), "02.MDB"}, false);
    EXPECT_EQ(valor(v, "Nº Total Recibos"), "3");
    // The other company's receipt adds 10 to the 185.
    EXPECT_EQ(valor(v, "Saldo Actual"), "195,00");
}

TEST_F(EstadisticasCaja, TheStatisticsTabComputesOnRequestAndEmptiesOnTheNextRecord) {
    // Without a row in Cajas the window would have no record to show; the ASSERT below checks that
    // it stands on box 1.
    fila("Cajas", {{"Codigo", 1}, {"Nombre", "Caja central"}});
    frmCajas v;
    v.show();
    QApplication::processEvents();
    ASSERT_EQ(v.linea(0)->text(), "1");
    auto* lista = v.findChild<QTreeView*>("lvEstadisticas");
    v.findChild<QTabWidget*>("tabFichero")->setCurrentIndex(1);
    v.findChild<QToolButton*>("toolEstadisticasActualizar")->click();
    ASSERT_EQ(prueba::filas(lista), 13);
    EXPECT_EQ(prueba::texto(lista, 0, 0), "Saldo Actual");
    EXPECT_EQ(prueba::texto(lista, 0, 1), "185,00");
    EXPECT_EQ(prueba::texto(lista, 2, 1), "200,00");

    // Every movement of every kind, in any state, makes the balance.
    auto* documentos = v.findChild<QTreeView*>("lvDocumentos");
    v.findChild<QTabWidget*>("tabFichero")->setCurrentWidget(v.findChild<QWidget*>("tabDocumentos"));
    v.findChild<QToolButton*>("toolDocumentosActualizar")->click();
    // Three receipts, the income, the payment and the expense of box 1; the receipt of box 2 is
    // not listed.
    EXPECT_EQ(prueba::filas(documentos), 6);
    EXPECT_EQ(prueba::cabeceras(documentos), QStringList({"Documento", "Numero", "Fecha/Vencimiento", "Importe"}));
    EXPECT_EQ(v.findChild<QLabel*>("Label50")->text(), "Saldo:");
    // The pending receipt counts here: 100 + 50 + 100 + 20 - 30 - 5 = 235, against 185 in the
    // statistics.
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre50")->text(), "235,00");
    auto* tipos = v.findChild<QComboBox*>("comTipDocumentos");
    tipos->setCurrentText("Gastos");
    // Qt emits activated only when the user picks an item, not on setCurrentText, so the signal is
    // raised by hand.
    QMetaObject::invokeMethod(tipos, "activated", Q_ARG(int, tipos->currentIndex()));
    EXPECT_EQ(v.findChild<QLabel*>("Label50")->text(), "Suma:");
    v.calcula_documentos();
    // With a single kind chosen the figure is a plain sum: the expense shows as 5,00 and not as
    // -5,00.
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre50")->text(), "5,00");


    // There is only one box, so this lands on the same record, and the two lists are emptied all
    // the same.
    v.primero();
    EXPECT_EQ(prueba::filas(lista), 0);
    EXPECT_EQ(prueba::filas(documentos), 0);
}

// A modal movement window as the registry opens it: what the list handed it, kept after it
// closes itself.
class MovimientoAbierto : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString CodigoBusqueda MEMBER CodigoBusqueda)
    Q_PROPERTY(QString NombreDocumento MEMBER NombreDocumento)
    Q_PROPERTY(QString FicheroMDB MEMBER FicheroMDB)
    Q_PROPERTY(bool RefrescoBlanco MEMBER RefrescoBlanco)
public:
    // The list is static because each window is gone by the time the test looks. It keeps its
    // entries between tests, so a test clears it before use.
    static QStringList& abiertos() {
        static QStringList r;
        return r;
    }
    QString CodigoBusqueda, NombreDocumento, FicheroMDB;
    bool RefrescoBlanco = false;

protected:
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        // The properties are read at show time, so whoever opens the window must have set them by
        // then.
        abiertos() << NombreDocumento + ' ' + CodigoBusqueda;
        // The close waits for the event loop, so that the window finishes showing first. Nobody is
        // there to close it, and a modal window left open would stop the test.
        QTimer::singleShot(0, this, &QWidget::close);
    }
};

TEST_F(EstadisticasCaja, SelectionSumsCountEachMovementBySideAndADoubleClickOpensTheRow) {
    // Amounts whose cents a text round trip would lose: 0,10 and 0,20 more.
    fila("Ingresos", {{"Numero Ingreso", 2}, {"Caja", 1}, {"Fecha", QDate(2024, 3, 2)}, {"Importe", 0.1}, {"Moneda", 2}});
    fila("Gastos", {{"Numero Gasto", 2}, {"Caja", 1}, {"Fecha", QDate(2024, 3, 3)}, {"Importe", 0.2}, {"Moneda", 2}});
    fila("Cajas", {{"Codigo", 1}, {"Nombre", "Caja central"}});
    frmCajas v;
    v.resize(1200, 800);
    v.show();
    QApplication::processEvents();
    v.findChild<QTabWidget*>("tabFichero")->setCurrentWidget(v.findChild<QWidget*>("tabDocumentos"));
    QApplication::processEvents();
    v.calcula_documentos();
    auto* l = v.findChild<QTreeView*>("lvDocumentos");
    ASSERT_EQ(prueba::filas(l), 8);
    // The six movements made 235; the two new ones give 235 + 0.10 - 0.20 = 234.90.
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre50")->text(), "234,90");
    // Finds a row by kind and number, because the number alone repeats between kinds. It returns
    // -1 when there is none.
    auto fila_de = [&](const QString& tipo, const QString& numero) {
        for (int i = 0; i < prueba::filas(l); ++i)
            if (prueba::texto(l, i, 0) == tipo && prueba::texto(l, i, 1) == numero) return i;
        return -1;
    };
    prueba::selecciona(l, {fila_de("Ingresos", "2"), fila_de("Gastos", "2"), fila_de("Recibos de Clientes", "1")});
    // With every kind, an expense goes out of the box.
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre51")->text(), "99,90");
    prueba::selecciona(l, {fila_de("Ingresos", "2"), fila_de("Gastos", "2")});
    // The sum may go below zero: 0.10 - 0.20 = -0.10.
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre51")->text(), "-0,10");

    // A double click opens the row's movement by its number and kind.
    registra_ventana("frmIngresosGastos", [] { return new MovimientoAbierto; });
    MovimientoAbierto::abiertos().clear();
    // visualRect answers in viewport coordinates, so the mouse events are sent to the viewport and
    // not to the view. The row has to be laid out and within the visible part for the click to hit
    // it.
    const QRect celda = l->visualRect(l->model()->index(fila_de("Gastos", "2"), 0));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, celda.center());
    QApplication::processEvents();
    // One single entry shows that the plain click opened nothing and the double click opened the
    // window once. The messages shown are added to a failure's text.
    EXPECT_EQ(MovimientoAbierto::abiertos(), QStringList({"Gastos 2"})) << msg.textos_mostrados().join("|").toStdString();
}

TEST_F(EstadisticasCaja, MonthlyFiguresStartAtTheOldestMovementOfAnyKind) {
    // The clock fixes the last month, March, and the January expense added below fixes the first.
    // February has no movements and still gets its row.
    reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    fila("Gastos", {{"Numero Gasto", 2}, {"Caja", 1}, {"Fecha", QDate(2024, 1, 10)}, {"Importe", 7}, {"Moneda", 2}});
    fila("Cajas", {{"Codigo", 1}, {"Nombre", "Caja central"}});
    frmCajas v;
    v.show();
    QApplication::processEvents();
    v.calcula_acumulados();
    auto* l = v.findChild<QTreeView*>("lvAcumulados");
    QStringList etiquetas;
    for (int i = 0; i < prueba::filas(l); ++i) etiquetas << prueba::texto(l, i, 0);
    EXPECT_EQ(etiquetas, (QStringList{"enero 2024", "febrero 2024", "marzo 2024", "Suma", "Media Mensual"}));
    const int gastos = 12;  // "Importe Gastos"
    EXPECT_EQ(prueba::cabeceras(l).value(gastos), "Importe Gastos");
    EXPECT_EQ(prueba::texto(l, 0, gastos), "7,00");
    // Row 3 is the sum, 7 + 5 = 12, and row 4 the mean over the three months, 12 / 3 = 4.
    EXPECT_EQ(prueba::texto(l, 3, gastos), "12,00");
    EXPECT_EQ(prueba::texto(l, 3, 2), "200,00");
    EXPECT_EQ(prueba::texto(l, 4, gastos), "4,00");
    // Counts are whole but in the monthly mean: two expenses over three months.
    EXPECT_EQ(prueba::texto(l, 3, gastos - 1), "2");
    EXPECT_EQ(prueba::texto(l, 4, gastos - 1), "0,67");
    // The cell shows "12,00", while Qt::UserRole holds the number itself.
    EXPECT_DOUBLE_EQ(l->model()->index(3, gastos).data(Qt::UserRole).toDouble(), 12);
    // The chart takes the three months and leaves out the sum and the mean.
    EXPECT_EQ(v.findChild<GraficoAcumulados*>("graAcumulados")->valores().size(), 3);
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_estadisticas_caja.moc"
