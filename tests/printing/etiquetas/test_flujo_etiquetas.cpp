/*
 * Runs the label windows from the database to the printed sheet: records are inserted, a window is
 * set up through its own widgets, and a click on its print button yields a PDF whose pages, words
 * and bar codes are read back. The fixture answers the printer dialog by itself and gives the
 * windows a canvas over its own QPrinter. That printer must exist before the click, because the
 * canvas is built on it when a window asks for one.
 */
#include "../impresion/ImpresionPrueba.h"
#include "RespuestaInterfaz.h"

#include "core/widgets/modSelImprimir.h"
#include "printing/etiquetas/FormatoEtiqueta.h"
#include "printing/etiquetas/frmImprimirEtiArticulos.h"
#include "printing/etiquetas/frmImprimirEtiquetas.h"
#include "printing/lienzo/LienzoPintor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using impresion::VentanaEtiquetas;

// The template's own label formats, printed through the windows on a PDF printer.
class FlujoEtiquetas : public PruebaImpresion {
protected:
    void SetUp() override {
        PruebaImpresion::SetUp();
        // Picks the first installed printer; value(0) gives a default value instead of failing
        // when the list is empty.
        fija_dialogo_impresora([](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
            EleccionImpresora e;
            e.impresora = p.instaladas.value(0);
            return e;
        });
        // The lambda keeps a pointer to this fixture and dereferences the printer only when
        // called, so a test may assign it after SetUp.
        VentanaEtiquetas::fija_lienzo(
            [this] { return std::make_unique<impresion::LienzoPintor>(*impresora); });
    }
    void TearDown() override {
        // The factory goes before the printer it points to, so no later window can draw through a
        // fixture that is gone.
        VentanaEtiquetas::fija_lienzo({});
        impresora.reset();
        PruebaImpresion::TearDown();
    }
    // ASSERT_GE leaves just this helper: a missing text marks the test as failed, but the caller
    // carries on with the combo unchanged.
    void elige_formato(QComboBox* c, const QString& texto) {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
    }
    // sendEvent delivers straight away instead of queuing, which is why the event can live on the
    // stack.
    static void tecla(QWidget* w, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    std::unique_ptr<QPrinter> impresora;
};

TEST_F(FlujoEtiquetas, ClientLabelsFromTheLastPlaceOfASheetGoOnTwoPagesInTheirCells) {
    const char* nombres[] = {"Alfa", "Beta", "Gamma"};
    for (int n = 0; n < 3; ++n)
        inserta("Clientes", {{"Codigo", n + 1}, {"Titular", nombres[n]}, {"Razon Social", nombres[n]}});
    const QString pdf = ruta("clientes.pdf");
    impresora = impresora_pdf(pdf);

    impresion::frmImprimirEtiquetas w;
    w.setTabla("Clientes");
    w.show();
    tecla(w.lvRegistros, Qt::Key_F5);
    ASSERT_EQ(w.lvRegistros->model()->rowCount(), 3);
    w.btnMarcar->click();
    // Row 8, column 3 is the last place of the sheet, so Alfa takes it and Beta has to open page 2
    // at row 1, column 1.
    w.bdFila->setText("8");
    w.bdColumna->setText("3");
    elige_formato(w.comFormato, "10 - Etiqueta Clientes");
    w.btnImprimir->click();

    // The closing newline in the pattern keeps 2 from also matching 20 or more pages.
    EXPECT_TRUE(ejecuta("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\n")));
    const auto formato = impresion::lee_formato_etiqueta(*bd, 10);
    ASSERT_TRUE(formato);
    const double ancho = formato->numero("Tamaño Etiqueta Ancho");
    const double alto = formato->numero("Tamaño Etiqueta Alto");
    const struct {
        const char* nombre;
        int pagina, fila, columna;
    } sitios[] = {{"Alfa", 1, 8, 3}, {"Beta", 2, 1, 1}, {"Gamma", 2, 1, 2}};
    const auto leidas = palabras(pdf);
    for (const auto& s : sitios) {
        const auto p = std::find_if(leidas.begin(), leidas.end(),
                                    [&](const Palabra& x) { return x.texto == s.nombre; });
        ASSERT_NE(p, leidas.end()) << s.nombre;
        // The origin already includes the label's inner margins. A word must start no more than
        // 0.3 cm before it and less than one label size after it.
        const auto o = impresion::origen_etiqueta(*formato, s.fila, s.columna);
        EXPECT_EQ(p->pagina, s.pagina) << s.nombre;
        EXPECT_GE(p->x, o.izquierda - 0.3) << s.nombre;
        EXPECT_LT(p->x, o.izquierda + ancho) << s.nombre;
        EXPECT_GE(p->y, o.arriba - 0.3) << s.nombre;
        EXPECT_LT(p->y, o.arriba + alto) << s.nombre;
    }
}

// Labels of many clients are drawn on a worker, the window alive; a stop as the run begins keeps
// the PDF printed before.
TEST_F(FlujoEtiquetas, ManyLabelsPrintOffTheInterfaceAndAStopKeepsTheOldPdf) {
    const int n = 240;
    // One transaction holds the 240 inserts, so they are committed together and not one by one.
    bd->BeginTrans();
    for (int c = 1; c <= n; ++c) {
        // Padding to three digits keeps a name from being the start of another: Cliente1 would
        // also be found in Cliente10, and the count of exactly one below would fail.
        const QString nombre = QStringLiteral("Cliente%1").arg(c, 3, 10, QChar('0'));
        inserta("Clientes", {{"Codigo", c}, {"Titular", nombre}, {"Razon Social", nombre}});
    }
    bd->CommitTrans();
    const QString pdf = ruta("clientes.pdf");
    impresora = impresora_pdf(pdf);
    impresion::frmImprimirEtiquetas w;
    w.setTabla("Clientes");
    w.show();
    tecla(w.lvRegistros, Qt::Key_F5);
    ASSERT_EQ(w.lvRegistros->model()->rowCount(), n);
    w.btnMarcar->click();
    elige_formato(w.comFormato, "10 - Etiqueta Clientes");
    // Messages shown so far are dropped, so the checks below see just those of the two print runs.
    msg.limpia();
    const auto r = mide_respuesta([&] { w.btnImprimir->click(); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(r));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    const QString texto = ejecuta("pdftotext", {pdf, "-"});
    for (int c = 1; c <= n; ++c)
        ASSERT_EQ(texto.count(QStringLiteral("Cliente%1").arg(c, 3, 10, QChar('0'))), 1) << c;

    // The bytes of the finished PDF are kept to compare with the file after the stopped run, which
    // prints to the same path.
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    {
        // The braces limit the helper that stops the run to this one click.
        EscapeEnEjecucion escape(&w, 1);
        w.btnImprimir->click();
    }
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Proceso cancelado. No se ha generado el fichero clientes.pdf."}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // A stopped run must leave no partial file beside the PDF, and the window must be ready to
    // print again.
    EXPECT_FALSE(QFile::exists(pdf + ".parcial"));
    EXPECT_TRUE(w.btnImprimir->isEnabled());
}

TEST_F(FlujoEtiquetas, EmployeeLabelsCarryTheirName) {
    inserta("Empleados", {{"Codigo", 5}, {"Nombre", "Zacarias"}});
    const QString pdf = ruta("empleados.pdf");
    impresora = impresora_pdf(pdf);
    impresion::frmImprimirEtiquetas w;
    w.setTabla("Empleados");
    // The record is chosen by its code before the window is shown, so this test needs neither F5
    // nor the mark button.
    w.setCodigoRegistro("5");
    w.show();
    elige_formato(w.comFormato, "30 - Etiqueta Empleados");
    w.btnImprimir->click();
    EXPECT_TRUE(ejecuta("pdftotext", {pdf, "-"}).contains("Zacarias"));
}

TEST_F(FlujoEtiquetas, ArticleBarCodesScanOncePerLabel) {
    inserta("Articulos", {{"Referencia", "ab-12"}, {"Descripcion", "Camisa"}});
    const QString pdf = ruta("articulos.pdf");
    impresora = impresora_pdf(pdf);
    impresion::frmImprimirEtiArticulos w;
    w.setTabla("Articulos");
    w.setCodigoRegistro("ab-12");
    w.show();
    // The format is looked up by its number, and the dash in the prefix keeps "10 - " from
    // matching.
    elige_formato(w.comFormato, w.comFormato->itemText(w.comFormato->findText("1 - ", Qt::MatchStartsWith)));
    // Column 3 of the only row is set to 2, which gives the two labels side by side that are read
    // below.
    static_cast<seleccion::ModeloSeleccion*>(w.lvRegistros->model())->fija_columna(0, 3, "2");
    w.btnImprimir->click();
    EXPECT_TRUE(ejecuta("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    // Side by side the two symbols share the scan lines: each label cell is read by itself.
    ASSERT_EQ(ejecuta("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, ruta("articulos")}), "");
    const QImage hoja(ruta("articulos.png"));
    ASSERT_FALSE(hoja.isNull());
    const auto formato = impresion::lee_formato_etiqueta(*bd, 1);
    ASSERT_TRUE(formato);
    // Pixels per centimetre at 300 dpi, about 118.1; the format's measures are in centimetres.
    const double px = 300 / 2.54;
    QString leidos;
    for (int columna = 1; columna <= 2; ++columna) {
        const auto o = impresion::origen_etiqueta(*formato, 1, columna);
        // Taking the inner margins off the origin gives the corner of the whole label cell, so the
        // crop keeps the blank space around the symbol.
        const QRect celda(int((o.izquierda - formato->numero("Margen Etiqueta Izquierdo")) * px),
                          int((o.arriba - formato->numero("Margen Etiqueta Superior")) * px),
                          int(formato->numero("Tamaño Etiqueta Ancho") * px),
                          int(formato->numero("Tamaño Etiqueta Alto") * px));
        const QString png = ruta(QString("celda%1.png").arg(columna));
        ASSERT_TRUE(hoja.copy(celda).save(png));
        leidos += ejecuta("zbarimg", {"-q", png});
    }
    // Code 39 has no lower-case letters, so the reference ab-12 is read back as AB-12.
    EXPECT_EQ(leidos.count("CODE-39:AB-12"), 2) << leidos.toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
