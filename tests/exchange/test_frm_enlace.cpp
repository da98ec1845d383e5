// The accounting link windows offscreen: settings shared by both windows, fields, look-ups, the
// search, the folder picker, and "&Procesar" as the user meets it.

#include "PruebaEnlace.h"
#include "RespuestaInterfaz.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "exchange/dbase_link/frmEnlaceContaplus.h"
#include "exchange/spreadsheet_link/VentanaEnlaceHojas.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// Fixture for the link windows. Its helpers drive a real window by moving the focus, because much
// of what the tests check (limits, names, totals) only shows once a field has been left, and the
// database helpers read back what a run did.
class VentanaEnlace : public PruebaEnlace {
protected:
    // Shows the window and waits up to 60 seconds for it to become active, since focus changes and
    // typed keys need an active window. The caller owns the result, so the window is destroyed
    // when that pointer goes out of scope. The check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value.
    template <class V = frmEnlaceContaplus>
    std::unique_ptr<V> abre() {
        auto v = std::make_unique<V>();
        v->show();
        QApplication::setActiveWindow(v.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get(), 60000));
        return v;
    }
    // The focus into a field and out of it again, as the user moves on.
    static void entra(frmEnlaceContaplus& v, int i) {
        v.campo(i)->setFocus();
        QApplication::processEvents();
    }
    // Goes into the field first so that there is a focus to lose, then hands it to the document
    // type list. Events are processed at both steps, so the effects of leaving are in place on
    // return.
    static void sale(frmEnlaceContaplus& v, int i) {
        entra(v, i);
        v.tipos()->setFocus();
        QApplication::processEvents();
    }
    // Types key by key over the selected old text, so the field's own filters and length limits
    // apply to each character. The focus stays in the field; a test that needs the effects of
    // leaving it calls `sale` afterwards.
    static void escribe(frmEnlaceContaplus& v, int i, const QString& texto) {
        entra(v, i);
        v.campo(i)->selectAll();
        QTest::keyClicks(v.campo(i), texto);
    }
    // Sales invoices 1 to `n` of client 1, one line each: three journal rows apiece.
    void facturas(int n) {
        fila("Clientes", {{"Codigo", 1}, {"Razon Social", QStringLiteral("Uno")}});
        BaseDatos& bd = base_datos_empresa();
        // One transaction holds all the inserts, and they are kept only by `confirma` at the end.
        // Invoice `i` has a single unit at price 10 + i, so invoice 1 costs 11 before tax.
        Transaccion t(bd);
        for (int i = 1; i <= n; ++i) {
            bd.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda) VALUES (?, ?, 1, 2)",
                       {i, QDate(2024, 3, 15)});
            bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Cantidad, Precio, IVA, RE) "
                       "VALUES (?, 1, 'A1', 1, ?, 21, 0)",
                       {i, 10 + i});
        }
        t.confirma();
    }
    // Counts the marked invoices straight from the table. It is 0 after a run that was stopped and
    // the number of exported invoices after a finished one.
    static int marcadas() {
        return base_datos_empresa()
            .valor_consulta("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Facturado <> 0")
            .toInt();
    }
    // Hidden files are listed too, so any file left behind by a run shows up, and sorting by name
    // lets the result be compared with a fixed list.
    QStringList en_carpeta_enlace() const {
        return QDir(carpeta_enlace()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(VentanaEnlace, FreshWindowLoadsDefaultsAndFiltersItsFields) {
    auto v = abre();
    EXPECT_EQ(v->windowTitle(), "Enlace con Contaplus");
    EXPECT_EQ(v->campo(1)->text(), "430");
    EXPECT_EQ(v->campo(9)->text(), "5700001");
    EXPECT_EQ(v->campo(0)->text(), QDir::toNativeSeparators(ruta("Enlace")));
    EXPECT_EQ(v->tipos()->currentText(), "Facturas de Venta");
    EXPECT_FALSE(v->campo(12)->isVisible());

    // These fields take digits only: of the keys a, 1, b, 2 the letters are dropped and "12"
    // remains. The folder field below accepts any text.
    for (int i : {1, 6, 10, 11}) {
        escribe(*v, i, "a1b2");
        EXPECT_EQ(v->campo(i)->text(), "12") << i;
    }
    escribe(*v, 0, "C:\\x");
    EXPECT_EQ(v->campo(0)->text(), "C:\\x");

    // The sub-account level limits the three fixed sub-accounts; 0 lifts the limit.
    escribe(*v, 6, "5");
    // The new level has to be in force before field 7 is typed into, hence the move out of field
    // 6. With level 5, the nine typed digits stop at "12345".
    sale(*v, 6);
    escribe(*v, 7, "123456789");
    EXPECT_EQ(v->campo(7)->text(), "12345");
    EXPECT_EQ(v->campo(8)->text(), "6000001");   // longer already: it stays
    escribe(*v, 6, "0");
    sale(*v, 6);
    escribe(*v, 7, "12345678901234");
    EXPECT_EQ(v->campo(7)->text(), "12345678901234");
}

TEST_F(VentanaEnlace, ReceiptsShowThePaymentMethodRowAndTheSearchHint) {
    auto v = abre();
    v->tipos()->setCurrentText("Recibos de Clientes");
    EXPECT_TRUE(v->campo(12)->isVisible());
    entra(*v, 10);
    // The hint comes from a timer once the field has the focus.
    EXPECT_TRUE(espera_a_que([&] { return !v->texto_panel().isEmpty(); }));
    EXPECT_EQ(v->texto_panel(), "  F4 Buscar Recibos de Clientes");
    // Leaving the field clears the hint at once, so unlike its arrival this needs no wait.
    sale(*v, 10);
    EXPECT_EQ(v->texto_panel(), "");

    // F4 outside the range fields opens nothing; Ctrl+S closes.
    for (int i : {12, 1}) {
        entra(*v, i);
        QTest::keyClick(v->campo(i), Qt::Key_F4);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // The answer is set before the field is left, because leaving it with an unknown code asks
    // whether to create it. With No the code is not created and the label says that it does not
    // exist.
    msg.responde(Respuesta::No);
    escribe(*v, 12, "9");
    sale(*v, 12);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El código 9 no existe.\n¿Desea darlo de alta?"});
    EXPECT_EQ(v->etiqueta_nombre(12)->text(), " ¡¡ NO EXISTE !! ");
    QTest::keyClick(v->campo(1), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(v->isVisible());
}

TEST_F(VentanaEnlace, RangeFieldsDescribeTheirDocumentAndF4SearchesIt) {
    fila("Clientes", {{"Codigo", 12}, {"Razon Social", QStringLiteral("García SL")}});
    // The total expected below comes from these lines: 2 x 50 less 10 % is 90, plus 21 % makes
    // 108.90; 1 x 20 plus 10 % makes 22.00; together 130.90.
    factura("Facturas de Venta", 2400015, {{"Cliente", 12}}, {{2, 50, 10, 21, 0}, {1, 20, 0, 10, 0}});
    // Supplier 15 is not created on purpose: the description must still show the due date and
    // amount, with the missing-name text where the name would go.
    fila("Pagos a Proveedores", {{"Numero", 4}, {"Proveedor", 15}, {"Vencimiento", QDate(2024, 4, 30)}, {"Importe", 1234.5}});
    auto v = abre();
    escribe(*v, 10, "2400015");
    sale(*v, 10);
    EXPECT_EQ(v->etiqueta_nombre(10)->text(), "Fecha: 15-03-2024 Total: 130,90 Cliente: 12 - García SL");

    v->tipos()->setCurrentText("Pagos a Proveedores");
    entra(*v, 11);
    // Queued before F4 is pressed, because the search is modal and the key press does not return
    // until it closes. The lambda therefore runs inside the search's own event loop, fills the
    // grid, picks the first row and accepts it.
    QTimer::singleShot(0, [] {
        QWidget* b = QApplication::activeModalWidget();
        ASSERT_NE(b, nullptr);
        ejecuta_comando(b, "Actualizar");
        auto* rejilla = b->findChild<QTableView*>("lvRegistros");
        ASSERT_GT(rejilla->model()->rowCount(), 0);
        rejilla->setCurrentIndex(rejilla->model()->index(0, 0));
        ejecuta_comando(b, "Seleccionar");
    });
    QTest::keyClick(v->campo(11), Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(v->campo(11)->text(), "4");
    EXPECT_EQ(v->etiqueta_nombre(11)->text(), "Vcto: 30-04-2024 Importe: 1.234,50 Proveedor: 15 -  ¡¡ NO EXISTE !! ");
}

TEST_F(VentanaEnlace, FolderButtonOpensThePickerAtTheLinkFolder) {
    QString titulo, inicial;
    // Takes the place of the folder picker: it notes the starting folder and title it is given and
    // answers at once. The answer must end up in field 0 with native separators.
    auto d = dialogo_carpeta([&](const QString& c, QWidget*, const QString& t) {
        inicial = c;
        titulo = t;
        return QStringLiteral("/tmp/otra");
    });
    auto v = abre();
    v->findChild<QPushButton*>("btnAbrir0")->click();
    EXPECT_EQ(titulo, "Seleccione una carpeta:");
    EXPECT_EQ(inicial, QDir::toNativeSeparators(ruta("Enlace")));
    EXPECT_EQ(v->campo(0)->text(), QDir::toNativeSeparators("/tmp/otra"));
}

TEST_F(VentanaEnlace, ProcessChecksItsFieldsAsksAndReportsTheCount) {
    fila("Proveedores", {{"Codigo", 15}, {"Razon Social", QStringLiteral("Norte")}});
    for (int n : {1, 2, 3})
        fila("Pagos a Proveedores", {{"Numero", n}, {"Proveedor", 15}, {"Vencimiento", QDate(2024, 4, 30)}, {"Importe", 50}});
    auto v = abre();
    v->tipos()->setCurrentText("Pagos a Proveedores");
    // An emptied account field does not stop the run, unlike the range and the folder: the
    // messages below ask only for those two, and the last run goes through with field 3 still
    // empty.
    v->campo(3)->clear();

    v->btnProcesar_Click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Desde Número:. Campo a rellenar obligatorio."});
    EXPECT_EQ(msg.ultimo().titulo, "Enlace con Contaplus");
    // A refused run stores no settings, so reading this one still gives the fallback "sin".
    EXPECT_EQ(GetSetting("ContaPlus", "IVA Repercutido", "sin"), "sin");

    v->campo(10)->setText("1");
    v->campo(11)->setText("3");
    const QString carpeta = v->campo(0)->text();
    v->campo(0)->clear();
    msg.limpia();
    v->btnProcesar_Click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Carpeta de Enlace. Campo a rellenar obligatorio."});

    v->campo(0)->setText(carpeta);
    msg.limpia();
    msg.responde(Respuesta::No);
    v->btnProcesar_Click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"¿Confirma el inicio del proceso?"});
    // Answering No ends the run before anything is written to the link folder.
    EXPECT_FALSE(QFile::exists(carpeta_enlace() + "/XDIARIO.DBF"));

    msg.limpia();
    msg.responde(Respuesta::Si);
    v->btnProcesar_Click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"¿Confirma el inicio del proceso?",
                                                   "Proceso teminado con éxito.\n3  Pagos a Proveedores traspasados."}));
    // Two journal rows for each payment, so 3 payments give 6.
    EXPECT_EQ(diario().filas.size(), 6);
    // The confirmed run stored the emptied field; the next opening shows its default again.
    EXPECT_EQ(GetSetting("ContaPlus", "IVA Repercutido", "sin"), "");
    // This change is never processed, and closing the window does not store it, which is why the
    // next window shows 430 again.
    v->campo(1)->setText("431");
    v->close();
    auto otra = abre();
    EXPECT_EQ(otra->campo(3)->text(), "477");
    EXPECT_EQ(otra->campo(1)->text(), "430");
}

TEST_F(VentanaEnlace, ALongRunKeepsTheWindowAliveAndEscapeMarksNothing) {
    facturas(1500);
    auto v = abre();
    v->campo(10)->setText("1");
    v->campo(11)->setText("1500");
    auto* procesar = v->findChild<QPushButton*>("btnProcesar");
    bool procesar_activo = false;
    // Counts the timer ticks that fell during the run. Without at least one, the check that the
    // button stayed disabled would pass without having looked at it.
    int vistas = 0;
    QTimer mira;
    // The timer lives in the interface thread, so it can only tick during the run if that thread
    // keeps handling events. `procesar_activo` stays true once the button has been seen enabled,
    // even for a single tick.
    QObject::connect(&mira, &QTimer::timeout, [&] {
        if (!ejecucion_en_curso()) return;
        ++vistas;
        procesar_activo = procesar_activo || procesar->isEnabled();
    });
    mira.start(1);
    msg.responde(Respuesta::Si);
    const auto r = mide_respuesta([&] { v->btnProcesar_Click(); });
    mira.stop();
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(r));
    EXPECT_GT(vistas, 0);
    EXPECT_FALSE(procesar_activo);
    EXPECT_TRUE(procesar->isEnabled());
    EXPECT_EQ(msg.textos_mostrados().last(), "Proceso teminado con éxito.\n1500  Facturas de Venta traspasados.");
    EXPECT_EQ(marcadas(), 1500);
    EXPECT_EQ(diario().filas.size(), 4500);

    // Escape: the run says so, nothing is marked and the link folder keeps its files.
    base_datos_empresa().Execute("UPDATE [Cabecera Facturas de Venta] SET Facturado = 0");
    // Fingerprints of the files left by the finished run above. They must be taken before the
    // second run, as they are what the cancelled one is compared with.
    const QByteArray antes_diario = huella(carpeta_enlace() + "/XDIARIO.DBF");
    const QByteArray antes_subcuentas = huella(carpeta_enlace() + "/XSUBCTA.DBF");
    msg.limpia();
    msg.responde(Respuesta::Si);
    {
        EscapeEnEjecucion escape(v.get(), 1);
        v->btnProcesar_Click();
        EXPECT_EQ(escape.ejecuciones(), 1);
    }
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"¿Confirma el inicio del proceso?",
                                                   "Proceso cancelado. No se ha traspasado ningún documento."}));
    EXPECT_EQ(marcadas(), 0);
    EXPECT_EQ(huella(carpeta_enlace() + "/XDIARIO.DBF"), antes_diario);
    EXPECT_EQ(huella(carpeta_enlace() + "/XSUBCTA.DBF"), antes_subcuentas);
    EXPECT_EQ(en_carpeta_enlace(), QStringList({"XDIARIO.DBF", "XSUBCTA.DBF"}));
    EXPECT_TRUE(procesar->isEnabled());
}

TEST_F(VentanaEnlace, AStopWhileMarkingRollsTheMarksBackAndLeavesTheOldFiles) {
    facturas(1500);
    // A first export of invoice 1 leaves a small pair of files in the link folder, and its mark is
    // then cleared, so any mark found at the end would come from the stopped run.
    ASSERT_EQ(exporta(peticion(Ventas, 1, 1)), 1);
    base_datos_empresa().Execute("UPDATE [Cabecera Facturas de Venta] SET Facturado = 0");
    const QByteArray antes_diario = huella(carpeta_enlace() + "/XDIARIO.DBF");
    const QByteArray antes_subcuentas = huella(carpeta_enlace() + "/XSUBCTA.DBF");
    // The stop asked once the marks have begun (each document is one step read and one marked).
    Avance a;
    // Lets the thread finish if the export ends before reaching the awaited step; otherwise `join`
    // would wait forever.
    std::atomic<bool> fin{false};
    std::thread usuario([&] {
        while (!fin && a.hecho() <= 1500 + 10) std::this_thread::yield();
        a.cancela();
    });
    // An EXPECT, so the test goes on after a failure: returning here with the thread still
    // joinable would end the whole program.
    EXPECT_THROW(exporta_enlace(peticion(Ventas, 1, 1500), variante_contaplus(), {}, &a), ProcesoCancelado);
    fin = true;
    usuario.join();
    // These two bounds show that the stop landed among the marks, neither before the first nor
    // after the last. Only then does the zero count below prove a rollback.
    EXPECT_GT(a.hecho(), 1500);
    EXPECT_LT(a.hecho(), 3000);
    EXPECT_EQ(marcadas(), 0);
    EXPECT_EQ(huella(carpeta_enlace() + "/XDIARIO.DBF"), antes_diario);
    EXPECT_EQ(huella(carpeta_enlace() + "/XSUBCTA.DBF"), antes_subcuentas);
    EXPECT_EQ(en_carpeta_enlace(), QStringList({"XDIARIO.DBF", "XSUBCTA.DBF"}));
}

TEST_F(VentanaEnlace, SecondWindowSharesTheSettingsWithoutMethodRowOrHint) {
    // The low byte of these colours is red: 0x112233 is red 0x33, green 0x22, blue 0x11, as the
    // palette checks below expect.
    estado().ColorVentana = 0x112233;
    estado().ColorDatos = 0x445566;
    auto v = abre<frmEnlaceContabilidad>();
    EXPECT_EQ(v->windowTitle(), "Enlace Contable");
    EXPECT_EQ(v->objectName(), "frmEnlaceContabilidad");
    EXPECT_EQ(v->findChild<QPushButton*>("btnAbrir0")->text(), "Examinar ...");
    v->tipos()->setCurrentText("Recibos de Clientes");
    EXPECT_FALSE(v->campo(12)->isVisible());
    entra(*v, 10);
    // No hint is on its way: the timer that would bring it is not running.
    EXPECT_FALSE(v->findChild<QTimer*>("timerBuscar")->isActive());
    EXPECT_EQ(v->texto_panel(), "");
    EXPECT_EQ(v->palette().color(QPalette::Window), QColor(0x33, 0x22, 0x11));
    EXPECT_EQ(v->campo(4)->palette().color(QPalette::Base), QColor(0x66, 0x55, 0x44));
    EXPECT_EQ(v->tipos()->palette().color(QPalette::Base), QColor(0x66, 0x55, 0x44));

    v->campo(2)->setText("401");
    // Setting the text alone shares nothing; this call stores the accounts, and a window opened
    // later reads them. The test goes through it in both directions, from the second window to the
    // first and back.
    v->guarda_cuentas();
    auto primera = abre();
    EXPECT_EQ(primera->campo(2)->text(), "401");
    primera->campo(5)->setText("476");
    primera->guarda_cuentas();
    EXPECT_EQ(abre<frmEnlaceContabilidad>()->campo(5)->text(), "476");
}

TEST_F(VentanaEnlace, MainWindowCommandsFindBothWindowsByName) {
    for (const char* n : {"frmEnlaceContaplus", "frmEnlaceContabilidad"}) {
        std::unique_ptr<QWidget> w(crea_ventana(QString::fromLatin1(n)));
        EXPECT_EQ(w->objectName(), n);
    }
}

// A load that cannot open the company's file: the first link's two windows show the standard error
// and close when first shown; ContaSol passes over the failing step; A3 leaves the error to the
// command that opened it.
TEST_F(VentanaEnlace, ALoadThatCannotOpenTheCompanyFailsAsEachWindowSays) {
    auto bd = estado().BaseDatosEmpresa;
    const QString fichero = estado().FicheroEmpresa;
    // With no open database and a file name that does not exist, the next access to the company
    // has to open it and fails.
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa = QStringLiteral("98.MDB");   // not on disk
    // Puts the database and file name back from its destructor, so they are restored even when an
    // ASSERT leaves the test early. It is declared before the windows, which are therefore
    // destroyed first.
    struct Vuelve {
        std::shared_ptr<BaseDatos> bd;
        QString fichero;
        ~Vuelve() {
            estado().BaseDatosEmpresa = bd;
            estado().FicheroEmpresa = fichero;
        }
    } vuelve{bd, fichero};

    for (const char* n : {"frmEnlaceContaplus", "frmEnlaceContabilidad"}) {
        SCOPED_TRACE(n);
        msg.limpia();
        // A QPointer turns null if the window deletes itself on closing. The visibility check and
        // the final `delete` both rely on that, as deleting null does nothing.
        QPointer<QWidget> w = crea_ventana(QString::fromLatin1(n));
        ASSERT_TRUE(w);
        // The error is shown while the window is being created, before `show`. Showing it then
        // closes it without a second message.
        ASSERT_EQ(msg.textos_mostrados().size(), 1);
        EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº ")) << msg.ultimo().texto.toStdString();
        w->show();
        QApplication::processEvents();
        EXPECT_FALSE(w && w->isVisible());
        EXPECT_EQ(msg.textos_mostrados().size(), 1);
        delete w.data();
    }

    msg.limpia();
    std::unique_ptr<QWidget> contasol(crea_ventana(QStringLiteral("frm_Contasol")));
    EXPECT_TRUE(msg.registro().empty());
    // The window is still usable after the failed step: its account field holds the default.
    EXPECT_EQ(static_cast<VentanaEnlaceHojas*>(contasol.get())->campo(2)->text(), "400");

    // The exception leaves `crea_ventana` itself, so no window is returned; the `delete` only
    // matters if one is, in which case the check fails without leaking it.
    EXPECT_THROW(delete crea_ventana(QStringLiteral("frm_a3")), ErrorTarnex);
    EXPECT_TRUE(msg.registro().empty());
    // The failed attempts must not have created the company file either.
    EXPECT_FALSE(QFile::exists(ruta("98.MDB")));
}

}  // namespace
