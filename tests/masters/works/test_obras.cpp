/*
 * Drives the works window through its keys, boxes and lists against a test company database, then
 * checks the messages shown, the rows stored and the lines logged. The Obras fixture builds on the
 * suppliers' fixture and owns the one window under test, which a test opens empty-handed through
 * abre_obras or moves to a given work through en. Answers to message boxes are queued in msg
 * before the action that asks, since the action runs to its end with nobody at the screen.
 * FigurasObras adds a work 7 and a writer of documents for the tests on totals, printing and
 * annotations.
 */
#include "../suppliers/PruebaProveedores.h"
#include "VistasPrueba.h"

#include "AjustesPrueba.h"
#include "BaseDatosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "masters/RegistroMaestros.h"
#include "masters/clients/frmClientes.h"
#include "masters/suppliers/frmProveedores.h"
#include "masters/common/RejillaAnotaciones.h"
#include "masters/works/frmObras.h"
#include "ui/dialogs/Anotaciones.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QToolButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QItemSelectionModel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

// A stand-in search dialog that confirms the code it is told and keeps what it was asked.
class BuscarFalso : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Tabla MEMBER Tabla)
    Q_PROPERTY(QString Campo1 MEMBER Campo1)
    Q_PROPERTY(QString Campo2 MEMBER Campo2)
    Q_PROPERTY(QString CampoBusqueda MEMBER CampoBusqueda)
    Q_PROPERTY(bool Actualiza MEMBER Actualiza)
    Q_PROPERTY(bool SeleccionMultiple MEMBER SeleccionMultiple)
    Q_PROPERTY(bool SoloCompuestos MEMBER SoloCompuestos)
    Q_PROPERTY(bool Eleccion MEMBER Eleccion)
    Q_PROPERTY(QString Resultado1 MEMBER Resultado1)
    Q_PROPERTY(QString Resultado2 MEMBER Resultado2)
public:
    // Static because the window gets its dialog from the registered factory and the test holds no
    // pointer to it. The values outlast a test, so whoever uses the dialog sets or clears them
    // first.
    static inline QString elegido, nombre_elegido;
    static inline QStringList pedidas;
    QString Tabla, Campo1, Campo2, CampoBusqueda, Resultado1, Resultado2;
    bool Actualiza = true, SeleccionMultiple = false, SoloCompuestos = false, Eleccion = false;

protected:
    // The request is noted on showing, when the caller has already filled the properties. The
    // answer waits for a zero timer: an accept() inside the show would come before a modal exec()
    // has its event loop running, and nothing would be left to end that loop.
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        // One entry for each showing, joined with bars, as in "Clientes|Codigo|Razon Social".
        pedidas << Tabla + "|" + Campo1 + "|" + Campo2;
        QTimer::singleShot(0, this, [this] {
            Eleccion = true;
            Resultado1 = elegido;
            Resultado2 = nombre_elegido;
            accept();
        });
    }
};

// Holds the works window and the helpers that act on it as a user would. The helpers that type,
// press keys or activate need the window open already; en opens it when there is none.
class Obras : public PruebaProveedores {
protected:
    void SetUp() override {
        PruebaProveedores::SetUp();
        registra_ventana_clientes();
        registra_ventana_obras();
        instala_motor_prueba();
    }
    void TearDown() override {
        // The window goes first, while the database and the message recorder of the base fixture
        // are still there for it.
        obras.reset();
        PruebaProveedores::TearDown();
    }
    // Writes the row straight to the table, past the checks of the window. Left at 0, the client
    // matches no row of Clientes and the window shows the work's client as not existing.
    void inserta_obra(qint32 codigo, const QString& nombre, qint32 cliente = 0) {
        base_datos_empresa().Execute("INSERT INTO Obras (Codigo, Nombre, Cliente) VALUES (?, ?, ?)",
                                     {codigo, nombre, cliente});
    }
    // Opens a fresh window and drops the one before, so references taken from an earlier call no
    // longer hold. Opening must be silent: any message is a failure here, and the record is
    // emptied so that a test counts from zero. A test that expects a message on opening has to
    // build the window itself.
    frmObras& abre_obras() {
        obras = std::make_unique<frmObras>();
        obras->show();
        obras->activateWindow();
        QApplication::processEvents();
        // A second pass handles what the first one queued while it ran.
        QApplication::processEvents();
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
        msg.limpia();
        return *obras;
    }
    // Goes to a work by its code, reusing the open window. The lookup does not go through the
    // list, so it reaches work 0 too. A missing code is reported by EXPECT and the test goes on,
    // because ASSERT cannot be used in a function that returns a value.
    frmObras& en(qint32 codigo) {
        frmObras& v = obras ? *obras : abre_obras();
        EXPECT_TRUE(v.registro().busca(codigo));
        v.muestra_registro();
        return v;
    }
    void pulsa_en(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // The key goes to the child that holds the window's focus, so a test chooses where it
        // lands with setFocus(). With no such child the window itself gets it.
        QWidget* destino = obras->focusWidget();
        if (!destino) destino = obras.get();
        QTest::keyClick(destino, static_cast<Qt::Key>(tecla), m);
        QApplication::processEvents();
    }
    // The box typed into and left as the user does.
    void escribe(int indice, const QString& texto) {
        // Key clicks pass through the box's own filtering, which setText() would skip. The handler
        // for leaving the box is then called directly, so the focus need not move to another box.
        QLineEdit* c = obras->campo(indice);
        c->setFocus();
        QApplication::processEvents();
        c->clear();
        QTest::keyClicks(c, texto);
        obras->sale_campo(indice);
        QApplication::processEvents();
    }
    void activa() {
        // sendEvent() delivers the change at once, without depending on the window system to
        // activate the window.
        QEvent activacion(QEvent::ActivationChange);
        QApplication::sendEvent(obras.get(), &activacion);
        QApplication::processEvents();
    }

    // Owned here; the references the tests call v point into it and end with reset().
    std::unique_ptr<frmObras> obras;
};

TEST_F(Obras, ANewUserCreatesAWorkAndItsClientOnTheSpot) {
    // The clock is fixed because the new work takes its start date from it: 15-03-2024 in box 12,
    // stored as 2024-03-15.
    reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    frmObras& v = abre_obras();
    EXPECT_EQ(v.windowTitle(), "Obras");
    pulsa_en(Qt::Key_F2);
    EXPECT_TRUE(v.creando());
    EXPECT_EQ(v.campo(0)->text(), "1");
    EXPECT_EQ(v.campo(12)->text(), "15-03-2024");
    v.campo(1)->setText("Reforma nave");

    // Letters do not reach the client box; a missing client may be left missing.
    msg.responde(Respuesta::No);
    // The letter is dropped on the way in: "9a99" leaves 999.
    escribe(2, "9a99");
    EXPECT_EQ(v.campo(2)->text(), "999");
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.ultimo().texto, "El código 999 no existe.\n¿Desea darlo de alta?");
    EXPECT_EQ(msg.ultimo().titulo, "Clientes");
    EXPECT_EQ(v.nombre(2)->text(), " ¡¡ NO EXISTE !! ");

    // ... or created: the clients window opens on a new client 999 and closes with its save.
    msg.limpia();
    // Yes this time: leaving the box again with the same 999 repeats the question.
    msg.responde(Respuesta::Si);
    bool abierta = false;
    // The clients window comes up modally: answered once it shows.
    std::function<void()> guarda_cliente = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* c = qobject_cast<frmClientes*>(w);
            // Acted on once it has started the new client it was asked for.
            if (!c || !c->isVisible() || abierta || !c->creando() || c->campo(0)->text() != "999") continue;
            // Marks the client as dealt with, which stops the polling and tells the test that the
            // window did come up.
            abierta = true;
            c->campo(1)->setText("Construcciones López");
            c->campo(13)->setText("B12345674");
            c->guardar();
            return;
        }
        // Not ready yet, so it looks again in 20 ms.
        if (!abierta) QTimer::singleShot(20, guarda_cliente);
    };
    // Queued before the call that opens the modal window; after it, nothing would be there to fill
    // in and save the client, and the test would hang.
    QTimer::singleShot(0, guarda_cliente);
    v.sale_campo(2);
    EXPECT_TRUE(abierta);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Clientes WHERE Codigo = 999"), 1);
    // Coming back to the works window puts the focus on the client box again, and leaving it now
    // finds the name of client 999.
    activa();
    EXPECT_EQ(v.focusWidget(), v.campo(2));
    v.sale_campo(2);
    EXPECT_EQ(v.nombre(2)->text(), "Construcciones López");

    msg.limpia();
    pulsa_en(Qt::Key_F9);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_FALSE(v.creando());
    // The company's own work 0 is not listed.
    ASSERT_EQ(v.lista()->model()->rowCount(), 1);
    // The list pads codes with zeros to nine digits, while box 0 shows a plain "1".
    EXPECT_EQ(v.lista()->model()->index(0, 0).data().toString(), "000000001");
    ASSERT_FALSE(log().isEmpty());
    EXPECT_TRUE(log().last().endsWith("CREACION obra  cod. 1")) << log().last().toStdString();
    // The boxes left alone are stored as empty text: the comparison with '' would not match a
    // NULL.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Obras WHERE Nombre = 'Reforma nave' AND Cliente = 999 AND "
                     "[Fecha Inicio] = '2024-03-15' AND [Razon Social] = ''"),
              1);
}

// The company's work 0 (an empty work field) is no work of the user's: the window neither opens
// on it, where it read as a work of a client that does not exist, nor moves onto it.
TEST_F(Obras, TheWindowOpensAndMovesOnTheUsersWorksOnly) {
    {
        frmObras& v = abre_obras();
        EXPECT_FALSE(v.registro().hay_registros());
        EXPECT_NE(v.campo(1)->text(), "[Sin Seleccionar]");
        EXPECT_NE(v.nombre(2)->text().trimmed(), "¡¡ NO EXISTE !!");
        obras.reset();
    }
    inserta_cliente(4, "Construcciones López");
    inserta_obra(3, "Tejado", 4);
    inserta_obra(7, "Reforma nave", 4);
    frmObras& v = abre_obras();
    // With works 3 and 7 stored, it opens on the higher code.
    EXPECT_EQ(v.campo(0)->text(), "7");
    struct Paso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        const char* codigo;
    };
    // From 7, Ctrl+Shift+Left goes to 3, Page Up stays on 3 instead of falling to 0, Page Down
    // returns to 7, and two Page Ups give 3 and 3 again. The client's name is checked at each
    // stop, since it has to be read anew with the record.
    for (const Paso& p : {Paso{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, "3"},
                          Paso{Qt::Key_PageUp, Qt::NoModifier, "3"}, Paso{Qt::Key_PageDown, Qt::NoModifier, "7"},
                          Paso{Qt::Key_PageUp, Qt::NoModifier, "3"}, Paso{Qt::Key_PageUp, Qt::NoModifier, "3"}}) {
        pulsa_en(p.tecla, p.mods);
        EXPECT_EQ(v.campo(0)->text(), p.codigo);
        EXPECT_EQ(v.nombre(2)->text(), "Construcciones López");
    }
    // Asked for by its code, work 0 is still there, and still cannot go.
    en(0);
    EXPECT_EQ(v.campo(0)->text(), "0");
}

TEST_F(Obras, TheClientSearchOpensOnClientsAndNeedsItsRight) {
    inserta_cliente(4, "Construcciones López");
    inserta_obra(7, "Reforma nave");
    registra_ventana("frmBuscar", [] { return new BuscarFalso; });
    BuscarFalso::pedidas.clear();
    BuscarFalso::elegido = "4";
    BuscarFalso::nombre_elegido = "Construcciones López";
    // Work 7 was inserted with client 0, hence the warning in place of a name.
    frmObras& v = en(7);
    EXPECT_EQ(v.nombre(2)->text(), " ¡¡ NO EXISTE !! ");
    // F4 elsewhere searches nothing.
    v.campo(5)->setFocus();
    pulsa_en(Qt::Key_F4);
    EXPECT_TRUE(BuscarFalso::pedidas.isEmpty());
    v.campo(2)->setFocus();
    pulsa_en(Qt::Key_F4);
    EXPECT_EQ(BuscarFalso::pedidas, QStringList({"Clientes|Codigo|Razon Social"}));

    // The rights now in force do not cover the client search, so the button must refuse before any
    // dialog is created.
    derechos({"C52", "C53", "C54"});
    BuscarFalso::pedidas.clear();
    auto* boton = v.findChild<QAbstractButton*>("btnBuscar(2)");
    ASSERT_NE(boton, nullptr);
    // Both mouse buttons lead somewhere from this button, and the right has to be checked on each
    // path.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        msg.limpia();
        QTest::mouseClick(boton, b);
        EXPECT_EQ(msg.textos_mostrados(), QStringList({"El usuario actual PEPE no tiene acceso a esta opción."}));
    }
    EXPECT_TRUE(BuscarFalso::pedidas.isEmpty());
}

TEST_F(Obras, DeleteDuplicateAndRequestsSpeakOfTheWork) {
    // Code 0 comes with the company.
    for (int c : {2, 3, 4, 5, 7}) inserta_obra(c, c == 7 ? "Reforma nave" : "O");
    BaseDatos& bd = base_datos_empresa();
    // Each of works 2 to 5 is referred to from a different table: a sales invoice header, a
    // purchase invoice line, an expense and a client's receipt. A deletion check that missed one
    // of them would let that work go. Work 7 stays free of references.
    bd.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Obra) VALUES (1, 2)");
    bd.Execute("INSERT INTO [Lineas Facturas de Compra] (Numero, Linea, Obra) VALUES (1, 1, 3)");
    bd.Execute("INSERT INTO Gastos ([Numero Gasto], Obra) VALUES (1, 4)");
    bd.Execute("INSERT INTO [Recibos de Clientes] (Numero, Obra) VALUES (1, 5)");
    escribe_anotaciones(bd, "Obras", "7", {{"01-01-2024", "Visitar"}});
    // Same code 7 under another Fichero, to show that annotations are told apart by both columns.
    escribe_anotaciones(bd, "Empleados", "7", {{"01-01-2024", "Vacaciones"}});
    frmObras& v = abre_obras();
    // Code 0 stands for "no work" and stays out of the list.
    EXPECT_EQ(v.lista()->model()->rowCount(), 5);
    EXPECT_EQ(v.lista()->model()->index(0, 0).data().toString(), "000000002");
    const QString con_referencias = "Imposible eliminar la obra con documentos o movimientos.";
    struct Caso {
        qint32 codigo;
        QString mensaje;
    } casos[] = {{0, "Imposible eliminar la obra con este código."},
                 {2, con_referencias}, {3, con_referencias}, {4, con_referencias}, {5, con_referencias}};
    for (const Caso& c : casos) {
        msg.limpia();
        en(c.codigo).eliminar();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{c.mensaje}) << c.codigo;
    }
    // Five refusals, and the six rows are still there.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Obras"), 6);

    // Duplicate: its prompt, a taken code refused, and six characters kept of a long answer.
    msg.limpia();
    // Code 2 is taken, so the copy is refused and the window stays on 7.
    msg.responde_texto("2");
    en(7).duplicar();
    EXPECT_EQ(msg.registro().front().texto, "Introduzca el código de la nueva obra ");
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Ya existe una obra con ese código."}));
    EXPECT_EQ(v.campo(0)->text(), "7");
    // Eight digits are answered and the first six kept: 12345678 becomes 123456.
    msg.responde_texto("12345678");
    v.duplicar();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Obras WHERE Codigo = 123456 AND Nombre = 'Reforma nave'"), 1);
    EXPECT_TRUE(log().last().endsWith("DUPLICADO obra  123456")) << log().last().toStdString();

    // Deleting a free work takes its annotations, not the employee's with the same code.
    msg.limpia();
    msg.responde(Respuesta::Si);
    en(7).eliminar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Confirma la eliminación de la obra \n7 - Reforma nave"}));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Obras WHERE Codigo = 7"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones WHERE Fichero = 'Obras'"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones WHERE Fichero = 'Empleados'"), 1);

    // A code sought that is not there is said once.
    obras.reset();
    msg.limpia();
    // Built by hand because abre_obras takes any message on opening as a failure. The code sought
    // is set before show(), as the search happens while the window opens.
    obras = std::make_unique<frmObras>();
    obras->setProperty("CodigoBusqueda", "99");
    obras->show();
    QApplication::processEvents();
    QApplication::processEvents();
    // A further activation must not repeat the message; the list compared below has exactly one
    // entry.
    activa();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"No se encontró la obra  con código 99"}));
}

TEST_F(Obras, EditsSurviveACancelledCloseAndABadStartDateIsRefused) {
    inserta_obra(7, "Reforma nave");
    frmObras& v = en(7);
    v.campo(1)->setText("Reforma nave 2");
    // Cancel has to stop the close itself, leaving the window visible, the typed name in its box
    // and the record still marked as changed.
    msg.responde(Respuesta::Cancelar);
    v.close();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"La obra actual ha sufrido modificaciones. ¿Desea guardar los cambios?"}));
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.campo(1)->text(), "Reforma nave 2");
    EXPECT_TRUE(v.modificado());

    msg.limpia();
    // A day that February does not have, put in with setText() and without leaving the box, so the
    // save itself has to catch it. The row keeps its old name.
    v.campo(12)->setText("31-02-2024");
    v.guardar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Fecha incorrecta."}));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Obras WHERE Nombre = 'Reforma nave'"), 1);
    // An empty date is accepted and stored as NULL.
    v.campo(12)->clear();
    v.guardar();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Obras WHERE Nombre = 'Reforma nave 2' AND [Fecha Inicio] IS NULL"), 1);
}

class FigurasObras : public Obras {
protected:
    void SetUp() override {
        Obras::SetUp();
        inserta_obra(7, "Reforma nave");
    }
    // Writes a header and a single line with quantity 1 and no discount or tax, so the document's
    // total is exactly importe. The work goes in the header for sales and in the line for
    // purchases. The type is spliced into both table names, so it must be the tail of real ones,
    // as "Facturas de Venta" is.
    void documento(const char* tipo, int numero, double importe, qint32 obra = 7, bool compra = false) {
        BaseDatos& b = base_datos_empresa();
        // A sale gives (Numero, Fecha, Obra) with two values to bind; a purchase gives (Numero,
        // Fecha) with one. The columns, the marks and the bound list must change together.
        b.Execute(QStringLiteral("INSERT INTO [Cabecera %1] (Numero, Fecha%2) VALUES (?, '2024-02-01'%3)")
                      .arg(QString::fromLatin1(tipo), compra ? "" : ", Obra", compra ? "" : ", ?"),
                  compra ? QVariantList{numero} : QVariantList{numero, obra});
        b.Execute(QStringLiteral("INSERT INTO [Lineas %1] (Numero, Linea, Cantidad, Precio, Descuento, IVA, RE%2) "
                                 "VALUES (?, 1, 1, ?, 0, 0, 0%3)")
                      .arg(QString::fromLatin1(tipo), compra ? ", Obra" : "", compra ? ", ?" : ""),
                  compra ? QVariantList{numero, importe, obra} : QVariantList{numero, importe});
    }
};

TEST_F(FigurasObras, DocumentsBalanceAndSelectionFollowOneSignRule) {
    documento("Albaranes de Venta", 9, 50);
    documento("Facturas de Venta", 1, 1000);
    documento("Facturas de Compra", 1, 300, 7, true);
    base_datos_empresa().Execute(
        "INSERT INTO Gastos ([Numero Gasto], Fecha, Obra, Importe, Moneda) VALUES (1, '2024-02-01', 7, 5, 2)");
    frmObras& v = en(7);
    // The list and its balance are filled by this call, so it comes before any reading of them.
    v.calcula_documentos();
    QTreeView* l = v.documentos();
    ASSERT_EQ(prueba::filas(l), 4);
    // 1000 sold less 300 bought gives 700; the delivery note of 50 and the expense of 5 do not
    // show in the figure.
    EXPECT_EQ(v.nombre(50)->text(), "700,00");
    // The delivery note comes first and counts as a click counts it: nothing.
    ASSERT_EQ(prueba::texto(l, 0, 0), "Albaranes de Venta");
    EXPECT_EQ(v.nombre(51)->text(), "0,00");
    l->clearSelection();
    // Picks both invoices by the start of their type, adding each to the selection, so the sum
    // must reach the same 700 as the balance: sales add and purchases subtract.
    for (int i = 0; i < prueba::filas(l); ++i)
        if (prueba::texto(l, i, 0).startsWith("Facturas")) l->selectionModel()->select(l->model()->index(i, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    v.suma_seleccion_documentos();
    EXPECT_EQ(v.nombre(51)->text(), "700,00");

    // An expense row needs the treasury right to open.
    derechos({"C51", "C52", "C53", "C54"});
    msg.limpia();
    for (int i = 0; i < prueba::filas(l); ++i)
        if (prueba::texto(l, i, 0) == "Gastos") prueba::hace_actual(l, i);
    v.abre_documento();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"El usuario actual PEPE no tiene acceso a esta opción."}));
}

TEST_F(FigurasObras, F5ComputesOnceAndOtherCompaniesAreNamedWhenSkipped) {
    SaveSetting("Opciones", "Contraseña0", cifra_clave("clave", 1000));
    // A second company made from the first, then given a password of its own below, so that it can
    // be found but not read.
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("03.MDB")));
    {
        auto cerrada = BaseDatos::abre(ruta("03.MDB"));
        cerrada->Execute("UPDATE [Datos Empresa] SET [Contraseña] = ?", {cifra_clave("x", 1000)});
    }
    frmObras& v = en(7);
    // A wrong answer is refused once per key press, from the tab and from its list alike.
    for (int pestana : {1, 2}) {
        v.pestanas()->setCurrentIndex(pestana);
        QApplication::processEvents();
        msg.limpia();
        // A second run would ask again, unanswered, and be refused a second time.
        msg.responde_texto("mala");
        pulsa_en(Qt::Key_F5);
        // Comparing the whole list checks the count as well as the text: a key handled twice would
        // leave two refusals.
        EXPECT_EQ(msg.textos_mostrados(), QStringList({"Contraseña incorrecta. Acceso denegado."})) << pestana;
    }
    msg.limpia();
    msg.responde_texto("clave");
    v.pestanas()->setCurrentIndex(1);
    // Including the other companies brings in the copy, which is skipped with one message naming
    // its file. The figures still come out, at zero, as no document has been written.
    v.findChild<QCheckBox*>("chkIncluir(0)")->setChecked(true);
    v.calcula_estadisticas();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados()[0].contains("03.MDB"));
    ASSERT_EQ(prueba::filas(v.estadisticas()), 24);
    EXPECT_EQ(prueba::texto(v.estadisticas(), 0, 1), "0,00");
}

TEST_F(FigurasObras, TheAccumulationsPrintNamesTheWork) {
    // The document is dated February 2024 and the clock stands in March, so the table runs over
    // two months and its two closing rows.
    reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    documento("Facturas de Venta", 1, 1000);
    const QString pdf = ruta("acumulados.pdf");
    // The printer object is shared, so it is reset before being pointed at a PDF file of this
    // test.
    Printer().reinicia();
    Printer().qprinter().setOutputFormat(QPrinter::PdfFormat);
    Printer().qprinter().setOutputFileName(pdf);
    Printer().qprinter().setPageSize(QPageSize(QPageSize::A4));
    const auto impresoras = lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
    frmObras& v = en(7);
    v.calcula_acumulados();
    ASSERT_EQ(prueba::filas(v.acumulados()), 4);   // February, March, Suma, Media Mensual
    EXPECT_EQ(prueba::columnas(v.acumulados()), 10);
    msg.limpia();
    v.findChild<QToolButton*>("toolAcumuladosImprimir")->click();
    QApplication::processEvents();
    QProcess texto;
    // Reads the printed text back with the pdftotext tool, which must be installed; the final "-"
    // sends the text to standard output.
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(60000));
    // The layout option pads with spaces and line breaks; simplified() reduces each run to one
    // space so that whole phrases can be searched for.
    const QString leido = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
    EXPECT_TRUE(leido.contains("Acumulados de la obra : 7 - Reforma nave")) << leido.toStdString();
    EXPECT_TRUE(leido.contains("febrero 2024")) << leido.toStdString();
}

TEST_F(FigurasObras, AnnotationLinesMarkTheWorkAndAreKeptApartFromEmployees) {
    escribe_anotaciones(base_datos_empresa(), "Empleados", "7", {{"01-01-2024", "Vacaciones"}});
    frmObras& v = en(7);
    v.pestanas()->setCurrentIndex(4);
    QApplication::processEvents();
    // Looking at the tab is not an edit; adding a line with the keypad plus is.
    EXPECT_FALSE(v.modificado());
    v.anotaciones()->rejilla()->setFocus();
    pulsa_en(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(v.modificado());
    v.anotaciones()->escribe_descripcion(0, "Visitar la obra");
    v.guardar();
    EXPECT_FALSE(v.modificado());
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones WHERE Fichero = 'Obras' AND Codigo = '7' AND "
                     "Descripcion = 'Visitar la obra'"),
              1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones WHERE Fichero = 'Empleados'"), 1);

    // The lines cannot be written: neither the work nor its lines change, and the edits stay.
    const qint64 lineas = cuenta("SELECT count(*) FROM Anotaciones WHERE Fichero = 'Obras'");
    const auto lineas_log = log().size();
    v.campo(1)->setText("Otro nombre");
    v.anotaciones()->anotacion_nueva();
    // The trigger makes every insert into Anotaciones fail, so the save breaks off partway. The
    // work's new name and its lines have to be stored together or not at all.
    base_datos_empresa().Execute("CREATE TRIGGER falla BEFORE INSERT ON Anotaciones BEGIN SELECT RAISE(ABORT, 'no'); END");
    msg.limpia();
    v.guardar();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados()[0].startsWith("Se ha producido el error")) << msg.textos_mostrados()[0].toStdString();
    // After the failure the window still holds the edits and counts as changed, so the user can
    // try again. The table keeps the old name and the same number of lines, and nothing is logged
    // for a save that did not happen.
    EXPECT_TRUE(v.modificado());
    EXPECT_EQ(v.campo(1)->text(), "Otro nombre");
    EXPECT_EQ(cuenta("SELECT count(*) FROM Obras WHERE Codigo = 7 AND Nombre = 'Reforma nave'"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones WHERE Fichero = 'Obras'"), lineas);
    EXPECT_EQ(log().size(), lineas_log);
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_obras.moc"
