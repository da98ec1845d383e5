// The company window's statistics and accumulated-totals tabs, made by name from the documents
// area and driven through the real frmEmpresas; and the article statistics' computed rows.

#include "EmpresaDocumentos.h"
#include "VistasPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/TotalesDocumento.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/empresa/FigurasEmpresa.h"
#include "masters/articles/FigurasArticulo.h"
#include "masters/common/GraficoAcumulados.h"
#include "users/frmEmpresas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

// Global like QString itself, so that gtest finds it through its argument and prints the text when
// a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// Starts each test with the documents area registered, a fixed date and no invoices of its own. A
// test stores what it needs, opens the window on a tab with abre and loads it with f5.
class PestanasEmpresa : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        borra_registro_ventanas();
        registra_documentos();
        // Fixed so that the month rows end in February 2026 and an invoice of March is in the
        // future.
        fija_reloj(QDateTime(QDate(2026, 2, 15), QTime(10, 0)));
        estado().ModoBActivo = false;
        estado().ExtensionBaseDatos = QStringLiteral("MDB");
    }
    void TearDown() override {
        // Destroyed before the hooks are emptied, the registry is cleared and the base class takes
        // the company away.
        ventana.reset();
        servicio_total_documento.instala({});
        servicio_importe_en_moneda.instala({});
        servicio_campo_calculado.instala({});
        borra_registro_ventanas();
        fija_reloj({});
        PruebaDocumentos::TearDown();
    }
    // Takes the database as an argument, so the same helper fills the open company or another one.
    // The total is neto plus 21 %: 100 becomes 121.
    void factura(BaseDatos& b, qint32 n, const QDate& fecha, double neto) {
        documento(b, "Facturas de Venta", n, V{{"Fecha", fecha}, {"Cliente", 1}, {"Moneda", 2}},
                  {{"A1", 1, neto, 0, 21, 0}});
    }
    void recibo(qint32 n, const QDate& vence, double importe, const char* estado_) {
        fila("Recibos de Clientes", {{"Numero", n}, {"Cliente", 1}, {"Vencimiento", vence},
                                     {"Importe", importe}, {"Moneda", 2}, {"Estado", estado_}});
    }
    // Only shows the tab; the lists stay without figures until f5. Messages are not cleared here.
    frmEmpresas& abre(int tab) {
        ventana = std::make_unique<frmEmpresas>();
        ventana->show();
        QApplication::processEvents();
        ventana->findChild<QTabWidget*>("tabFichero")->setCurrentIndex(tab);
        QApplication::processEvents();
        return *ventana;
    }
    void f5() {
        QTest::keyClick(ventana.get(), Qt::Key_F5);
        QApplication::processEvents();
    }
    QTreeView* lista(const char* nombre) { return ventana->findChild<QTreeView*>(nombre); }
    // Caption -> value of the statistics list.
    QMap<QString, QString> filas() { return prueba::columna_por_titulo(lista("lvEstadisticas"), 1); }
    std::unique_ptr<frmEmpresas> ventana;
};

TEST_F(PestanasEmpresa, StatisticsRowsCaptionsInTheirOrder) {
    const QStringList filas = filas_estadisticas_empresa(false);
    // The rows are fixed in number and place. With the argument true, the eight for notes follow
    // at index 22, which makes 30.
    ASSERT_EQ(filas.size(), 22);
    EXPECT_EQ(filas.mid(0, 6), QStringList({"Saldo Actual", "Saldo Tesoreria", "Fecha Ultima Factura",
                                            "Importe Ultima Factura", "Nº Total Presupuestos",
                                            "Importe Total Presupuestos"}));
    EXPECT_EQ(filas[16], "Nº Total Pagos a Representantes");
    EXPECT_EQ(filas[21], "Importe Total Gastos");
    const QStringList b = filas_estadisticas_empresa(true);
    ASSERT_EQ(b.size(), 30);
    EXPECT_EQ(b.mid(22), QStringList({"Nº Total Notas Venta", "Importe Total Notas Venta", "Nº Total Notas Compra",
                                      "Importe Total Notas Compra", "Nº Total Cobros Notas Venta",
                                      "Importe Total Cobros Notas Venta", "Nº Total Pagos Notas Compra",
                                      "Importe Total Pagos Notas Compra"}));
}

TEST_F(PestanasEmpresa, StatisticsThroughTheWindowWithPeriodBalancesAndPassword) {
    factura(bd(), 1, QDate(2026, 1, 1), 100);    // total 121
    factura(bd(), 2, QDate(2026, 1, 31), 200);   // total 242
    factura(bd(), 3, QDate(2026, 2, 1), 10);     // outside January
    recibo(1, QDate(2026, 1, 10), 30, "Pagado");
    recibo(2, QDate(2026, 1, 11), 20, "Pendiente");
    fila("Gastos", {{"Numero Gasto", 1}, {"Fecha", QDate(2026, 1, 5)}, {"Importe", 5}, {"Moneda", 2}});
    // A table the company's own schema does not hold yet counts nothing.
    bd().Execute("DROP TABLE [Ingresos]");
    abre(1);
    f5();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    auto f = filas();
    EXPECT_EQ(f["Nº Total Ingresos"], "0");
    ASSERT_EQ(prueba::filas(lista("lvEstadisticas")), 22);
    EXPECT_EQ(f["Nº Total Facturas Venta"], "3");
    // 121 + 242 + 12,10.
    EXPECT_EQ(f["Importe Total Facturas Venta"], "375,10");
    EXPECT_EQ(f["Fecha Ultima Factura"], "01-02-2026");
    EXPECT_EQ(f["Importe Ultima Factura"], "12,10");
    EXPECT_EQ(f["Nº Total Recibos"], "1");
    EXPECT_EQ(f["Nº Total Presupuestos"], "0");
    // Here the balance equals the invoice total, so the paid receipt is not taken from it. The
    // treasury balance is the paid receipt less the expense, 30 - 5 = 25; the pending receipt of
    // 20 enters neither.
    EXPECT_EQ(f["Saldo Actual"], "375,10");
    EXPECT_EQ(f["Saldo Tesoreria"], "25,00");

    // A period includes both of its end days, and any change empties the list.
    ventana->findChild<QCheckBox*>("chkFecha(1)")->setChecked(true);
    // Ticking the box is already a change, so the list empties before any date is typed.
    EXPECT_EQ(prueba::filas(lista("lvEstadisticas")), 0);
    ventana->findChild<QLineEdit*>("texFecha(2)")->setText("01-01-2026");
    ventana->findChild<QLineEdit*>("texFecha(3)")->setText("31-01-2026");
    f5();
    f = filas();
    // Invoices 1 and 2 are dated on the two end days and both count, 121 + 242 = 363; invoice 3 is
    // one day late.
    EXPECT_EQ(f["Nº Total Facturas Venta"], "2");
    EXPECT_EQ(f["Importe Total Facturas Venta"], "363,00");
    EXPECT_EQ(f["Fecha Ultima Factura"], "31-01-2026");

    // A wrong password leaves the list as it was.
    SaveSetting("Opciones", "Contraseña0", cifra_clave("clave", 1000));
    // Queued before the load that asks for it.
    msg.responde_texto("mala");
    f5();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Contraseña incorrecta. Acceso denegado."}));
    // f still holds the January figures, so the refused load changed nothing.
    EXPECT_EQ(filas(), f);
}

TEST_F(PestanasEmpresa, OtherCompaniesCountEachFileOnceAndAFileLackingATableKeepsTheRows) {
    factura(bd(), 1, QDate(2026, 1, 1), 100);
    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        factura(*otra, 1, QDate(2026, 1, 20), 200);
        // Closed before the window reads the same file.
        otra->Close();
    }
    abre(1);
    ventana->findChild<QCheckBox*>("chkIncluir(0)")->setChecked(true);
    f5();
    auto f = filas();
    // One invoice from each file, 121 + 242 = 363. Reading the open company twice would give
    // three.
    EXPECT_EQ(f["Nº Total Facturas Venta"], "2");
    EXPECT_EQ(f["Importe Total Facturas Venta"], "363,00");
    EXPECT_EQ(f["Fecha Ultima Factura"], "20-01-2026");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());

    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        // A missing table in another company is an error, while one missing in the open company
        // counts as nothing, as the test above shows with another table.
        otra->Execute("DROP TABLE [Gastos]");
        otra->Close();
    }
    f5();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().first().startsWith("Se ha producido el error nº"));
    f = filas();
    EXPECT_EQ(f.size(), 22);
    // The load stops at the expenses of the second file, but the invoices already added from it
    // stay, so the count is still two and not one.
    EXPECT_EQ(f["Nº Total Facturas Venta"], "2");
}

TEST_F(PestanasEmpresa, AccumulatedMonthsFromTheFirstInvoiceWithSumMeanAndChart) {
    factura(bd(), 1, QDate(2025, 11, 3), 100);   // 121
    factura(bd(), 2, QDate(2026, 1, 31), 200);   // 242
    factura(bd(), 3, QDate(2026, 3, 1), 50);     // after today: never moves anything
    recibo(1, QDate(2025, 12, 1), 40, "Pagado");
    abre(2);
    f5();
    QTreeView* l = lista("lvAcumulados");
    // Four months from the first invoice to the current month, plus the sum and the mean.
    ASSERT_EQ(prueba::filas(l), 6);
    QStringList titulos;
    for (int i = 0; i < 6; ++i) titulos << prueba::texto(l, i, 0);
    EXPECT_EQ(titulos, QStringList({"noviembre 2025", "diciembre 2025", "enero 2026", "febrero 2026", "Suma",
                                    "Media Mensual"}));
    EXPECT_EQ(prueba::cabeceras(l).value(1), "Facturas de Venta");
    EXPECT_EQ(prueba::texto(l, 0, 1), "121,00");
    EXPECT_EQ(prueba::texto(l, 1, 1), "0,00");
    // Column 3 holds the receipts, placed by due date: December has 40 although it has no invoice.
    EXPECT_EQ(prueba::texto(l, 1, 3), "40,00");
    EXPECT_EQ(prueba::texto(l, 4, 1), "363,00");
    // The mean divides by all four months, the empty ones too: 363 / 4 = 90,75.
    EXPECT_EQ(prueba::texto(l, 5, 1), "90,75");
    // The sum and the mean are the numbers themselves, not their texts read back.
    EXPECT_DOUBLE_EQ(l->model()->index(4, 1).data(Qt::UserRole).toDouble(), 363);
    EXPECT_DOUBLE_EQ(l->model()->index(5, 1).data(Qt::UserRole).toDouble(), 90.75);

    auto* g = ventana->findChild<GraficoAcumulados*>("graAcumulados");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->etiquetas(), titulos.mid(0, 4));
    // One point per month; the sum and mean rows give none.
    EXPECT_EQ(g->valores(), QVector<double>({121, 0, 242, 0}));
    auto* datos = ventana->findChild<QComboBox*>("comAcumulados1");
    datos->setCurrentText("Recibos");
    // Choosing from code does not emit activated, so it is sent by hand as if the user had picked
    // the entry.
    emit datos->activated(datos->currentIndex());
    EXPECT_EQ(g->valores(), QVector<double>({0, 40, 0, 0}));
    auto* tipo = ventana->findChild<QComboBox*>("comAcumulados2");
    tipo->setCurrentText("Paso");
    emit tipo->activated(tipo->currentIndex());
    EXPECT_EQ(g->tipo(), "Paso");
    EXPECT_EQ(g->valores().size(), 4);

    ventana->findChild<QCheckBox*>("chkIncluir(1)")->setChecked(true);
    // Including other companies makes the shown figures out of date, so the list and the chart are
    // emptied together until the next load.
    EXPECT_EQ(prueba::filas(l), 0);
    EXPECT_TRUE(g->valores().isEmpty());
}

TEST_F(PestanasEmpresa, ArticleStatisticsTakeTheOrderAndManufacturingRowsFromTheEngine) {
    documento("Pedidos de Clientes", 1, V{{"Fecha", QDate(2026, 1, 1)}, {"Cliente", 1}, {"Moneda", 2}},
              {{"A1", 5, 10, 0, 21, 0}});
    FiltroFiguras f;
    f.articulo = "A1";
    // The position of a caption in this list is also the position of its value in each computed
    // column, so rows are found by caption.
    const QStringList filas = filas_estadisticas(false);
    // Called directly, without a window. It asks for two columns: one with no work given, for
    // everything, and one for work 7.
    const auto col = calcula_estadisticas(bd(), f, {}, {{std::nullopt}, {7}});
    // Five units ordered and none delivered, so all five are pending and the served quantity is
    // zero.
    EXPECT_EQ(col[0][filas.indexOf("Cantidad Pendiente Servir")], "5,00");
    EXPECT_EQ(col[0][filas.indexOf("Cantidad Servida Pedidos")], "0,00");
    EXPECT_EQ(col[0][filas.indexOf("Stock Fabricado")], "0,00");
    // Works do not split them: their columns leave them empty.
    EXPECT_EQ(col[1][filas.indexOf("Cantidad Pendiente Servir")], "");
}

}  // namespace
}  // namespace tarnex::pruebas
