/*
 * Drives the cash box, payment method and income or expense windows as a user would, on a copied
 * company database, and checks the result in four places: the widgets, the recorded messages, the
 * stored rows and the log. The fixture registers the windows, sets the current user and owns the
 * one window under test, which its helpers open, type into and send keys to. Answers to questions
 * are queued in `msg` before the key that raises them. One plain test checks the percentage rule
 * by itself, and a window test then takes the same kind of shares through typing and saving.
 */
#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "VistasPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/VentanasNucleo.h"
#include "masters/RegistroMaestros.h"
#include "masters/tesoreria/LogicaTesoreria.h"
#include "masters/tesoreria/frmCajas.h"
#include "masters/tesoreria/frmFormasPago.h"
#include "masters/tesoreria/frmIngresosGastos.h"
#include "core/config/Configuracion.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "ui/dialogs/VentanasDialogos.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

// Holds one window at a time. The key and typing helpers work on that window, so a test opens it
// first, and a reference returned by an earlier `abre` is dead once the next call has replaced the
// window.
class Tesoreria : public PruebaTarnex {
protected:
    // The registries are process-wide, so they are emptied before they are filled; otherwise
    // entries left by an earlier test would mix with these. If the template can't be copied, the
    // ASSERT ends the setup there and GoogleTest doesn't run the test body.
    void SetUp() override {
        PruebaTarnex::SetUp();
        vacia_cadena();
        registra_esquema();
        borra_registro_ventanas();
        registra_ventanas_nucleo();
        registra_ventanas_dialogos();
        registra_ventanas_maestros();
        ASSERT_TRUE(copia_plantilla(QStringLiteral("01.MDB")));
        estado().FicheroEmpresa = QStringLiteral("01.MDB");
        // The row for the user is written before the state names PEPE as the current one, so his
        // rights are already in the table when a window opens.
        auto u = crea_usuarios();
        inserta_usuario(*u, QStringLiteral("PEPE"), derechos_usuario());
        estado().UsuarioActual = QStringLiteral("PEPE");
    }
    // The window is destroyed first, while the databases and registries it may use still exist.
    // The base class goes last because the steps above it still work inside the environment it
    // prepared.
    void TearDown() override {
        ventana.reset();
        cierra_base_datos_auxiliar();
        borra_registro_ventanas();
        vacia_cadena();
        PruebaTarnex::TearDown();
    }

    BaseDatos& bd() { return base_datos_empresa(); }

    // The window by its registered name, shown and activated.
    template <class V>
    V& abre(const char* nombre, const QString& codigo_busqueda = {}) {
        // The pointer takes ownership of the new window. It is built before reset() destroys the
        // previous one, so both exist for a moment when a test opens several in a row.
        ventana.reset(crea_ventana(QString::fromLatin1(nombre)));
        // Set before show(), so that the window already has the code when it is first shown and
        // activated. With no code the property isn't touched and the window picks its own record.
        if (!codigo_busqueda.isEmpty()) fija_propiedad(ventana.get(), QStringLiteral("CodigoBusqueda"), codigo_busqueda);
        ventana->show();
        ventana->activateWindow();
        // Two rounds, so that work queued while the first one runs gets its turn before the test
        // looks at the window.
        QApplication::processEvents();
        QApplication::processEvents();
        // V has to be the class registered under `nombre`; for another class the cast gives null
        // and there is no window to refer to.
        return *qobject_cast<V*>(ventana.get());
    }

    QStringList log() const {
        QFile f(ruta("LOG"));
        // No file means no lines, so a test may ask for the log before anything has been written
        // to it.
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList r;
        // Trimming takes off a '\r' before the line break as well, which lets the tests compare
        // line endings with endsWith. The empty piece after the last '\n' is dropped, so size()
        // counts real entries.
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty()) r << QString::fromLatin1(l.trimmed());
        return r;
    }

    void teclea(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* destino = QApplication::focusWidget();
        // Keys go to the focused widget, as they would from a keyboard. When nothing has the
        // focus, or it lies in some other window, the window under test gets the key instead.
        if (!destino || destino->window() != ventana.get()) destino = ventana.get();
        QTest::keyClick(destino, static_cast<Qt::Key>(tecla), m);
        QApplication::processEvents();
    }

    // Types into a field as the user would, then leaves it.
    void escribe(VentanaCamposNumerados& v, int indice, const QString& texto) {
        QLineEdit* e = v.linea(indice);
        e->setFocus();
        // With the whole text selected, the first key typed replaces the old value instead of
        // adding to it.
        e->selectAll();
        QTest::keyClicks(e, texto);
        // A field is checked and reformatted when the focus leaves it, so the focus has to move.
        // Field 1 is the usual place to go; when field 1 is the one being typed that call changes
        // nothing, and the next line moves on to field 2.
        v.campo(1)->setFocus();
        if (indice == 1) v.campo(2)->setFocus();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> ventana;
};

TEST_F(Tesoreria, CashBoxIsCreatedFromAnEmptyTableAfterTheNameIsGiven) {
    // The template brings box 0, so the table has to be emptied to reach the state without
    // records.
    bd().Execute("DELETE FROM Cajas");
    auto& v = abre<frmCajas>("frmCajas");
    EXPECT_FALSE(v.hay_registros());
    EXPECT_FALSE(v.campo(1)->isEnabled());

    teclea(Qt::Key_F2);
    // With no rows to follow, the proposed code is 1. Code 0 isn't offered.
    EXPECT_EQ(v.linea(0)->text(), "1");
    // The name is still missing. The save has to stop before the insert, which is why the row
    // count is checked next to the message.
    teclea(Qt::Key_F9);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Nombre:. Campo a rellenar obligatorio."});
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM Cajas").toInt(), 0);

    msg.limpia();
    v.pon_texto(1, "Caja central");
    v.pon_texto(2, "Mostrador");
    teclea(Qt::Key_F9);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_FALSE(v.creando());
    EXPECT_EQ(bd().valor_consulta("SELECT Ubicacion FROM Cajas WHERE Codigo = 1").toString(), "Mostrador");
    // The side list gains the row without being reopened, and pads the code to six digits: 1 is
    // shown as 000001.
    ASSERT_EQ(v.lista_lateral()->model()->rowCount(), 1);
    EXPECT_EQ(v.lista_lateral()->model()->index(0, 0).data().toString(), "000001");
    EXPECT_EQ(v.lista_lateral()->model()->index(0, 1).data().toString(), "Caja central");
    ASSERT_FALSE(log().isEmpty());
    EXPECT_TRUE(log().last().endsWith("CREACION caja  cod. 1")) << log().last().toStdString();
}

TEST_F(Tesoreria, TheListOfManyCashBoxesIsReadByPagesMarksTheOneShownAndOpensTheOneClicked) {
    {
        // The 450 inserts share one transaction, and its scope ends before the window opens, so
        // the window reads rows already committed.
        Transaccion t(bd());
        for (int n = 1; n <= 450; ++n)
            bd().Execute("INSERT INTO Cajas (Codigo, Nombre) VALUES (?, ?)", {n, QStringLiteral("Caja %1").arg(n)});
        t.confirma();
    }
    auto& v = abre<frmCajas>("frmCajas");
    QTreeView* l = v.lista_lateral();
    // The last box is shown and marked, far past the first page (box 0 comes first).
    ASSERT_EQ(v.linea(0)->text(), "450");
    // The 450 new boxes and the template's box 0 make 451 rows. As the codes start at 0 without
    // gaps, box n stands in row n.
    EXPECT_EQ(l->model()->rowCount(), 451);
    EXPECT_EQ(l->currentIndex().row(), 450);
    EXPECT_EQ(l->currentIndex().siblingAtColumn(1).data().toString(), "Caja 450");
    EXPECT_EQ(l->model()->headerData(1, Qt::Horizontal).toString(), "Nombre");

    const QModelIndex fila = l->model()->index(3, 0);
    ASSERT_EQ(fila.data().toString(), "000003");
    l->setCurrentIndex(fila);
    // setCurrentIndex() doesn't emit clicked(), the signal a mouse press on the row would give, so
    // it is emitted by hand.
    emit l->clicked(fila);
    EXPECT_EQ(v.linea(0)->text(), "3");

    // A deleted box leaves the list, the others keep their order.
    msg.responde(Respuesta::Si);
    teclea(Qt::Key_F7);
    // Row 3 held box 3. With it gone 450 rows are left, and box 4 moves up into row 3.
    EXPECT_EQ(l->model()->rowCount(), 450);
    EXPECT_EQ(l->model()->index(3, 0).data().toString(), "000004");
}

TEST_F(Tesoreria, CashBoxZeroStaysAndAnotherIsDeletedAfterConfirmation) {
    bd().Execute("INSERT INTO Cajas (Codigo, Nombre) VALUES (5, 'Caja B')");
    auto& v = abre<frmCajas>("frmCajas");
    EXPECT_EQ(v.linea(0)->text(), "5");
    EXPECT_EQ(v.lista_lateral()->model()->index(0, 1).data().toString(), "CAJA GENERAL");

    teclea(Qt::Key_PageUp);
    ASSERT_EQ(v.linea(0)->text(), "0");
    // Box 0 is refused outright: the refusal is the sole text, so no confirmation was asked before
    // it.
    teclea(Qt::Key_F7);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Imposible eliminar la caja con este código."});

    teclea(Qt::Key_PageDown);
    msg.limpia();
    // The answer waits in the queue because the question is asked and answered while F7 is still
    // being handled.
    msg.responde(Respuesta::Si);
    teclea(Qt::Key_F7);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Confirma la eliminación de la caja \n5 - Caja B"});
    // The row left is box 0.
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM Cajas").toInt(), 1);
    EXPECT_EQ(v.lista_lateral()->model()->rowCount(), 1);
    EXPECT_TRUE(log().last().endsWith("ELIMINACION caja  5")) << log().last().toStdString();
}

TEST_F(Tesoreria, RequestedCashBoxThatIsMissingIsToldOnce) {
    auto& v = abre<frmCajas>("frmCajas", "9");
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"No se encontró la caja  con código 9"});
    // Hiding and showing the window gives it a second chance to act on code 9. The count must stay
    // at one, so the request has to be spent the first time.
    v.hide();
    v.show();
    v.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(msg.textos_mostrados().size(), 1);
}

TEST_F(Tesoreria, MovingAwayWithARefusedSaveKeepsTheRecordAndItsChange) {
    bd().Execute("INSERT INTO Cajas (Codigo, Nombre) VALUES (1, 'Caja A')");
    auto& v = abre<frmCajas>("frmCajas");
    teclea(Qt::Key_PageUp);
    ASSERT_EQ(v.linea(0)->text(), "0");
    v.linea(1)->setFocus();
    v.linea(1)->selectAll();
    // The name is emptied with a real key, so the window sees an edit and marks the record as
    // changed.
    teclea(Qt::Key_Backspace);
    EXPECT_TRUE(v.modificado());
    // PageDown on a changed record asks whether to save. Yes starts a save that the empty name
    // stops, and then the move is given up too: box 0 stays on screen with its edit. last() skips
    // the question and reads the refusal.
    msg.responde(Respuesta::Si);
    teclea(Qt::Key_PageDown);
    EXPECT_EQ(msg.textos_mostrados().last(), "Nombre:. Campo a rellenar obligatorio.");
    EXPECT_EQ(v.linea(0)->text(), "0");
    EXPECT_TRUE(v.modificado());
    EXPECT_EQ(bd().valor_consulta("SELECT Nombre FROM Cajas WHERE Codigo = 0").toString(), "CAJA GENERAL");
}

TEST_F(Tesoreria, AFailingSaveShowsTheErrorAndChangesNothing) {
    // This trigger makes SQLite abort an UPDATE of the table with the given text. Reading still
    // works, so the window opens normally and the failure comes at the save.
    bd().Execute("CREATE TRIGGER falla BEFORE UPDATE ON Cajas BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    auto& v = abre<frmCajas>("frmCajas");
    // Counted after opening, so that the comparison at the end measures the failed save alone.
    const int lineas = log().size();
    v.pon_texto(1, "Otra");
    teclea(Qt::Key_F9);
    ASSERT_FALSE(msg.textos_mostrados().isEmpty());
    EXPECT_TRUE(msg.textos_mostrados().last().startsWith("Se ha producido el error")) << msg.textos_mostrados().last().toStdString();
    EXPECT_TRUE(v.modificado());
    EXPECT_EQ(bd().valor_consulta("SELECT Nombre FROM Cajas WHERE Codigo = 0").toString(), "CAJA GENERAL");
    EXPECT_EQ(log().size(), lineas);
}

// --- payment methods --------------------------------------------------------------------------

TEST(PorcentajesPago, TheLastShareTakesWhatMakesOneHundredAndANegativeOneIsRefused) {
    using E = AjustePorcentajes::Estado;
    struct Caso {
        std::vector<double> p;
        E estado;
        double ultimo;
    };
    // Eleven shares of 8.33 make 91.63, and 8.37 completes 100. Such decimals have no exact binary
    // form, so this case checks that a tiny rounding difference in the sum isn't taken for a wrong
    // total.
    std::vector<double> once(11, 8.33);
    once.push_back(8.37);
    // The last share is 100 less the sum of the others: after 30 and 30 the third becomes 40, and
    // a lone 80 becomes 100. A first share of 120 leaves -20, which is Excede, while 100 leaves 0,
    // which is still accepted.
    const Caso casos[] = {
        {{30, 30, 30}, E::Ajustado, 40},
        {{80}, E::Ajustado, 100},
        {{33.33, 33.33, 33.34}, E::Correcto, 33.34},
        {once, E::Correcto, 8.37},
        {{120, 10}, E::Excede, -20},
        {{100, 0}, E::Correcto, 0},
    };
    for (const Caso& c : casos) {
        const AjustePorcentajes a = comprueba_porcentajes(c.p);
        EXPECT_EQ(a.estado, c.estado) << c.p.size();
        EXPECT_DOUBLE_EQ(a.ultimo, c.ultimo) << c.p.size();
    }
}

TEST_F(Tesoreria, PaymentMethodPercentagesAreMadeToAddUpOrTheSaveIsRefused) {
    struct Caso {
        std::vector<QString> p;
        bool mensaje;
        QString excede;
        double ultimo;
    };
    std::vector<QString> once(11, "8,33");
    once.push_back("8,37");
    const Caso casos[] = {
        {{"30", "30", "30"}, true, {}, 40},
        {{"80"}, true, {}, 100},
        {{"33,33", "33,33", "33,34"}, false, {}, 33.34},
        {once, false, {}, 8.37},
        {{"120", "10"}, false, "La suma de los porcentajes supera el 100%.", 0},
    };
    // The code the next new method should be given. It rises after a stored case only, since a
    // refused one leaves no row and its code stays free.
    int codigo = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.p.size());
        auto& v = abre<frmFormasPago>("frmFormasPago");
        msg.limpia();
        teclea(Qt::Key_F2);
        ASSERT_EQ(v.linea(0)->text(), QString::number(codigo));
        // The number of payments goes in first, because it decides which instalment fields are
        // enabled for the percentages typed below.
        escribe(v, 1, QString::number(c.p.size()));
        v.pon_texto(2, "Plazos");
        // The percentage of instalment k, counted from 0, is in field 2k + 4: the first in 4, the
        // third in 8, the twelfth in 26.
        for (std::size_t k = 0; k < c.p.size(); ++k) escribe(v, 2 * int(k) + 4, c.p[k]);
        teclea(Qt::Key_F9);
        const QString n = QString::number(c.p.size());
        // The column is named after the number of shares, so this reads the last one. After 30,
        // 30, 30 it is [Porcentaje Pago 3], which should hold 40.
        const QVariant guardado =
            bd().valor_consulta("SELECT [Porcentaje Pago " + n + "] FROM [Formas de Pago] WHERE Codigo = ?", {codigo});
        if (!c.excede.isEmpty()) {
            EXPECT_EQ(msg.textos_mostrados(), QStringList{c.excede});
            // No row was stored, so the query yields null, and the window stays in creation with
            // what was typed.
            EXPECT_TRUE(guardado.isNull());
            EXPECT_TRUE(v.creando());
            continue;
        }
        EXPECT_EQ(msg.textos_mostrados(),
                  c.mensaje ? QStringList{QString::fromUtf8(MensajePorcentajes)} : QStringList{});
        EXPECT_NEAR(guardado.toDouble(), c.ultimo, 1e-5);
        ++codigo;
    }
}

TEST_F(Tesoreria, PaymentMethodInstalmentsFollowTheNumberOfPaymentsAndUsageListsShowItsParties) {
    // The row has three payments but also carries values for a fifth instalment, which the window
    // must not show.
    bd().Execute("INSERT INTO [Formas de Pago] (Codigo, Nombre, [Numero Pagos], [Dias Pago 1], [Porcentaje Pago 1], "
                 "[Dias Pago 5], [Porcentaje Pago 5]) VALUES (3, '30-60-90', 3, 30, 33.5, 90, 10)");
    bd().Execute("INSERT INTO Clientes (Codigo, [Razon Social], [Forma de Pago]) VALUES (1, 'UNO', 3), (2, 'DOS', 0), "
                 "(5, 'CINCO', 3)");
    bd().Execute("INSERT INTO Proveedores (Codigo, [Razon Social], [Forma de Pago]) VALUES (7, 'SIETE', 3)");
    auto& v = abre<frmFormasPago>("frmFormasPago");
    ASSERT_EQ(v.linea(0)->text(), "3");
    EXPECT_EQ(v.linea(4)->text(), "33,5");
    for (int i = 3; i <= 8; ++i) EXPECT_TRUE(v.campo(i)->isEnabled()) << i;
    // Three payments use fields 3 to 8. The fifth instalment's stored values would fall in 11 and
    // 12, within this range, so the empty texts show that they were left out.
    for (int i = 9; i <= 26; ++i) {
        EXPECT_FALSE(v.campo(i)->isEnabled()) << i;
        EXPECT_TRUE(v.linea(i)->text().isEmpty()) << i;
    }
    // Leaving those stored values off the screen must not count as an edit.
    EXPECT_FALSE(v.modificado());

    // Fewer instalments drop the later ones from the screen; raising them again shows them empty.
    escribe(v, 1, "1");
    EXPECT_TRUE(v.linea(5)->text().isEmpty());
    escribe(v, 1, "2");
    EXPECT_TRUE(v.campo(5)->isEnabled());
    EXPECT_TRUE(v.linea(6)->text().isEmpty());
    // Percentages read back as the program writes them.
    escribe(v, 6, "12.50");
    EXPECT_EQ(v.linea(6)->text(), "12,5");
    escribe(v, 1, "13");
    // Fields 3 to 26 hold twelve instalments, so 13 is out of range. The field goes back to 1, not
    // to the 2 it had before.
    EXPECT_EQ(v.linea(1)->text(), "1");
    // Drops the edits made above, so that the usage lists are asked for the stored method 3.
    teclea(Qt::Key_F10);

    auto* pestanas = v.findChild<QTabWidget*>("tabFichero");
    pestanas->setCurrentIndex(1);
    v.findChild<QToolButton*>("toolClientesActualizar")->click();
    auto* clientes = v.findChild<QTreeView*>("lvClientes");
    ASSERT_EQ(prueba::filas(clientes), 2);
    EXPECT_EQ(prueba::cabeceras(clientes),
              QStringList({"Codigo", "Razon Social", "Domicilio", "Telefono 1", "Cod. Postal", "Poblacion"}));
    EXPECT_EQ(prueba::texto(clientes, 0, 1), "UNO");
    EXPECT_EQ(prueba::texto(clientes, 1, 1), "CINCO");

    // A double click opens the client of its row.
    const QRect celda = clientes->visualRect(clientes->model()->index(1, 0));
    // The viewport receives a view's mouse events, and visualRect() is given in its coordinates.
    QTest::mouseClick(clientes->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(clientes->viewport(), Qt::LeftButton, {}, celda.center());
    QApplication::processEvents();
    QWidget* ficha = nullptr;
    // The client window is a top-level window of its own, so it is looked up by object name among
    // the visible ones.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmClientes") && w->isVisible()) ficha = w;
    ASSERT_TRUE(ficha) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(ficha->property("CodigoBusqueda").toString(), "5");
    // The fixture owns `ventana` alone, so this window is deleted here. The first one is activated
    // again because `teclea` looks for the focus inside it.
    delete ficha;
    v.activateWindow();
    QApplication::processEvents();

    pestanas->setCurrentIndex(2);
    // F5 is sent to the focused widget, so the supplier list takes the focus first.
    v.findChild<QTreeView*>("lvProveedores")->setFocus();
    teclea(Qt::Key_F5);
    auto* proveedores = v.findChild<QTreeView*>("lvProveedores");
    ASSERT_EQ(prueba::filas(proveedores), 1);
    EXPECT_EQ(prueba::texto(proveedores, 0, 0), "7");
    // Another method shows with the lists emptied.
    teclea(Qt::Key_PageUp, Qt::NoModifier);
    v.primero();
    EXPECT_EQ(v.linea(0)->text(), "0");
    EXPECT_EQ(prueba::filas(clientes), 0);
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// --- income and expense entries ---------------------------------------------------------------

TEST_F(Tesoreria, IncomeEntryIsProposedTypedStoredAndDeletedWithItsOwnWords) {
    estado().MonedaPrincipal = 2;
    estado().DecEuros = 2;
    // A fixed clock makes the proposed date predictable.
    reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    // The numbers have a gap on purpose: the proposal must follow the highest, 7, and give 8,
    // where counting rows would give 4.
    for (int n : {1, 2, 7})
        bd().Execute("INSERT INTO Ingresos ([Numero Ingreso], Fecha, Moneda, Importe) VALUES (?, '2024-01-10', 2, 5)",
                     {n});
    auto& v = abre<frmIngresosGastos>("frmIngresosGastos");
    EXPECT_EQ(v.windowTitle(), "Ingresos");
    EXPECT_EQ(v.linea(0)->text(), "7");
    teclea(Qt::Key_F2);
    EXPECT_EQ(v.linea(0)->text(), "8");
    EXPECT_EQ(v.linea(4)->text(), "15-03-2024");
    // The number is a proposal and may be replaced; the entry is stored as 12.
    v.linea(0)->setText("12");
    escribe(v, 1, "1234.5");
    // A typed point is read as the decimal mark, and leaving the field rewrites the amount with
    // grouping and two decimals.
    EXPECT_EQ(v.linea(1)->text(), "1.234,50");
    teclea(Qt::Key_F9);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_DOUBLE_EQ(bd().valor_consulta("SELECT Importe FROM Ingresos WHERE [Numero Ingreso] = 12").toDouble(), 1234.5);
    EXPECT_TRUE(log().last().endsWith("CREACION ingreso  N. 12")) << log().last().toStdString();
    // Row 3 is the fourth entry, after 1, 2 and 7.
    EXPECT_EQ(v.lista_lateral()->model()->index(3, 2).data().toString(), "1.234,50");

    msg.responde(Respuesta::Si);
    teclea(Qt::Key_F7);
    EXPECT_EQ(msg.textos_mostrados().last(), "Confirma la eliminación del ingreso \n12 - 1.234,50");
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM Ingresos").toInt(), 3);
    EXPECT_TRUE(log().last().endsWith("ELIMINACION ingreso  12")) << log().last().toStdString();

    msg.limpia();
    teclea(Qt::Key_F2);
    // An entry still being created can't be used by this command; the window asks for it to be
    // saved first.
    teclea(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"No existe ninguna ingreso activa.\nDebe de guardar la ingreso que se está creando."});
}

TEST_F(Tesoreria, ExpenseEntryStoredInTheOtherCurrencyKeepsItOnSave) {
    estado().MonedaPrincipal = 2;
    estado().DecEuros = 2;
    bd().Execute("INSERT INTO Gastos ([Numero Gasto], Fecha, Moneda, Importe) VALUES (3, '2024-01-10', 1, 16638)");
    // The document name has to be set between creation and show(), and `abre` has no place for it,
    // so its steps are written out here.
    ventana.reset(crea_ventana("frmIngresosGastos"));
    fija_propiedad(ventana.get(), "NombreDocumento", QStringLiteral("Gastos"));
    ventana->show();
    QApplication::processEvents();
    auto& v = *qobject_cast<frmIngresosGastos*>(ventana.get());
    EXPECT_EQ(v.windowTitle(), "Gastos");
    EXPECT_EQ(v.nombre(1)->text(), "Pesetas");
    // Currency 1 is shown without decimals although the main currency has two: 16638 becomes
    // 16.638.
    EXPECT_EQ(v.linea(1)->text(), "16.638");
    v.pon_texto(6, "Gasolina");
    teclea(Qt::Key_F9);
    // Only the description changed, so the save must keep currency 1 and not replace it with the
    // main currency, 2.
    EXPECT_EQ(bd().valor_consulta("SELECT Moneda FROM Gastos WHERE [Numero Gasto] = 3").toInt(), 1);
    EXPECT_EQ(bd().valor_consulta("SELECT Descripcion FROM Gastos").toString(), "Gasolina");
    EXPECT_TRUE(log().last().endsWith("MODIFICACION gasto  N. 3")) << log().last().toStdString();
}

TEST_F(Tesoreria, LimitedListShowsTheLastHundredEntriesFromTheLastBackwards) {
    // Stored before the window opens, so that its list is built with the limit on.
    SaveSetting("Opciones", "chkLimite100", "Si");
    {
        Transaccion t(bd());
        for (int n = 1; n <= 250; ++n)
            bd().Execute("INSERT INTO Ingresos ([Numero Ingreso], Fecha, Moneda, Importe) VALUES (?, '2024-01-10', 2, 1)",
                         {n});
        t.confirma();
    }
    auto& v = abre<frmIngresosGastos>("frmIngresosGastos");
    QAbstractItemModel* l = v.lista_lateral()->model();
    ASSERT_EQ(l->rowCount(), 100);
    // The limit is final, not a first page: nothing more can be fetched. Counting back from 250,
    // the hundredth entry is 250 - 99 = 151.
    EXPECT_FALSE(l->canFetchMore({}));
    EXPECT_EQ(l->index(0, 0).data().toString(), "000250");
    EXPECT_EQ(l->index(99, 0).data().toString(), "000151");
}

}  // namespace
}  // namespace tarnex::pruebas
