/*
 * Drives the line report windows the way a user does, with keys, check boxes and buttons, and
 * checks the grid rows, totals, messages, printed pages and exported files that come out. Each
 * test fills the test database first, then opens a window by name with its properties, runs the
 * listing and reads the result back through the grid's texts. One window is held at a time, and
 * opening another destroys the one before. Files meant for the desktop are recorded in a list
 * instead of being opened, and user rights are exercised by changing the current user in the
 * shared program state. The long tests at the end reuse the same setup with 30,000 lines, to check
 * progress, cancelling and Escape during a run.
 */
#include "BaseDatosPrueba.h"
#include "DatosLineas.h"
#include "ImpresionPdf.h"
#include "RespuestaInterfaz.h"
#include "core/data/BaseDatos.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/modSelImprimir.h"
#include "ui/controls/ModeloTextos.h"
#include "ui/controls/impresion/modRutinas34.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/comun/SalidaRejilla.h"
#include "reports/lineas/VentanaLineas.h"
#include "reports/lineas/frmVariacionStock.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

using informes::VentanaLineas;

// Shared ground for the tests of line windows: two users with different rights, one owned window
// and a record of the files sent to the desktop. Tests start as ana and switch to pepe to check
// refusals.
class VentanasLineas : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        auto u = crea_usuarios();
        // The codes are the rights each user holds. With C51 ana can open a purchase invoice and
        // pepe, without it, is refused; neither of them has the right for a sales invoice.
        inserta_usuario(*u, "ana", {"C51", "C111"});
        inserta_usuario(*u, "pepe", {"C111"});
        estado().UsuarioActual = "ana";
        // The handler captures this fixture, so it must be removed in TearDown before the fixture
        // dies. It returns true to report the file as opened while just noting its path.
        fija_apertura_escritorio([this](const QUrl& url) {
            abiertos << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override {
        // The window goes before the base class takes down what the window may still be using.
        ventana.reset();
        // Documents opened from a report are top-level windows that the fixture doesn't own, so
        // one left behind would be found by abierta() in a later test. The list is a copy, so
        // deleting a window doesn't upset the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith("frmFac") || w->objectName().startsWith("frmAlb")) delete w;
        fija_apertura_escritorio({});
        PruebaLineas::TearDown();
    }
    // Creates, configures and loads a window, in that order: the properties decide the title,
    // columns and filters that carga() sets up. The name must belong to a VentanaLineas, because
    // the cast isn't checked; frmVariacionStock is not one. The reference returned by an earlier
    // call dangles once this is called again.
    VentanaLineas& abre(const char* nombre, const QVariantMap& propiedades) {
        ventana.reset(crea_ventana(nombre));
        for (auto i = propiedades.cbegin(); i != propiedades.cend(); ++i)
            fija_propiedad(ventana.get(), i.key(), i.value());
        auto* v = static_cast<VentanaLineas*>(ventana.get());
        // This has to be an EXPECT, since the ASSERT macros return without a value and can't be
        // used in a function that returns a reference.
        EXPECT_TRUE(v->carga());
        return *v;
    }
    // Gives a whole row as texts in column order, so that a test can compare it with a literal
    // list or pick a cell by its column index.
    static QStringList fila(VentanaLineas& v, int f) {
        QStringList r;
        for (int c = 0; c < v.rejilla()->columnCount(); ++c) {
            r << v.rejilla()->texto(f, c);
        }
        return r;
    }
    static QStringList cabeceras(VentanaLineas& v) {
        QStringList r;
        for (int c = 0; c < v.rejilla()->columnCount(); ++c) r << v.rejilla()->titulo(c);
        return r;
    }
    // Finds a top-level window by its exact object name, whether visible or not, and gives null
    // when there is none. Tests use the null to prove that a document was not opened.
    QWidget* abierta(const QString& nombre) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == nombre) return w;
        return nullptr;
    }

    // Owns the window under test. Tests hold plain references into it.
    std::unique_ptr<QWidget> ventana;
    // Local paths of the files handed to the desktop, in the order they came. Tests check the size
    // before indexing, which also shows that one button press opened one file.
    QStringList abiertos;
};

TEST_F(VentanasLineas, ObrasListaAbreDocumentosYExporta) {
    obras();
    VentanaLineas& v = abre("frmSeleccionObras", {{"tipo", "Compras"}});
    EXPECT_EQ(v.windowTitle(), "Selección de Compras por Obra");
    EXPECT_EQ(cabeceras(v), (QStringList{"Documento", "Número", "Fecha", "Proveedor", "Obra", "Articulo", "Cant.",
                                         "Precio", "Dto.", "Importe"}));
    // isVisibleTo asks whether the field would show if the window did, so it works before show().
    EXPECT_FALSE(v.findChild<QLineEdit*>("txtDesde(0)")->isVisibleTo(&v));
    v.show();
    QApplication::setActiveWindow(&v);
    QTest::keyClick(&v, Qt::Key_F5);
    // Two document lines, the subtotal of the work, the sums and the count: 2 + 1 + 1 + 1 = 5.
    ASSERT_EQ(v.rejilla()->rowCount(), 5);
    // The amount follows from the row itself: 100 units at 1,20 with no discount give 120,00. The
    // total of 150,00 checked below leaves 30,00 for the other line.
    EXPECT_EQ(fila(v, 0), (QStringList{"Albaranes de Compra", "2400010", "02-04-2024", "7 - Suministros Norte SL",
                                       "10 - Reforma cocina", "A1 - Tornillo", "100,00", "1,20", "0,00", "120,00"}));
    EXPECT_TRUE(v.rejilla()->fuente(2, 0).bold());
    EXPECT_FALSE(v.rejilla()->fuente(2, 4).bold());
    EXPECT_EQ(v.rejilla()->fuente(3, 9).pointSizeF(), v.rejilla()->fuente(0, 9).pointSizeF() + 2);
    EXPECT_EQ(v.rejilla()->fondo(0, 0), QColor(Qt::white));
    EXPECT_NE(v.rejilla()->fondo(1, 0), QColor(Qt::white));
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre(51)")->text(), "150,00");

    // Sorting keeps the sums and the count last.
    v.rejilla()->ordena(9);
    // Sorting the same column twice makes sure the closing rows hold their place through a
    // repeated sort as well as a first one.
    v.rejilla()->ordena(9);
    EXPECT_EQ(fila(v, 3)[0], "SUMAS:");
    EXPECT_EQ(fila(v, 4)[3], "Documentos listados: 2");
    // After sorting, the position of a row is no longer known, so rows are found by the text of a
    // cell. A result of -1 means that no row has it.
    auto busca = [&](int c, const QString& t) {
        for (int f = 0; f < v.rejilla()->rowCount(); ++f)
            if (fila(v, f)[c] == t) return f;
        return -1;
    };

    // A subtotal row stands for no document, so opening it must do nothing.
    v.rejilla()->setCurrentCell(busca(0, "Subtotal Obra:"), 0);
    v.abre_documento();
    EXPECT_EQ(abierta("frmFacCompras"), nullptr);
    v.rejilla()->setCurrentCell(busca(1, "2400020"), 0);
    v.abre_documento();
    QWidget* f = abierta("frmFacCompras");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(lee_propiedad(f, "CodigoBusqueda").toString(), "2400020");
    // If this window stayed alive, the check for pepe below would find it and fail even though he
    // had been refused.
    delete f;

    // The current row is still that of purchase invoice 2400020, so the user is the one thing that
    // changes between the opening that works and the one that is refused.
    estado().UsuarioActual = "pepe";
    v.abre_documento();
    EXPECT_EQ(abierta("frmFacCompras"), nullptr);
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");

    v.pulsa("&Excel");
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos[0].endsWith("/seleccion_obras.xlsx"));
    EXPECT_TRUE(QFile::exists(abiertos[0]));
}

TEST_F(VentanasLineas, ObrasSoloSubtotalesYCodigosQueNoSonNumeros) {
    obras();
    VentanaLineas& v = abre("frmSeleccionObras", {{"tipo", "Compras"}});
    v.findChild<QCheckBox*>("chkSubtotales")->setChecked(true);
    v.muestra_listado();
    // What remains is the subtotal, the sums and the count. The count is 0 because it counts the
    // document lines listed, not those added into the subtotals.
    ASSERT_EQ(v.rejilla()->rowCount(), 3);
    EXPECT_EQ(fila(v, 2)[3], "Documentos listados: 0");

    auto* chk = v.findChild<QCheckBox*>("chkSeleccion(0)");
    chk->click();
    EXPECT_TRUE(v.findChild<QLineEdit*>("txtDesde(0)")->isVisibleTo(&v));
    // setText puts the value in without keystrokes, which is where letters get dropped, so a text
    // that is no number reaches the listing. The run must end in error 13 with no rows, even
    // though the text begins with a digit.
    v.findChild<QLineEdit*>("txtDesde(0)")->setText("1 OR 1=1");
    v.findChild<QLineEdit*>("txtHasta(0)")->setText("7");
    msg.limpia();
    v.muestra_listado();
    EXPECT_EQ(v.rejilla()->rowCount(), 0);
    EXPECT_EQ(msg.ultimo().texto, "Se ha producido el error nº 13.\nNo coinciden los tipos.");
}

TEST_F(VentanasLineas, TeclasDeLasVentanasDeLineas) {
    VentanaLineas& v = abre("frmSeleccionVentas", {{"tipo", "Ventas"}});
    v.show();
    QApplication::setActiveWindow(&v);
    int dialogos = 0;
    // Stands in for the printer dialog: it counts how often it is asked for and answers with no
    // choice, as when the user cancels.
    fija_dialogo_impresora([&](const PeticionImpresora&) -> std::optional<EleccionImpresora> {
        ++dialogos;
        return std::nullopt;
    });
    fija_lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
    // The shortcut needs Ctrl alone. With Shift added it must not ask for a printer.
    QTest::keyClick(&v, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogos, 0);
    QTest::keyClick(&v, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(dialogos, 1);
    // With no report running, Escape leaves the window open; Ctrl+S is the key that closes it.
    QTest::keyClick(&v, Qt::Key_Escape);
    EXPECT_TRUE(v.isVisible());
    QTest::keyClick(&v, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(v.isVisible());
    // The dialog handler holds a reference to the local counter, so it has to be removed before
    // this function returns.
    fija_dialogo_impresora({});
    fija_lista_impresoras({});
}

// F5 runs the report alone or with any of Shift, Ctrl and Alt held.
TEST_F(VentanasLineas, F5ConCualquierModificadorMuestraElListado) {
    obras();
    // Gives the sales windows something to list. The line carries a lot and an expiry date so that
    // the lot window has a row too.
    cabecera("Albaranes de Venta", 2400012, QDate(2024, 5, 2), 1);
    linea("Albaranes de Venta", 2400012, 1, "A1", "Tornillo", 2, 3, 0, "[Lote],[Caducidad]", {"L1", QDate(2030, 1, 31)});
    const struct {
        const char* ventana;
        const char* tipo;
    } casos[] = {{"frmSeleccionVentas", "Ventas"}, {"frmSeleccionObras", "Compras"},
                 {"frmSeleccionLote", "Ventas"}, {"frmVariacionStock", nullptr}};
    const Qt::KeyboardModifiers modificadores[] = {
        Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
        Qt::ShiftModifier | Qt::ControlModifier, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        std::unique_ptr<QWidget> w(crea_ventana(c.ventana));
        // One of these two casts gives null: three of the windows are VentanaLineas and
        // frmVariacionStock is a class of its own. The helpers below choose their path by testing
        // lineas.
        auto* lineas = qobject_cast<VentanaLineas*>(w.get());
        auto* variacion = qobject_cast<informes::frmVariacionStock*>(w.get());
        if (c.tipo) fija_propiedad(w.get(), "tipo", c.tipo);
        ASSERT_TRUE(lineas ? lineas->carga() : variacion->carga());
        const auto filas = [&] {
            return lineas ? lineas->rejilla()->rowCount() : variacion->lista()->model()->rowCount();
        };
        // Emptying the list before each key is what makes the check meaningful, because rows left
        // by the previous F5 would otherwise pass for a new run.
        const auto vacia = [&] {
            if (lineas) lineas->rejilla()->setRowCount(0);
            else qobject_cast<ModeloTextos*>(variacion->lista()->model())->quita_filas();
        };
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 60000));
        for (Qt::KeyboardModifiers m : modificadores) {
            vacia();
            QTest::keyClick(w.get(), Qt::Key_F5, m);
            EXPECT_GT(filas(), 0) << m.toInt();
        }
        // The counterpart of the loop: another function key with a modifier must not start the
        // listing.
        vacia();
        QTest::keyClick(w.get(), Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(filas(), 0);
    }
}

TEST_F(VentanasLineas, ModosDeLaSeleccionDeLineas) {
    // One way of opening the window and what it should look like. fila0 is the label of the first
    // filter, columna3 the heading at column index 3, and recuento tells whether the chkCliente
    // box exists at all.
    struct Caso {
        QVariantMap propiedades;
        QString sigaus;
        QString titulo;
        QString fila0;
        QString columna3;
        int columnas;
        bool recuento;
    };
    const Caso casos[] = {
        {{{"tipo", "Ventas"}}, "", "Selección de Ventas", "Cliente", "Cliente", 9, true},
        {{{"tipo", "Compras"}}, "", "Selección de Compras", "Prov.", "Proveedor", 9, true},
        {{{"tipo", "Ventas"}, {"clase", "Obra"}}, "", "Selección de Ventas", "Obra", "Obra", 9, false},
        {{{"tipo", "Ventas"}, {"clase", "Pedidos"}}, "No", "Selección de Pedidos de Clientes", "Cliente", "Cliente", 11, true},
        {{{"tipo", "Ventas"}, {"clase", "Pedidos"}}, "Si", "Selección de Pedidos de Clientes", "Cliente", "Cliente", 15, true},
    };
    for (const Caso& c : casos) {
        // Saved before the window is opened, as the columns are laid out on loading. In the orders
        // mode this setting takes the grid from 11 columns to 15.
        SaveSetting("Opciones", "Sigaus", c.sigaus);
        VentanaLineas& v = abre("frmSeleccionVentas", c.propiedades);
        SCOPED_TRACE(c.titulo.toStdString() + " " + QString::number(c.columnas).toStdString());
        EXPECT_EQ(v.windowTitle(), c.titulo);
        EXPECT_EQ(v.findChild<QLabel*>("txtSeleccion(0)")->text(), c.fila0);
        EXPECT_EQ(v.rejilla()->columnCount(), c.columnas);
        EXPECT_EQ(cabeceras(v)[3], c.columna3);
        EXPECT_EQ(v.findChild<QCheckBox*>("chkCliente") != nullptr, c.recuento);
        EXPECT_TRUE(v.findChild<QCheckBox*>("chk_Facturas")->isChecked());
        if (c.columnas == 15) {
            EXPECT_EQ(cabeceras(v)[13], "Servido");
            // Widths read back may differ a little from the ones set, so a difference of up to 15
            // is accepted.
            EXPECT_NEAR(v.rejilla()->ancho(13), 1000, 15);
            EXPECT_EQ(cabeceras(v)[14], "Pendiente");
            EXPECT_NEAR(v.rejilla()->ancho(14), 1150, 15);
        }
    }
    // This call destroys the last window of the loop; only c may be used from here on.
    VentanaLineas& c = abre("frmSeleccionVentas", {{"tipo", "Compras"}});
    EXPECT_EQ(c.findChild<QCheckBox*>("chkCliente")->text(), "Recuento por Proveedores");
    EXPECT_NE(c.findChild<QLineEdit*>("txtDesde(2)"), nullptr);
    EXPECT_EQ(c.findChild<QLabel*>("txtSeleccion(3)")->text(), "Forma De Pago");
}

TEST_F(VentanasLineas, SeleccionPorArticuloYPorClienteEnLaVentana) {
    cabecera("Facturas de Venta", 2400001, QDate(2024, 3, 5), 1);
    linea("Facturas de Venta", 2400001, 1, "A1", "Tornillo", 10, 5);
    cabecera("Facturas Rectificativas de Venta", 2400002, QDate(2024, 3, 6), 1);
    linea("Facturas Rectificativas de Venta", 2400002, 1, "A1", "Tornillo", 4, 5);
    VentanaLineas& v = abre("frmSeleccionVentas", {{"tipo", "Ventas"}});
    // The corrective invoice counts as negative once this box is ticked: 10 - 4 = 6 units in the
    // subtotal, and 50,00 - 20,00 = 30,00 in the total.
    v.findChild<QCheckBox*>("chk_Facturas_Rectificativas")->setChecked(true);
    v.muestra_listado();
    ASSERT_EQ(v.rejilla()->rowCount(), 5);
    EXPECT_EQ(fila(v, 2)[0], "Subtotal Artículo:");
    EXPECT_EQ(fila(v, 2)[5], "6,00");
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre(51)")->text(), "30,00");
    // A sales invoice opens only for a user with the right that opens it.
    v.rejilla()->setCurrentCell(0, 0);
    msg.limpia();
    v.abre_documento();
    EXPECT_EQ(abierta("frmFacVentas"), nullptr);
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual ana no tiene acceso a esta opción.");
    // Groups the same two lines by customer instead of by article. Both belong to customer 1, so
    // the subtotal is still in row 2 and just its caption changes.
    v.findChild<QCheckBox*>("chkCliente")->setChecked(true);
    v.muestra_listado();
    EXPECT_EQ(fila(v, 2)[0], "Subtotal Cliente:");

    // A family that is no number: error 13 and no rows.
    VentanaLineas& f = abre("frmSeleccionVentas", {{"tipo", "Ventas"}, {"modelo", "Familia"}});
    f.findChild<QCheckBox*>("chkSeleccion(1)")->click();
    f.findChild<QLineEdit*>("txtDesde(1)")->setText("abc");
    f.findChild<QLineEdit*>("txtHasta(1)")->setText("3");
    f.muestra_listado();
    EXPECT_EQ(f.rejilla()->rowCount(), 0);
    EXPECT_EQ(msg.ultimo().texto, "Se ha producido el error nº 13.\nNo coinciden los tipos.");
}

TEST_F(VentanasLineas, CriteriosBusquedasYAnchos) {
    SaveSetting("Opciones", "AnchoCol3SelVentas", "2000");
    // A saved width that is no number is ignored, and the column takes 1800 instead.
    SaveSetting("Opciones", "AnchoCol4SelVentas", "abc");
    VentanaLineas& v = abre("frmSeleccionVentas", {{"tipo", "Ventas"}});
    EXPECT_NEAR(v.rejilla()->ancho(3), 2000, 15);
    EXPECT_NEAR(v.rejilla()->ancho(4), 1800, 15);
    v.show();
    QApplication::setActiveWindow(&v);
    v.findChild<QCheckBox*>("chkSeleccion(0)")->click();
    auto* desde = v.findChild<QLineEdit*>("txtDesde(0)");
    desde->setFocus();
    // Typing goes through the field's key handling, which drops the letter: 1a2 becomes 12.
    QTest::keyClicks(desde, "1a2");
    EXPECT_EQ(desde->text(), "12");
    // A missing code is marked without offering to create it.
    const std::size_t mensajes = msg.registro().size();
    desde->setText("99");
    QTest::keyClick(desde, Qt::Key_Tab);
    EXPECT_EQ(v.findChild<QLabel*>("etiNomDesde(0)")->text(), " ¡¡ NO EXISTE !! ");
    EXPECT_EQ(msg.registro().size(), mensajes);

    estado().UsuarioActual = "pepe";
    desde->setFocus();
    QTest::keyClick(desde, Qt::Key_F4);
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");

    // Closing the window saves the widths. Column 8 was not touched and is written as 900, while
    // column 9 has no setting because the nine columns run from 0 to 8.
    v.rejilla()->fija_ancho(3, 2500);
    v.close();
    EXPECT_NEAR(GetSetting("Opciones", "AnchoCol3SelVentas").toInt(), 2500, 15);
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol8SelVentas"), "900");
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol9SelVentas"), "");
}

TEST_F(VentanasLineas, SalidasDeLaSeleccion) {
    // The name holds characters with a meaning in HTML, to see that the web export escapes them.
    bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social]) VALUES (2,'Uno & <Dos>')");
    cabecera("Pedidos de Clientes", 2400003, QDate(2024, 5, 1), 2);
    linea("Pedidos de Clientes", 2400003, 1, "A1", "Tornillo", 10, 1);
    VentanaLineas& v = abre("frmSeleccionVentas", {{"tipo", "Ventas"}, {"clase", "Pedidos"}});
    v.findChild<QCheckBox*>("ChkIncluirPedidos")->setChecked(true);
    v.muestra_listado();
    ASSERT_EQ(v.rejilla()->rowCount(), 4);
    const QString pdf = ruta("seleccion.pdf");
    const QString texto = imprime_en_pdf(pdf, [&] { v.imprime_listado(); });
    // The printed heading is the one for sales, although the window's own title in this mode
    // speaks of customer orders.
    EXPECT_TRUE(texto.contains("Selección de Ventas")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Selección de Pedidos")) << texto.toStdString();
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    const QString datos = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpression tam("Page size:\\s+([0-9.]+) x ([0-9.]+)");
    const auto m = tam.match(datos);
    ASSERT_TRUE(m.hasMatch()) << datos.toStdString();
    // pdfinfo gives the page as width x height, so a width greater than the height means the
    // report was printed in landscape.
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());
    QFile::remove(pdf);

    v.pulsa("&Excel");
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos[0].endsWith("/seleccion_ventas.xlsx"));
    QProcess py;
    // Opens the workbook with an independent reader and prints three cells: the first heading, the
    // caption of the subtotal in sheet row 3, and column 10 of the order line, which must be empty
    // and so prints as None. Sheet row 1 holds the headings, which puts grid row 0 in sheet row 2.
    py.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
             {"-c", "import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
                    "print(ws.cell(1,1).value, ws.cell(3,1).value, ws.cell(2,10).value)",
              abiertos[0]});
    py.waitForFinished(30000);
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), "Documento Subtotal Artículo: None");
    v.pulsa("We&b");
    ASSERT_EQ(abiertos.size(), 2);
    QFile web(abiertos[1]);
    ASSERT_TRUE(web.open(QIODevice::ReadOnly));
    // The page is read as Latin-1, so the bytes become text without being taken for UTF-8.
    const QString html = QString::fromLatin1(web.readAll());
    EXPECT_TRUE(abiertos[1].endsWith("/seleccion_ventas.htm"));
    EXPECT_TRUE(html.contains("2 - Uno &amp; &lt;Dos&gt;")) << html.toStdString();
    EXPECT_FALSE(html.contains("<Dos>"));
    for (const QString& f : abiertos) QFile::remove(f);
}

// The window's grid keeps each cell as an index into the run's texts; what it shows, sorts,
// writes and exports is what the engine's rows of texts give in a grid of text rows.
TEST_F(VentanasLineas, LaRejillaDeLineasExportaLoMismoQueLasFilasDeTexto) {
    bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion]) VALUES ('A2','Tuerca')");
    bd->Execute("INSERT INTO [Clientes] ([Codigo],[Razon Social]) VALUES (2,'Uno & <Dos>')");
    // Varies the data so that rows differ in most columns: documents 3 and 6 are corrective
    // invoices, customers alternate between 2 and 1, article A2 appears on even numbers, and the
    // discount runs through n % 4. The second line of each document repeats the same article,
    // quantity and price, which gives the sorts equal values to deal with.
    for (int n = 1; n <= 7; ++n) {
        const char* clase = n % 3 ? "Facturas de Venta" : "Facturas Rectificativas de Venta";
        cabecera(clase, 2400000 + n, QDate(2024, 3, n), n % 2 + 1);
        linea(clase, 2400000 + n, 1, n % 2 ? "A1" : "A2", "Tornillo", n, 1.25 * n, n % 4);
        linea(clase, 2400000 + n, 2, "A1", "Tornillo", 2, 3);
    }
    VentanaLineas& v = abre("frmSeleccionVentas", {{"tipo", "Ventas"}});
    v.findChild<QCheckBox*>("chk_Facturas_Rectificativas")->setChecked(true);
    // A second run starts a new list of texts.
    v.muestra_listado();
    v.muestra_listado();
    informes::RejillaInforme& g = *v.rejilla();

    informes::RejillaInforme texto;
    // Copies the headings, widths and alignments of the window's grid, so that any difference
    // found later comes from the cells.
    for (int c = 0; c < g.columnCount(); ++c) texto.agrega_columna(g.titulo(c), g.ancho(c), g.alineacion(c), false);
    // Runs the engine again with the window's own criteria, the type being set on a copy, and so
    // gets the rows without passing through the window.
    const informes::ResultadoLineas r =
        informes::ejecuta_listado_lineas(*bd, informes::perfil_articulos([&] {
                                             informes::CriteriosLineas c = v.criterios();
                                             c.tipo = "Ventas";
                                             return c;
                                         }()));
    const qint32 bgr = estado().ColorVentana;
    // The colour is packed with red in the lowest byte: 0xC0FFFF gives red 255, green 255 and blue
    // 192. The local name hides the fixture's window in this test.
    const QColor ventana(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    for (const informes::FilaLineas& f : r.filas) {
        // The count before adding is the index of the row about to be added, which the bold and
        // enlarged cells below refer to.
        const int k = texto.rowCount();
        texto.agrega_filas({f.textos}, Qt::white, ventana);
        for (int c : f.negrita) texto.pon_negrita(k, c);
        for (int c : f.grandes) texto.agranda(k, c, 2);
    }
    ASSERT_EQ(g.rowCount(), static_cast<int>(r.filas.size()));
    ASSERT_GT(g.rowCount(), 8);
    // Exports a grid and returns the bytes of the file. Both grids write under the same name, so
    // each file is read and removed before the next is written, and the name can't be a cause of
    // difference.
    auto exporta = [&](informes::RejillaInforme& rejilla, informes::FormatoSalida formato) {
        abiertos.clear();
        EXPECT_TRUE(informes::exporta_rejilla_informe(&rejilla, "comparada", formato));
        QFile f(informes::ruta_salida("comparada", formato));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray datos = f.readAll();
        f.close();
        f.remove();
        return datos;
    };
    // Compares the two grids by their exported bytes and then cell by cell in text, font and
    // background. An ASSERT that fails here leaves the lambda, not the test, so the later steps
    // still run.
    auto iguales = [&](const char* paso) {
        SCOPED_TRACE(paso);
        for (const auto formato : {informes::FormatoSalida::Texto, informes::FormatoSalida::Web}) {
            const QByteArray a = exporta(g, formato), b = exporta(texto, formato);
            EXPECT_FALSE(a.isEmpty());
            EXPECT_EQ(a, b);
        }
        for (int f = 0; f < g.rowCount(); ++f)
            for (int c = 0; c < g.columnCount(); ++c) {
                ASSERT_EQ(g.texto(f, c), texto.texto(f, c)) << f << "," << c;
                ASSERT_EQ(g.fuente(f, c), texto.fuente(f, c)) << f << "," << c;
                ASSERT_EQ(g.fondo(f, c), texto.fondo(f, c)) << f << "," << c;
            }
    };
    iguales("as listed");
    EXPECT_TRUE(exporta(g, informes::FormatoSalida::Texto).contains("Uno & <Dos>"));
    // The window's grid already has its two closing rows from the listing. The grid built by hand
    // must be told, or its sums and count would be sorted in among the lines.
    texto.fija_filas_cierre(2);
    // The sort's direction follows the program's memory of the last column sorted: both grids go
    // through the same clicks from the same memory.
    for (informes::RejillaInforme* rejilla : {&g, &texto}) {
        direccion_orden_rejilla(99);
        // Column 1 is sorted twice in a row, then two others, so a repeated sort and a change of
        // column are both covered, each starting from the order the last one left.
        for (int c : {1, 1, 8, 3}) rejilla->ordena(c);
    }
    iguales("sorted");
    // A cell written, then a cell beyond those the rows were given, then columns cut.
    for (informes::RejillaInforme* rejilla : {&g, &texto}) {
        rejilla->fija_texto(0, 4, "Otro");
        rejilla->fija_texto(1, 3, "Tornillo");
        rejilla->agrega_columna("Nueva", 500, 1, false);
        // The new column gets index 9, after the nine of the listing. Cutting to 6 columns
        // discards it along with columns 6 to 8, and growing to 8 brings back 6 and 7 empty, which
        // is why cell (2, 7) must read as blank.
        rejilla->fija_texto(2, rejilla->columnCount() - 1, "Al final");
        rejilla->setColumnCount(6);
        rejilla->setColumnCount(8);
    }
    EXPECT_EQ(g.texto(0, 4), "Otro");
    EXPECT_EQ(g.texto(2, 7), "");
    iguales("written");
}

TEST_F(VentanasLineas, DetalleDeLotesDeCompras) {
    lotes();
    VentanaLineas& v = abre("frmSeleccionLote", {{"tipo", "Compras"}});
    EXPECT_EQ(v.windowTitle(), "Detalle de Compras por Lote y Caducidad");
    EXPECT_EQ(v.findChild<QLabel*>("txtSeleccion(0)")->text(), "Prov.");
    auto caja = [&](int i) { return v.findChild<QCheckBox*>(QString("chkDocumentos(%1)").arg(i)); };
    EXPECT_EQ(caja(0)->text(), "Pedidos a Proveedores");
    // Starting state for purchases: orders unticked, the next two kinds of document ticked, and
    // the last two boxes hidden.
    EXPECT_FALSE(caja(0)->isChecked());
    EXPECT_TRUE(caja(1)->isChecked() && caja(2)->isChecked());
    EXPECT_FALSE(caja(3)->isVisibleTo(&v) || caja(4)->isVisibleTo(&v));
    v.muestra_listado();
    ASSERT_EQ(v.rejilla()->rowCount(), 5);
    EXPECT_EQ(fila(v, 2)[7], "150,00");
    EXPECT_EQ(fila(v, 2)[9], "180,00");

    auto* solo = v.findChild<QCheckBox*>("chkSubtotales");
    auto* sin = v.findChild<QCheckBox*>("chkNoMostrar");
    // The two boxes exclude each other: ticking one must untick the other, in both directions. The
    // listing is run after each change to see that it follows the boxes.
    sin->setChecked(true);
    solo->setChecked(true);
    EXPECT_FALSE(sin->isChecked());
    v.muestra_listado();
    EXPECT_EQ(fila(v, v.rejilla()->rowCount() - 1)[3], "Documentos listados: 0");
    sin->setChecked(true);
    EXPECT_FALSE(solo->isChecked());
    v.muestra_listado();
    // One row fewer than the full listing of 5 above.
    EXPECT_EQ(v.rejilla()->rowCount(), 4);
    v.pulsa("&Excel");
    ASSERT_EQ(abiertos.size(), 1);
    // The workbook has this same name when the window lists purchases.
    EXPECT_TRUE(abiertos[0].endsWith("/detalle_ventas.xlsx"));
    const QString texto = imprime_en_pdf(ruta("lote.pdf"), [&] { v.imprime_listado(); });
    EXPECT_TRUE(texto.contains("Detalle de Compras")) << texto.toStdString();
    QFile::remove(ruta("lote.pdf"));
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// Many sales invoice lines over a few hundred articles, for the report's long run.
class LineasLargas : public VentanasLineas {
protected:
    void SetUp() override {
        VentanasLineas::SetUp();
        // One transaction holds the tens of thousands of inserts, committed at the end; a commit
        // for each would make the setup far slower.
        Transaccion t(*bd);
        for (int a = 2; a <= 300; ++a)
            bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion]) VALUES (?,?)",
                        {QString("A%1").arg(a), QString("Artículo %1").arg(a)});
        for (int n = 1; n <= 3000; ++n) {
            cabecera("Facturas de Venta", 2400000 + n, QDate(2024, 3, 5), 1);
            // The article number stays between 1 and 300: for n = 1, l = 1 it is 1 + 8 % 300 = 9,
            // and for n = 42, l = 6 it is 1 + 300 % 300 = 1. The ranges of successive invoices
            // overlap, so every article gets lines and the report has exactly 300 subtotals.
            for (int l = 1; l <= 10; ++l)
                linea("Facturas de Venta", 2400000 + n, l, QString("A%1").arg(1 + (n * 7 + l) % 300), "Pieza", l, 2.5);
        }
        t.confirma();
    }
    // Gives the cancel button of the progress window, or null while that window isn't showing, so
    // it can be asked again and again until the run is under way.
    static QPushButton* cancelar_panel() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmProgreso" && w->isVisible()) return w->findChild<QPushButton*>("cmdCancelar");
        return nullptr;
    }
};

TEST_F(LineasLargas, ElInformeDeLineasVaFueraDeLaInterfazConSuBarra) {
    VentanaLineas& v = abre("frmSeleccionVentas", {{"tipo", "Ventas"}});
    v.show();
    // The bar and the box are passed as functions, so they are looked up when the helper asks for
    // them during the run and not before it starts.
    comprueba_ejecucion_viva([&] { v.muestra_listado(); },
                             [&] { return v.findChild<QProgressBar*>("pbListados"); },
                             [&] { return static_cast<QWidget*>(v.findChild<QCheckBox*>("chk_Facturas")); });
    // 30.000 lines, a subtotal for each of the 300 articles, the sums and the count.
    EXPECT_EQ(v.rejilla()->rowCount(), 30000 + 300 + 2);
    EXPECT_EQ(v.rejilla()->filas_cierre(), 2);
    EXPECT_EQ(fila(v, v.rejilla()->rowCount() - 1)[3], "Documentos listados: 30000");
    // Once the run ends the window must be usable again, with the bar hidden and the filters
    // enabled.
    EXPECT_FALSE(v.findChild<QProgressBar*>("pbListados")->isVisible());
    EXPECT_TRUE(v.findChild<QCheckBox*>("chk_Facturas")->isEnabled());
}

TEST_F(LineasLargas, CancelarYEscapeParanElInformeDeLineasEnSeguida) {
    VentanaLineas& v = abre("frmSeleccionVentas", {{"tipo", "Ventas"}});
    v.show();
    // Presses cancel once the bar has advanced, so the stop lands in the middle of a run. A
    // stopped report leaves no partial rows and shows no message.
    EXPECT_GE(cancela_al_avanzar([&] { v.muestra_listado(); }, cancelar_panel,
                                 [&] { return v.findChild<QProgressBar*>("pbListados"); }),
              1);
    EXPECT_EQ(v.rejilla()->rowCount(), 0);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    {
        // The block ends the life of this object before the last run, which has to go through to
        // the end without another Escape.
        EscapeEnEjecucion escape(&v, 1);
        v.muestra_listado();
        EXPECT_EQ(escape.ejecuciones(), 1);
    }
    EXPECT_EQ(v.rejilla()->rowCount(), 0);
    // Left alone, it lists them all after a stop.
    v.muestra_listado();
    EXPECT_EQ(v.rejilla()->rowCount(), 30000 + 300 + 2);
}

}  // namespace
}  // namespace tarnex::pruebas
