#include "../DatosLineas.h"
#include "BaseDatosPrueba.h"
#include "ImpresionPdf.h"
#include "RespuestaInterfaz.h"
#include "core/base/EstadoPrograma.h"
#include "core/widgets/RegistroVentanas.h"
#include "reports/special/ParteDiarioLibro.h"
#include "reports/special/ResumenVentas.h"
#include "reports/special/frmParteDiario.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QTableWidget>
#include <QTimer>

namespace tarnex::pruebas {
namespace {

using informes::frmParteDiario;

class ParteDiario : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        // The summary reads the totals engine, which rounds each base and tax as the document shows it.
        estado().DecTotalDocumento = 2;
        // 10-01 base 100 VAT 21; 05-03 base 200 VAT 21 with 15 % withheld; 05-03-2023 counts nowhere.
        factura(2400001, QDate(2024, 1, 10), 100);
        factura(2400002, QDate(2024, 3, 5), 200, "Retencion", 15);
        factura(2300009, QDate(2023, 3, 5), 999);
    }
    void factura(int numero, const QDate& fecha, double precio, const QString& extra = {}, const QVariant& v = {}) {
        cabecera("Facturas de Venta", numero, fecha, 1, extra, v);
        linea("Facturas de Venta", numero, 1, "A1", "Tornillo", 1, precio, 0, "[IVA],[RE],[Coste]", {21, 0, 0});
    }
    // A copy: callers pass the run's result as a temporary.
    static informes::ResumenTipo facturas(const std::array<informes::ResumenTipo, 4>& r) { return r[3]; }
    // Invoice 2400003 of 05-03 with prompt-payment discount 2 referring to delivery note 2400007.
    void referencia() {
        cabecera("Albaranes de Venta", 2400007, QDate(2024, 2, 1), 1);
        linea("Albaranes de Venta", 2400007, 1, "A1", "Tornillo", 10, 5, 0, "[IVA],[RE],[Coste]", {21, 0, 3});
        bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
        bd->Execute("DELETE FROM [Cabecera Facturas de Venta]");
        cabecera("Facturas de Venta", 2400003, QDate(2024, 3, 5), 1, "Descuento PP", 2);
        linea("Facturas de Venta", 2400003, 1, "ALBARAN2400007", "Albarán", 1, 0, 0, "[IVA],[RE],[Coste]", {21, 0, 0.5});
    }
};

TEST_F(ParteDiario, PeriodsAndWithholding) {
    const auto r = informes::resumen_ventas(*bd, QDate(2024, 3, 5), false);
    const auto& f = facturas(r);
    EXPECT_EQ(f.anyo.cantidad, 2);
    EXPECT_EQ(informes::formato_resumen(f.anyo.bases, false), "300,00");
    EXPECT_EQ(informes::formato_resumen(f.anyo.total, false), "333,00");
    for (const auto* p : {&f.mes, &f.dia}) {
        EXPECT_EQ(p->cantidad, 1);
        EXPECT_EQ(informes::formato_resumen(p->bases, false), "200,00");
        EXPECT_EQ(informes::formato_resumen(p->total, false), "212,00");
    }
    // A later day of the same month counts in the month only.
    const auto r2 = informes::resumen_ventas(*bd, QDate(2024, 3, 1), false);
    EXPECT_EQ(facturas(r2).mes.cantidad, 1);
    EXPECT_EQ(facturas(r2).dia.cantidad, 0);
    EXPECT_EQ(r[0].anyo.cantidad, 0);
}

// The figures are the invoice's own: each base rounded as printed (2,25 by a formula of its own)
// and the carriage in the total, not in the bases.
TEST_F(ParteDiario, FiguresAreTheInvoicesBreakdown) {
    cabecera("Facturas de Venta", 2400004, QDate(2024, 6, 3), 1, "Portes", 10);
    linea("Facturas de Venta", 2400004, 1, "A1", "Tornillo", 1, 1.25, 10, "[IVA],[RE],[Coste]", {21, 0, 0});
    linea("Facturas de Venta", 2400004, 2, "A1", "Tornillo", 1, 1.25, 10, "[IVA],[RE],[Coste]", {10, 0, 0});
    const auto& f = facturas(informes::resumen_ventas(*bd, QDate(2024, 6, 3), false));
    EXPECT_EQ(informes::formato_resumen(f.dia.bases, false), "2,26");
    EXPECT_EQ(informes::formato_resumen(f.dia.total, false), "12,61");
}

TEST_F(ParteDiario, DeliveryNoteReferenceExpandedOrOmitted) {
    referencia();
    const auto& f = facturas(informes::resumen_ventas(*bd, QDate(2024, 3, 5), false));
    EXPECT_EQ(informes::formato_resumen(f.dia.bases, false), "49,00");
    EXPECT_EQ(informes::formato_resumen(f.dia.total, false), "59,29");
    EXPECT_EQ(informes::formato_resumen(f.dia.costes, false), "30,00");
    EXPECT_EQ(informes::formato_resumen(f.dia.bases - f.dia.costes, false), "19,00");
    EXPECT_EQ(informes::porcentaje_resumen(f.dia), "38,78%");

    const auto& o = facturas(informes::resumen_ventas(*bd, QDate(2024, 3, 5), true));
    EXPECT_EQ(informes::formato_resumen(o.dia.bases, false), "0,00");
    EXPECT_EQ(informes::formato_resumen(o.dia.costes, false), "0,50");
    EXPECT_EQ(informes::porcentaje_resumen(o.dia), "0");

    // Lower case, a base of its own or a null article: ordinary lines.
    bd->Execute("UPDATE [Lineas Facturas de Venta] SET [Articulo] = 'albaran2400007'");
    EXPECT_EQ(facturas(informes::resumen_ventas(*bd, QDate(2024, 3, 5), false)).dia.bases, 0);
    bd->Execute("UPDATE [Lineas Facturas de Venta] SET [Articulo] = NULL, [Precio] = NULL, [Coste] = 2");
    const auto& n = facturas(informes::resumen_ventas(*bd, QDate(2024, 3, 5), false));
    EXPECT_EQ(n.dia.bases, 0);
    EXPECT_DOUBLE_EQ(n.dia.costes, 2);
}

TEST_F(ParteDiario, Formato) {
    const struct {
        double v;
        bool pct;
        const char* texto;
    } casos[] = {{1234.5, false, "1.234,50"}, {0, false, "0,00"}, {-3.2, true, "-3,20%"},
                 {1234567.891, false, "1.234.567,89"}, {-0.001, false, "0,00"}, {-1000, false, "-1.000,00"}};
    for (const auto& c : casos) EXPECT_EQ(informes::formato_resumen(c.v, c.pct), c.texto) << c.v;
}

// Reads every cell of the workbook's sheets back: [sheet, row, col, type, value].
QJsonArray celdas_libro(const QString& ruta) {
    QProcess py;
    py.start("/usr/bin/python3", {"-c", R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(json.dumps([[i, c.row, c.column, type(c.value).__name__, c.value] for i, ws in enumerate(wb.worksheets)
                  for row in ws.iter_rows() for c in row if c.value is not None]))
)", ruta});
    py.waitForFinished(60000);
    return QJsonDocument::fromJson(py.readAllStandardOutput()).array();
}

class VentanaParte : public ParteDiario {
protected:
    void SetUp() override {
        ParteDiario::SetUp();
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C141"});
        inserta_usuario(*u, "pepe", {"C51"});
        estado().UsuarioActual = "ana";
        reloj(QDateTime(QDate(2024, 3, 5), QTime(19, 7)));
        ventana.reset(static_cast<frmParteDiario*>(crea_ventana("frmParteDiario")));
        ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    void TearDown() override {
        ventana.reset();
        ParteDiario::TearDown();
    }
    QLineEdit* caja(const QString& n) { return ventana->findChild<QLineEdit*>(n); }
    std::unique_ptr<frmParteDiario> ventana;
};

TEST_F(VentanaParte, ShowsBoxesColoursAndGrid) {
    ASSERT_TRUE(ventana);
    EXPECT_EQ(ventana->windowTitle(), "Parte Diario Resumen de Ventas");
    EXPECT_EQ(ventana->findChild<QDateEdit*>("TxtFecha")->date(), QDate(2024, 3, 5));
    EXPECT_EQ(caja("txtBasesAnyo(4)")->text(), "0");
    EXPECT_EQ(caja("txtCostesDia(0)"), nullptr);
    const QColor azul = caja("txtPorcentajeMes(4)")->palette().color(QPalette::Base);

    // A loss: red box; the next profit: its period colour again.
    bd->Execute("UPDATE [Lineas Facturas de Venta] SET [Coste] = 300 WHERE [Numero] = 2400002");
    ventana->cmdMostrar_Click();
    EXPECT_EQ(caja("txtCantidadAnyo(4)")->text(), "2");
    EXPECT_EQ(caja("txtBasesAnyo(4)")->text(), "300,00");
    EXPECT_EQ(caja("txtCantidadesDia(4)")->text(), "212,00");
    EXPECT_EQ(caja("txtPorcentajeMes(4)")->text(), "-50,00%");
    EXPECT_EQ(caja("txtPorcentajeMes(4)")->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(caja("txtPorcentajeDia(2)")->text(), "0");
    bd->Execute("UPDATE [Lineas Facturas de Venta] SET [Coste] = 0");
    ventana->cmdMostrar_Click();
    EXPECT_EQ(caja("txtPorcentajeMes(4)")->text(), "100,00%");
    EXPECT_EQ(caja("txtPorcentajeMes(4)")->palette().color(QPalette::Base), azul);
    EXPECT_EQ(azul, QColor(0, 0, 255));

    QTableWidget* g = ventana->gridListados;
    ASSERT_EQ(g->rowCount(), 17);
    ASSERT_EQ(g->columnCount(), 7);
    EXPECT_EQ(g->item(16, 3)->text(), "300,00");
    EXPECT_EQ(g->item(4, 0)->text(), "Año:");
    EXPECT_EQ(g->item(4, 4), nullptr);
}

TEST_F(VentanaParte, WorkbookHoldsTheBoxTextsAsStrings) {
    ventana->cmdMostrar_Click();
    ASSERT_TRUE(ventana->exporta_parte_excel(frmParteDiario::ruta_libro()));
    EXPECT_TRUE(frmParteDiario::ruta_libro().endsWith("/partediario.xlsx"));
    const QJsonArray celdas = celdas_libro(frmParteDiario::ruta_libro());
    ASSERT_EQ(celdas.size(), 77);
    QMap<QPair<int, int>, QString> t;
    for (const auto& c : celdas) {
        const QJsonArray a = c.toArray();
        EXPECT_EQ(a[0].toInt(), 0);
        EXPECT_EQ(a[3].toString(), "str");
        t[{a[1].toInt(), a[2].toInt()}] = a[4].toString();
    }
    for (const auto& [fila, texto] : std::vector<std::pair<int, QString>>{
             {2, "Presupuestos"}, {6, "Pedidos"}, {10, "Albaranes"}, {14, "Facturas"}})
        for (int c = 1; c <= 7; ++c) EXPECT_EQ(t.value({fila, c}), c == 1 ? texto : QString()) << fila << c;
    EXPECT_EQ(t.value({1, 7}), "%Ben.");
    EXPECT_EQ(t.value({15, 1}), "Dia:");
    EXPECT_EQ(t.value({17, 4}), "300,00");
    EXPECT_EQ(t.value({17, 2}), "2");
    EXPECT_EQ(informes::titulo_impresion_parte(QDate(2024, 3, 5)),
              "PARTE ANUAL, MENSUAL Y DIARIO CORRESPONDIENTE AL 05-03-2024");
}

TEST_F(VentanaParte, PrintTakesTheDateNowAndTheLastFigures) {
    ventana->cmdMostrar_Click();
    ventana->findChild<QDateEdit*>("TxtFecha")->setDate(QDate(2024, 4, 1));
    const QString texto = imprime_en_pdf(ruta("parte.pdf"), [&] { ventana->btnImprimir_Click(); });
    const QString limpio = texto.simplified();
    EXPECT_TRUE(limpio.contains("PARTE ANUAL, MENSUAL Y DIARIO CORRESPONDIENTE AL 01-04-2024")) << texto.toStdString();
    EXPECT_TRUE(limpio.contains("Bases Imponibles"));
    EXPECT_TRUE(limpio.contains("212,00"));
    EXPECT_TRUE(limpio.contains("Fecha: 05/03/24"));
}

TEST_F(VentanaParte, MailNeedsItsRightAndCarriesTheWorkbook) {
    estado().EmpEmail = "empresa@example.com";
    estado().EmpRazonSocial = "Empresa SL";
    QString adjunto, direccion;
    int abiertas = 0;
    registra_ventana("frmCorreos", [&] {
        ++abiertas;
        adjunto = estado().CorreoAdjunto;
        direccion = estado().CorreoDireccion;
        auto* d = new QDialog;
        QTimer::singleShot(0, d, &QDialog::reject);
        return d;
    });
    estado().UsuarioActual = "pepe";
    ventana->btnEnviarCorreo_Click();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
    EXPECT_EQ(abiertas, 0);
    EXPECT_FALSE(QFile::exists(frmParteDiario::ruta_libro()));

    estado().UsuarioActual = "ana";
    ventana->btnEnviarCorreo_Click();
    EXPECT_EQ(abiertas, 1);
    EXPECT_EQ(adjunto, frmParteDiario::ruta_libro());
    EXPECT_EQ(direccion, "empresa@example.com");
    EXPECT_TRUE(QFile::exists(adjunto));
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// A year of many invoices: the summary reads on a worker, its general bar following the kinds;
// a stop (Escape) leaves the boxes and the print grid as they were.
TEST_F(VentanaParte, ALongYearReadsOffTheInterfaceAndAStopKeepsTheLastFigures) {
    bd->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                "INSERT INTO [Cabecera Facturas de Venta] ([Numero],[Fecha],[Cliente],[Moneda]) "
                "SELECT 2410000 + i, date('2024-01-01', '+' || (i % 360) || ' days'), 1, 2 FROM n");
    bd->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
                "INSERT INTO [Lineas Facturas de Venta] ([Numero],[Linea],[Articulo],[Descripcion],[Cantidad],[Precio],"
                "[Descuento],[IVA],[RE],[Coste]) SELECT C.[Numero], i, 'A1', 'Tornillo', 1, 1, 0, 21, 0, 0 "
                "FROM n, [Cabecera Facturas de Venta] AS C WHERE C.[Numero] > 2410000");
    ventana->show();
    {
        EscapeEnEjecucion escape(ventana.get(), 1);
        ventana->cmdMostrar_Click();
        EXPECT_EQ(escape.ejecuciones(), 1);
    }
    EXPECT_EQ(caja("txtCantidadAnyo(4)")->text(), "0");
    EXPECT_EQ(ventana->gridListados->rowCount(), 0);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_FALSE(ventana->findChild<QWidget*>("pbListados")->isVisible());

    comprueba_ejecucion_viva([&] { ventana->cmdMostrar_Click(); },
                             [&] { return ventana->findChild<QProgressBar*>("pbListadosGeneral"); },
                             [&] { return static_cast<QWidget*>(ventana->findChild<QDateEdit*>("TxtFecha")); });
    EXPECT_EQ(caja("txtCantidadAnyo(4)")->text(), "30002");
    EXPECT_EQ(caja("txtBasesAnyo(4)")->text(), "90.300,00");
    EXPECT_EQ(ventana->gridListados->rowCount(), 17);
    EXPECT_FALSE(ventana->findChild<QWidget*>("pbListadosGeneral")->isVisible());
    EXPECT_TRUE(ventana->findChild<QWidget*>("cmdMostrar")->isEnabled());
}

}  // namespace
}  // namespace tarnex::pruebas
