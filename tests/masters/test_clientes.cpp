/*
 * Drives the client window as a user would, by keys, field edits and direct calls, and checks the
 * outcome in the window, in the scripted messages, in the log and in the company database. Stored
 * clients go in before the window opens, so that it starts on them. Answers to a question are
 * queued in `msg` before the action that asks it, because the action consumes them while it runs.
 * The texts shown pile up in `msg`, so a step that compares the whole list clears it first
 * whenever earlier steps have left something there.
 */
#include "PruebaClientes.h"
#include "RespuestaInterfaz.h"
#include "suppliers/PruebaProveedores.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "masters/clients/frmClientes.h"
#include "core/base/EstadoPrograma.h"
#include "core/widgets/Impresora.h"
#include "masters/common/RejillaAnotaciones.h"
#include "ui/dialogs/Anotaciones.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QChartView>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using Clientes = PruebaClientes;

// Gives the text shown in the combo box with this object name. The name must exist in the window,
// as the result of the search is used without a check.
QString combo(frmClientes& v, const char* nombre) {
    return v.findChild<QComboBox*>(QString::fromLatin1(nombre))->currentText();
}

// Takes a single client through proposal, refused save, creation and change. The table starts
// empty, which is why the proposed code is 1 and the list's first row is this client.
TEST_F(Clientes, NewClientIsProposedRefusedWithoutNameThenCreatedAndChangedWithLogLines) {
    frmClientes& v = abre_ventana();
    // With no record to show, the name field is locked; F2 is what opens it.
    EXPECT_FALSE(v.campo(1)->isEnabled());
    EXPECT_FALSE(v.hay_registros());

    teclea(Qt::Key_F2);
    EXPECT_TRUE(v.creando());
    EXPECT_EQ(v.campo(0)->text(), "1");
    EXPECT_EQ(v.campo(20)->text(), "1");
    EXPECT_EQ(v.campo(21)->text(), "0");
    EXPECT_EQ(combo(v, "comImpuestos"), "Solo I.V.A.");
    EXPECT_EQ(combo(v, "comPortes"), "Debidos");
    EXPECT_EQ(v.campo(42)->text(), "15-06-2026");
    EXPECT_TRUE(v.campo(1)->isEnabled());

    // The refused save has to leave the window in creation and write no log line, so the user can
    // go on with the same record.
    teclea(Qt::Key_F9);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Razón Social:. Campo a rellenar obligatorio."}))
        << msg.textos_mostrados().join("|").toStdString();
    EXPECT_TRUE(v.creando());
    EXPECT_TRUE(log().isEmpty());

    // Name and NIF are both filled in because a save without the NIF is refused as well.
    v.campo(1)->setText("ACME");
    v.campo(13)->setText("B12345678");
    teclea(Qt::Key_F9);
    EXPECT_FALSE(v.creando());
    ASSERT_EQ(log().size(), 1);
    EXPECT_TRUE(log().last().endsWith("CREACION cliente  cod. 1")) << log().last().toStdString();
    // The list pads the code to six digits, 1 becoming 000001, while the code field shows it
    // plain.
    EXPECT_EQ(v.lista()->model()->index(0, 0).data().toString(), "000001");

    // Editing a stored client locks its code field, so the key of the record cannot change under a
    // pending edit.
    v.campo(1)->setText("ACME SL");
    EXPECT_TRUE(v.modificado());
    EXPECT_FALSE(v.campo(0)->isEnabled());
    // Ctrl+G saves just as F9 does. The database row and the list row are both checked, since the
    // list has to follow the change without being reopened.
    teclea(Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(v.modificado());
    EXPECT_TRUE(log().last().endsWith("MODIFICACION cliente  cod. 1"));
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT [Razon Social] FROM Clientes").toString(), "ACME SL");
    EXPECT_EQ(v.lista()->model()->index(0, 1).data().toString(), "ACME SL");
}

// Three clients, one for each outcome: 0 is refused for its code, 3 because a sales invoice names
// it, and 2 can go and takes its annotation with it.
TEST_F(Clientes, DeleteRefusesProtectedAndReferencedClientsAndTakesAnnotationsAlong) {
    inserta_cliente(0, "CONTADO");
    inserta_cliente(2, "ACME");
    inserta_cliente(3, "BETA");
    base_datos_empresa().Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Cliente) VALUES (1, 3)");
    escribe_anotaciones(base_datos_empresa(), "Clientes", "2", {{"01-01-2026", "Llamar"}});
    frmClientes& v = abre_ventana();

    struct Caso {
        qint32 codigo;
        QString mensaje;
    } casos[] = {{0, "Imposible eliminar el cliente con este código."},
                 {3, "Imposible eliminar el cliente con documentos, recibos u obras."}};
    // `busca` only moves the record, so `muestra_registro` must follow to bring the window to it
    // before deleting. No answer is queued: the refusal comes instead of the confirmation, and the
    // three rows remain.
    for (const Caso& c : casos) {
        msg.limpia();
        ASSERT_TRUE(v.registro().busca(c.codigo));
        v.muestra_registro();
        v.eliminar();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{c.mensaje}) << c.codigo;
        EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT count(*) FROM Clientes").toInt(), 3);
    }

    msg.limpia();
    ASSERT_TRUE(v.registro().busca(2));
    v.muestra_registro();
    // The Yes is queued before the call because `eliminar` asks and deletes in one go.
    msg.responde(Respuesta::Si);
    v.eliminar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Confirma la eliminación del cliente \n2 - ACME"}));
    EXPECT_TRUE(log().last().endsWith("ELIMINACION cliente  2"));
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT count(*) FROM Anotaciones").toInt(), 0);
    EXPECT_EQ(v.campo(0)->text(), "0");   // the previous client
}

// Both answers are consumed by one call: "1a" is refused for its letter and the code is asked for
// again, then "1" is refused as taken and the call ends. The prompts themselves are not among the
// shown texts.
TEST_F(Clientes, DuplicateAsksForDigitsRefusesATakenCodeAndNeedsTheRight) {
    inserta_cliente(1, "ACME", "B1");
    frmClientes& v = abre_ventana();
    msg.responde_texto("1a");
    msg.responde_texto("1");
    v.duplicar();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Solo se permiten códigos numéricos", "Ya existe un cliente con ese código."}));

    msg.limpia();
    // A free code copies the client, logs it and leaves the window on the copy, code 5.
    msg.responde_texto("5");
    v.duplicar();
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT [Razon Social] FROM Clientes WHERE Codigo = 5").toString(), "ACME");
    EXPECT_TRUE(log().last().endsWith("DUPLICADO cliente  5"));
    EXPECT_EQ(v.campo(0)->text(), "5");

    // Without any rights the call stops before asking for a code: no answer is queued, and the
    // denial is the only text.
    derechos({});
    msg.limpia();
    v.duplicar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"El usuario actual PEPE no tiene acceso a esta opción."}));
}

// The window is built by hand here because its properties have to be set before it is shown. The
// first part looks for a code that does not exist, the second opens the window just to create one
// client.
TEST_F(Clientes, SearchCodeMissingIsToldOnceAndQuickCreationClosesAfterItsSave) {
    inserta_cliente(4, "DELTA", "X");
    ventana = std::make_unique<frmClientes>();
    ventana->setProperty("CodigoBusqueda", "999");
    ventana->show();
    QApplication::processEvents();
    QApplication::processEvents();
    // Activating the window again must not repeat the message; the list compared below holds it
    // exactly once.
    ventana->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"No se encontró el cliente  con código 999"}));
    // When the search fails, the window stays on a stored client, here the only one.
    EXPECT_EQ(ventana->campo(0)->text(), "4");

    ventana = std::make_unique<frmClientes>();
    // The value becomes the code of the new client, so the window opens already in creation with
    // 77 instead of a proposed number, and a successful save closes it.
    ventana->setProperty("AltaRapida", "77");
    ventana->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(ventana->creando());
    EXPECT_EQ(ventana->campo(0)->text(), "77");
    ventana->campo(1)->setText("NUEVO");
    ventana->campo(13)->setText("Y");
    ventana->guardar();
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT [Razon Social] FROM Clientes WHERE Codigo = 77").toString(), "NUEVO");
}

// The trigger aborts any UPDATE on Clientes, so the save passes the window's own checks and fails
// in the database. Inserting is not affected, though the client is stored beforehand anyway.
TEST_F(Clientes, ASaveTheDatabaseRefusesShowsTheErrorLogsNothingAndKeepsTheEdits) {
    inserta_cliente(1, "ACME", "B1");
    base_datos_empresa().Execute("CREATE TRIGGER no_cambia BEFORE UPDATE ON Clientes "
                                 "BEGIN SELECT RAISE(ABORT, 'cerrado'); END");
    frmClientes& v = abre_ventana();
    v.campo(1)->setText("OTRO");
    v.guardar();
    ASSERT_EQ(msg.registro().size(), 1u);
    // Only the fixed start of the message is compared, because the error number and its text come
    // after it.
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº "));
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(v.modificado());
    EXPECT_EQ(v.campo(1)->text(), "OTRO");
    // A Yes whose save fails answers Cancel: the caller stops.
    msg.responde(Respuesta::Si);
    // True tells the caller to stop, the same result as a Cancel.
    EXPECT_TRUE(v.pregunta_guardar());
}

// Client 8 is inserted as inactive, so the list has one row, yet the quick search reaches it by
// code. Digits look for a code; "SI" finds SIETE by name. The box is emptied after a search.
TEST_F(Clientes, ListShowsActiveClientsPaddedAndTheQuickSearchFindsInactiveOnes) {
    inserta_cliente(7, "SIETE");
    inserta_cliente(8, "OCHO", {}, true);
    frmClientes& v = abre_ventana();
    ASSERT_EQ(v.lista()->model()->rowCount(), 1);
    EXPECT_EQ(v.lista()->model()->index(0, 0).data().toString(), "000007");
    auto* b = v.findChild<QLineEdit*>("bdBusqueda");
    b->setText("8");
    v.busqueda_directa();
    EXPECT_EQ(v.campo(1)->text(), "OCHO");
    EXPECT_TRUE(b->text().isEmpty());
    b->setText("SI");
    v.busqueda_directa();
    EXPECT_EQ(v.campo(0)->text(), "7");
}

// Passing through the empty quick-search box is no search: no save question for the client
// being typed or changed, and no move to the first client.
TEST_F(Clientes, AnEmptyQuickSearchBoxNeitherAsksToSaveNorMoves) {
    inserta_cliente(7, "SIETE");
    inserta_cliente(8, "OCHO");
    frmClientes& v = abre_ventana();
    auto* b = v.findChild<QLineEdit*>("bdBusqueda");
    // One round with a new client and one with a stored client being changed, since both hold
    // unsaved typing that a search would have to ask about.
    for (const bool nuevo : {true, false}) {
        SCOPED_TRACE(nuevo ? "new" : "changed");
        if (nuevo) v.anadir();
        const QString codigo = v.campo(0)->text();
        v.campo(1)->setFocus();
        v.campo(1)->clear();
        QTest::keyClicks(v.campo(1), "A MEDIAS");
        // Going into the empty box and out again is the whole trial: leaving it is what would
        // start a search.
        b->setFocus();
        v.campo(1)->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
        EXPECT_EQ(v.campo(0)->text(), codigo);
        EXPECT_EQ(v.campo(1)->text(), "A MEDIAS");
        // Drops the typing, so that the second round starts from a stored client and not from an
        // open creation.
        v.cancelar();
        msg.limpia();
    }
}

// Return in the quick-search box searches, as leaving it does.
TEST_F(Clientes, ReturnInTheQuickSearchBoxSearches) {
    inserta_cliente(7, "SIETE");
    inserta_cliente(8, "OCHO");
    frmClientes& v = abre_ventana();
    auto* b = v.findChild<QLineEdit*>("bdBusqueda");
    // One search by code and one by name, in the same window. F6 has to bring the focus back to
    // the box each time, because a search moves it away.
    for (const auto& [texto, nombre] : {std::pair<const char*, const char*>{"8", "OCHO"}, {"SI", "SIETE"}}) {
        QTest::keyClick(&v, Qt::Key_F6);
        ASSERT_EQ(QApplication::focusWidget(), b);
        QTest::keyClicks(b, texto);
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_EQ(v.campo(1)->text(), nombre) << texto;
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_NE(QApplication::focusWidget(), b);
    }
}

// Return goes on from a check box or a list as from a field, to where Tab goes, and passes over
// «Ver Mapa», which Tab reaches but Return would press.
TEST_F(Clientes, ReturnMovesOnFromCheckBoxesAndListsAndPassesTheMapButton) {
    inserta_cliente(1, "ACME", "B1");
    frmClientes& v = abre_ventana();
    auto* mapa = v.findChild<QWidget*>("btnMapa");
    ASSERT_TRUE(mapa);
    // Puts the focus on `desde`, presses the key and gives the control that has the focus
    // afterwards. The check in the middle matters: if `desde` could not take the focus, the key
    // would go to another control.
    const auto tras = [&](QWidget* desde, Qt::Key tecla) {
        desde->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), desde);
        teclea(tecla);
        return QApplication::focusWidget();
    };
    auto* inactivo = v.findChild<QCheckBox*>("ChkInactivo");
    ASSERT_TRUE(inactivo);
    for (const char* nombre : {"ChkInactivo", "cmbTipoDocumento"}) {
        SCOPED_TRACE(nombre);
        auto* control = v.findChild<QWidget*>(QString::fromLatin1(nombre));
        ASSERT_TRUE(control);
        // Tab's destination is measured first and then used as the expected one for Return, so the
        // test does not depend on the names of the neighbouring controls.
        QWidget* tab = tras(control, Qt::Key_Tab);
        ASSERT_NE(tab, control);
        EXPECT_EQ(tras(control, Qt::Key_Return), tab);
    }
    // Return must only move on: it neither ticks the box nor leaves the client marked as changed.
    EXPECT_FALSE(inactivo->isChecked());
    EXPECT_FALSE(v.modificado());
    // Tab goes from field 3 to the map button and from there to the next control; Return from
    // field 3 has to reach that next control in one step.
    ASSERT_EQ(tras(v.campo(3), Qt::Key_Tab), mapa);
    QWidget* tras_mapa = tras(mapa, Qt::Key_Tab);
    EXPECT_EQ(tras(v.campo(3), Qt::Key_Return), tras_mapa);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
}

// The three settings are saved before the window opens. `sale_campo` is then called directly with
// the field's index, which runs its leaving checks without moving the focus.
TEST_F(Clientes, FieldChecksCompleteTheRecordAsTheirSettingsSay) {
    for (const char* s : {"ComprobarProvincia", "ComprobarCreacionNIF", "GuardarMayusculas"})
        SaveSetting("Opciones", s, "Si");
    inserta_cliente(12, "ACME SL", "B12345678");
    inserta_cliente(13, "OTRO", "Z");
    frmClientes& v = abre_ventana();
    // The postcode is padded to five digits, 8001 becoming 08001, and its first two digits, 08,
    // give the province.
    v.campo(4)->setText("8001");
    v.sale_campo(4);
    EXPECT_EQ(v.campo(4)->text(), "08001");
    EXPECT_EQ(v.campo(6)->text(), "Barcelona");
    // The NIF belongs to client 12, while the window is on another one. The text names the client
    // that already has it, by code and name.
    v.campo(13)->setText("B12345678");
    v.sale_campo(13);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"¡ADVERTENCIA! Ya existe el cliente \n12 - ACME SL\ncon el mismo NIF: B12345678"}));
    // These three fields keep their case even with the capitals setting on; field 3, below, is
    // turned into capitals.
    for (int i : {11, 12, 18}) {
        v.campo(i)->setText("Mixto.Caso");
        v.sale_campo(i);
        EXPECT_EQ(v.campo(i)->text(), "Mixto.Caso") << i;
    }
    v.campo(3)->setText("calle");
    v.sale_campo(3);
    EXPECT_EQ(v.campo(3)->text(), "CALLE");
}

// The control digits follow the Spanish account rule: weights 1, 2, 4, 8, 5, 10, 9, 7, 3, 6, then
// 11 minus the remainder by 11. For 2100 0418, taken as 0021000418, the sum is 95, remainder 7,
// digit 4; for 0200051332 it is 105, remainder 6, digit 5: 45. In the second case 0049 1500 sums
// 154, remainder 0, and the resulting 11 is written as 0.
TEST_F(Clientes, BankDigitsAndIbanFollowTheAccount) {
    inserta_cliente(1, "ACME", "B1");
    frmClientes& v = abre_ventana();
    struct Caso {
        const char *entidad, *sucursal, *cuenta, *dc, *iban;
    } casos[] = {{"2100", "0418", "0200051332", "45", "ES91"},
                 {"0049", "1500", "1234567892", "05", "ES60"},
                 {"0182", "1234", "0123456789", "81", "ES08"}};
    for (const Caso& c : casos) {
        v.campo(33)->setText(c.entidad);
        v.campo(34)->setText(c.sucursal);
        // The control digits must be empty for leaving the account field to fill them in; when
        // they are already there they are checked instead, as further down.
        v.campo(35)->clear();
        v.campo(36)->setText(c.cuenta);
        v.sale_campo(36);
        EXPECT_EQ(v.campo(35)->text(), c.dc) << c.cuenta;
        // `calcula_iban` asks for the country code, so its answer is queued first. The box
        // receives only the country and the two check digits, not the whole IBAN.
        msg.responde_texto("ES");
        v.calcula_iban();
        EXPECT_EQ(v.campo(48)->text(), c.iban) << c.cuenta;
    }
    msg.limpia();
    // 44 in place of the right 45: the typed digits are compared and a message is shown.
    v.campo(35)->setText("44");
    v.campo(36)->setText("0200051332");
    v.campo(33)->setText("2100");
    v.campo(34)->setText("0418");
    v.sale_campo(36);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Error, el dígito de control no es correcto. Revise todos los campos bancarios."}));
    // With the other bank fields empty, an empty account leaves the IBAN box empty, whereas an
    // account that is not a number gives "ZZZZ".
    for (const char* cuenta : {"", "ZZ"}) {
        for (int i : {33, 34, 35}) v.campo(i)->clear();
        v.campo(36)->setText(cuenta);
        msg.responde_texto("ES");
        v.calcula_iban();
        EXPECT_EQ(v.campo(48)->text(), QString(cuenta).isEmpty() ? "" : "ZZZZ");
    }
}

// A whole IBAN typed or pasted into the IBAN box fills the account; one that cannot be split is
// refused with a message naming the box, and stays there to be corrected.
TEST_F(Clientes, AWholeIbanTypedOrPastedFillsTheAccountOrIsRefusedAndKept) {
    inserta_cliente(1, "ACME", "B1");
    frmClientes& v = abre_ventana();
    // Joins the IBAN box and the four account fields in the order in which a whole IBAN is split,
    // so one comparison covers them all.
    auto cuenta = [&v] {
        QStringList r;
        for (int i : {48, 33, 34, 35, 36}) r << v.campo(i)->text();
        return r.join(u'|');
    };
    auto pega = [&v](const QString& texto) {
        v.campo(48)->selectAll();
        QApplication::clipboard()->setText(texto);
        v.campo(48)->paste();
    };
    // Without its blanks, the text splits by length as 4, 4, 4, 2 and 10 characters.
    pega("ES91 2100 0418 4502 0005 1332");
    EXPECT_EQ(cuenta(), "ES91|2100|0418|45|0200051332");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();

    // Typed key by key: split at its last digit; the account's own control digits are checked.
    v.campo(48)->clear();
    // The IBAN digits 68 do match this number, so it is split, and the small letters come out as
    // capitals. The account's control digits are 00 where 45 is right, hence the message after the
    // split.
    QTest::keyClicks(v.campo(48), "es6821000418000200051332");
    EXPECT_EQ(cuenta(), "ES68|2100|0418|00|0200051332");
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Error, el dígito de control no es correcto. Revise todos los campos bancarios."}));

    // One has a wrong check number, ES92 where ES91 is right. The other is a German IBAN, which
    // has no Spanish bank, branch and control digits to split into.
    const struct {
        const char* texto;
        const char* mensaje;
    } refusals[] = {
        {"ES92 2100 0418 4502 0005 1332", "IBAN: los dígitos de control del IBAN ES92 2100 0418 4502 0005 1332 no son correctos. Revise el número."},
        {"DE89 3704 0044 0532 0130 00", "IBAN: DE89 3704 0044 0532 0130 00 no es el IBAN de una cuenta española y no se puede repartir en Entidad, Sucursal, D.C y Cuenta."},
    };
    for (const auto& r : refusals) {
        msg.limpia();
        // Leaves out the IBAN box and keeps the four account fields, which a refused text must not
        // touch.
        const QString antes = cuenta().section(u'|', 1);
        pega(QString::fromUtf8(r.texto));
        EXPECT_EQ(msg.textos_mostrados(), QStringList({QString::fromUtf8(r.mensaje)}));
        EXPECT_EQ(v.campo(48)->text(), QString::fromUtf8(r.texto));
        EXPECT_EQ(cuenta().section(u'|', 1), antes);
        // Leaving the box does not tell it again.
        emit v.campo(48)->editingFinished();
        EXPECT_EQ(msg.textos_mostrados().size(), 1);
    }

    // Saved while still refused: the same refusal, nothing written, the edits kept.
    msg.limpia();
    // The window still holds the second refused text, so its message is the one expected again.
    EXPECT_FALSE(v.guardar());
    EXPECT_EQ(msg.textos_mostrados(), QStringList({QString::fromUtf8(refusals[1].mensaje)}));
    EXPECT_EQ(v.campo(48)->text(), QString::fromUtf8(refusals[1].texto));
    EXPECT_TRUE(v.modificado());
    // The column takes no more than the country and check digits; a longer value would mean the
    // refused text had been written whole.
    EXPECT_TRUE(base_datos_empresa().valor_consulta("SELECT [IBAN] FROM [Clientes] WHERE [Codigo] = 1").toString().size() <= 4);
}

TEST_F(Clientes, AnnotationsWrapLongDescriptionsAndDeletingALineMarksTheClient) {
    // A text with no blanks is cut hard at 50 characters: 60 give 50 and 10.
    EXPECT_EQ(parte_descripcion(QString(60, 'x')), QStringList({QString(50, 'x'), QString(10, 'x')}));
    QString largo;
    while (largo.size() < 120) largo += "palabra ";
    largo = largo.left(120);
    // Each word with its blank takes 8 characters, so at most 6 words, 48 characters, fit in a
    // line of 50, and 120 characters need three lines or more.
    const QStringList partes = parte_descripcion(largo);
    EXPECT_GE(partes.size(), 3);
    for (int i = 0; i < partes.size(); ++i) {
        EXPECT_LE(partes[i].size(), 50);
        // The blank stays at the end of the line it closes, which is what lets the joined lines
        // give back the original text exactly.
        if (i + 1 < partes.size()) EXPECT_TRUE(partes[i].endsWith(' '));
    }
    EXPECT_EQ(partes.join(QString()), largo);

    inserta_cliente(1, "ACME", "B1");
    escribe_anotaciones(base_datos_empresa(), "Clientes", "1", {{"a", "uno"}, {"b", "dos"}});
    frmClientes& v = abre_ventana();
    v.pestanas()->setCurrentIndex(7);
    ASSERT_EQ(v.anotaciones()->lineas().size(), 2u);
    // The deletion acts on the current row of the grid, so a row has to be chosen first.
    v.anotaciones()->rejilla()->setCurrentCell(0, 0);
    v.anotaciones()->anotacion_eliminar();
    // Deleting the line marks the client as changed, and the stored annotations are read only
    // after saving the client.
    EXPECT_TRUE(v.modificado());
    v.guardar();
    const auto guardadas = lee_anotaciones(base_datos_empresa(), "Clientes", "1");
    ASSERT_EQ(guardadas.size(), 1u);
    EXPECT_EQ(guardadas[0].descripcion, "dos");
}

// Three analysis commands share the password. A wrong one denies the first command and is asked
// for again by the second; once accepted, the third must run without asking.
TEST_F(Clientes, OptionPasswordIsAskedOnceARunAndNeverRemembered) {
    SaveSetting("Opciones", "Contraseña0", cifra_clave("clave", 1000));
    inserta_cliente(1, "ACME", "B1");
    frmClientes& v = abre_ventana();
    v.pestanas()->setCurrentIndex(4);
    msg.responde_texto("mala");
    v.calcula_estadisticas();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Contraseña incorrecta. Acceso denegado."}));
    EXPECT_EQ(v.pestanas()->currentIndex(), 4);
    msg.limpia();
    msg.responde_texto("clave");
    v.calcula_documentos();
    // Clears the record of the accepted request, so that any text request found below can only
    // come from the third command.
    msg.limpia();
    v.calcula_acumulados();
    // Nothing pending shows that the right password was really asked for and used, and not
    // skipped.
    EXPECT_EQ(msg.respuestas_pendientes(), 0u);
    for (const auto& r : msg.registro()) EXPECT_NE(r.tipo, MensajesGuionizados::Tipo::Texto);
    EXPECT_TRUE(GetSetting("Opciones", "UltimaPwd0").isEmpty());
}

TEST_F(Clientes, CountryIsStoredAsShownFromTheFirstSave) {
    frmClientes& v = abre_ventana();
    // Reads a column of client 1, the code proposed when the table is empty.
    auto guardado = [](const char* campo) {
        return base_datos_empresa()
            .valor_consulta(QStringLiteral("SELECT [%1] FROM Clientes WHERE Codigo = 1").arg(campo))
            .toString();
    };
    // Nothing chosen: Spain, by name as well as by code.
    teclea(Qt::Key_F2);
    v.campo(1)->setText("ACME");
    v.campo(13)->setText("B12345678");
    teclea(Qt::Key_F9);
    ASSERT_FALSE(v.creando());
    // The name must appear in the field as well as in the row; otherwise the screen and the
    // database would differ until the client was loaded again.
    EXPECT_EQ(v.campo(7)->text(), "España");
    EXPECT_EQ(guardado("Pais"), "España");
    EXPECT_EQ(guardado("PaisAlfa2"), "ES");

    // A country name typed by the user is kept.
    v.campo(7)->setText("Reino de España");
    teclea(Qt::Key_F9);
    EXPECT_EQ(guardado("Pais"), "Reino de España");
}


// Compared whole by the tests below, so a change of wording in the window has to be made here too.
const QString kPregunta = "El cliente actual ha sufrido modificaciones. ¿Desea guardar los cambios?";

// Types into a box through the keyboard, the box having the focus as the user gives it.
void escribe(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    QApplication::processEvents();
    // Selecting everything makes the keys replace the old text, such as the code proposed for a
    // new client, instead of adding to it.
    caja->selectAll();
    QTest::keyClicks(caja, texto);
    QApplication::processEvents();
}

// Yes and No both end on the stored client 5, and only Cancel keeps the creation open, with the
// typed code and an empty name. The table has one row in all three cases.
TEST_F(Clientes, TypingAStoredCodeInANewClientAsksOnceAndShowsThatClient) {
    inserta_cliente(5, "ACME", "B1");
    struct Caso {
        Respuesta respuesta;
        bool muestra;
    } casos[] = {{Respuesta::Si, true}, {Respuesta::No, true}, {Respuesta::Cancelar, false}};
    for (const Caso& c : casos) {
        frmClientes& v = abre_ventana();
        teclea(Qt::Key_F2);
        escribe(v.campo(0), "5");
        // Queued just before Tab, because leaving the code field is what looks up the code and
        // asks.
        msg.responde(c.respuesta);
        teclea(Qt::Key_Tab);
        EXPECT_EQ(msg.textos_mostrados(), QStringList{kPregunta}) << static_cast<int>(c.respuesta);
        EXPECT_EQ(v.creando(), !c.muestra);
        EXPECT_EQ(v.campo(1)->text(), c.muestra ? "ACME" : "");
        EXPECT_EQ(v.campo(0)->text(), "5");
        EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT count(*) FROM Clientes").toInt(), 1);
        v.cancelar();
        msg.limpia();
    }
}

TEST_F(Clientes, EscapeInTheCodeOrNameFieldAsksBeforeDroppingWhatWasTyped) {
    inserta_cliente(1, "ACME", "B1");
    // There is no case for the code field of a stored client: that field is locked as soon as the
    // client is changed.
    struct Caso {
        int caja;
        bool nuevo;
        Respuesta respuesta;
        bool sigue_editando;
        const char* nombre_final;
    } casos[] = {
        {0, true, Respuesta::Cancelar, true, "NUEVO"},
        {1, true, Respuesta::Cancelar, true, "NUEVO"},
        {1, true, Respuesta::No, false, "ACME"},
        {0, true, Respuesta::Si, false, "NUEVO"},
        {1, false, Respuesta::Cancelar, true, "NUEVO"},
        {1, false, Respuesta::No, false, "ACME"},
    };
    for (const Caso& c : casos) {
        // The Yes case stores a new client; removing it lets the next rounds open on client 1
        // again.
        base_datos_empresa().Execute("DELETE FROM Clientes WHERE Codigo <> 1");
        frmClientes& v = abre_ventana();
        if (c.nuevo) teclea(Qt::Key_F2);
        escribe(v.campo(1), "NUEVO");
        // The NIF is needed for the Yes case, whose save would otherwise be refused.
        escribe(v.campo(13), "X1");
        if (c.caja == 0 && c.nuevo) v.campo(0)->setFocus();
        else v.campo(c.caja)->setFocus();
        QApplication::processEvents();
        msg.limpia();
        msg.responde(c.respuesta);
        teclea(Qt::Key_Escape);
        EXPECT_EQ(msg.textos_mostrados(), QStringList{kPregunta}) << c.caja << c.nuevo;
        // Cancel keeps the edit open with its text, No goes back to ACME, and Yes leaves the
        // window on the client just saved.
        EXPECT_EQ(v.creando() || v.modificado(), c.sigue_editando) << c.caja << c.nuevo;
        EXPECT_EQ(v.campo(1)->text(), c.nombre_final) << c.caja << c.nuevo;
        v.cancelar();
        msg.limpia();
    }
    // An unchanged client: nothing to ask.
    frmClientes& v = abre_ventana();
    v.campo(1)->setFocus();
    teclea(Qt::Key_Escape);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

TEST_F(Clientes, EmptyCodesOfOtherTablesStayEmptyAndNameNothing) {
    frmClientes& v = abre_ventana();
    teclea(Qt::Key_F2);
    v.campo(1)->setText("ACME");
    v.campo(13)->setText("B1");
    // A code missing from its table does not stop the save; the label beside the field says that
    // it does not exist. Fields 17 and 24 are left empty to show the difference.
    v.campo(14)->setText("77");
    teclea(Qt::Key_F9);
    ASSERT_FALSE(v.creando());
    const QString no_existe = v.nombre(14)->text();
    EXPECT_EQ(no_existe.trimmed(), "¡¡ NO EXISTE !!");
    for (int i : {17, 24}) {
        EXPECT_TRUE(v.campo(i)->text().isEmpty()) << i;
        EXPECT_TRUE(v.nombre(i)->text().isEmpty()) << i;
    }
    // The empty payment method is stored as NULL, not as 0 or an empty text.
    EXPECT_TRUE(base_datos_empresa().valor_consulta("SELECT [Forma de Pago] FROM Clientes").isNull());

    // Leaving the empty payment method by closing from its tab asks nothing.
    v.pestanas()->setCurrentIndex(1);
    v.campo(24)->setFocus();
    QApplication::processEvents();
    msg.limpia();
    v.close();
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
}

// A client stored with zone 0 and agent 0 (as a bulk change or an import leaves them): on a
// company made from the template they name none, and tabbing past them offers no creation.
TEST_F(Clientes, ZoneAndAgentZeroNameNoneAndOfferNothing) {
    inserta_cliente(1, "ACME", "B1");
    // Written straight to the table, because the window would not leave these zeros by itself for
    // fields left empty.
    base_datos_empresa().Execute("UPDATE Clientes SET Zona = 0, Representante = 0 WHERE Codigo = 1");
    frmClientes& v = abre_ventana();
    ASSERT_EQ(v.campo(1)->text(), "ACME");
    for (int i : {14, 17}) {
        EXPECT_EQ(v.campo(i)->text(), "0") << i;
        EXPECT_EQ(v.nombre(i)->text(), "[Sin Seleccionar]") << i;
    }
    msg.limpia();
    for (int i : {14, 17}) {
        // Brings forward the page that holds the field, since a control on a hidden page cannot
        // take the focus and Tab would start elsewhere.
        for (int t = 0; t < v.pestanas()->count(); ++t)
            if (v.pestanas()->widget(t)->isAncestorOf(v.campo(i))) v.pestanas()->setCurrentIndex(t);
        v.campo(i)->setFocus();
        QApplication::processEvents();
        teclea(Qt::Key_Tab);
    }
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_FALSE(v.modificado());
}

// Keys for commands are pressed while the client has unsaved edits. The question must come first,
// and the command may go on only if a stored client is left to act on.
TEST_F(Clientes, CommandsOnTheClientActOnlyOnAStoredOne) {
    inserta_cliente(1, "ACME", "B1");
    frmClientes& v = abre_ventana();
    teclea(Qt::Key_F2);
    v.campo(1)->setText("NUEVO");
    // Cancel and No leave nothing to act on: only the question is shown.
    for (Respuesta r : {Respuesta::Cancelar, Respuesta::No}) {
        // Starts another new client only if the round before ended the creation, so there is
        // unsaved typing to ask about.
        if (!v.creando()) teclea(Qt::Key_F2), v.campo(1)->setText("NUEVO");
        msg.limpia();
        msg.responde(r);
        teclea(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(msg.textos_mostrados(), QStringList{kPregunta}) << static_cast<int>(r);
    }
    // A Yes whose save is refused stops the command too.
    teclea(Qt::Key_F2);
    v.campo(1)->setText("NUEVO");
    msg.limpia();
    msg.responde(Respuesta::Si);
    teclea(Qt::Key_F, Qt::ControlModifier);
    // Two texts and no more: the question and the refused save. Anything the command showed would
    // come as a third.
    EXPECT_EQ(msg.textos_mostrados(), QStringList({kPregunta, "NIF/CIF:. Campo a rellenar obligatorio."}));
    EXPECT_TRUE(v.creando());
    // Saved by Yes, the command then acts on the new client.
    v.campo(13)->setText("B2");
    msg.limpia();
    msg.responde(Respuesta::Si);
    teclea(Qt::Key_A, Qt::ControlModifier);
    ASSERT_FALSE(v.creando());
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT count(*) FROM Clientes").toInt(), 2);
    // The command's own text is not fixed here; it is enough that something follows the question.
    ASSERT_GE(msg.textos_mostrados().size(), 2);
    EXPECT_EQ(msg.textos_mostrados().first(), kPregunta);
    // F5 on an analysis tab asks first as well.
    v.campo(1)->setText("OTRO");
    v.pestanas()->setCurrentIndex(4);
    msg.limpia();
    msg.responde(Respuesta::Cancelar);
    teclea(Qt::Key_F5);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{kPregunta});
    EXPECT_TRUE(v.modificado());
}

TEST_F(Clientes, AnnotationsDrawInTheWindowColourOnAFreshInstallation) {
    inserta_cliente(1, "ACME", "B1");
    escribe_anotaciones(base_datos_empresa(), "Clientes", "1", {{"a", "uno"}, {"b", "dos"}});
    frmClientes& v = abre_ventana();
    v.pestanas()->setCurrentIndex(7);
    QTableWidget* g = v.anotaciones()->rejilla();
    ASSERT_EQ(g->rowCount(), 2);
    // The first row is white and the second has the default window colour. The style sheet is
    // checked too, because a black background set there would not show in the items' own colours.
    EXPECT_EQ(g->item(0, 0)->background().color(), QColor(Qt::white));
    EXPECT_EQ(g->item(1, 1)->background().color(), color_rgb(EstadoPrograma::ColorVentanaDefecto));
    EXPECT_FALSE(g->styleSheet().contains("background: #000000")) << g->styleSheet().toStdString();
}

// Two years of monthly figures drawn in the window's own size: the month captions are whole (in
// their short form when upright ones would leave the bars no room), the amounts are not cut, and
// the bars keep most of the chart's height.
TEST_F(Clientes, TheMonthlyChartKeepsItsBarsAndCaptionsWhole) {
    inserta_cliente(1, "ACME", "B1");
    // The clock is set before the window opens, so that the 24 months inserted, January 2025 to
    // December 2026, end in the current one.
    reloj(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    instala_motor_prueba();
    // One invoice a month, with one line tied to it by number. The amounts rise by 1,000, from
    // 1,000 in the first month to 24,000 in the last.
    for (int m = 0; m < 24; ++m) {
        base_datos_empresa().Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente) VALUES (?, ?, 1)",
                                     {2500001 + m, QDate(2025, 1, 10).addMonths(m)});
        base_datos_empresa().Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Cantidad, Precio) VALUES (?, 1, 1, ?)",
                                     {2500001 + m, 1000.0 * (m + 1)});
    }
    frmClientes& v = abre_ventana();
    v.pestanas()->setCurrentIndex(5);
    // The figures are worked out first and the chart is opened afterwards, so it has data to draw.
    v.findChild<QToolButton*>("toolAcumuladosActualizar")->click();
    v.findChild<QToolButton*>("toolAcumuladosGrafico")->click();
    auto* g = v.findChild<QChartView*>("graAcumulados");
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->isVisible());
    // Collects the texts visible in the chart from both kinds of text item. Hidden items are
    // passed over, so a caption that exists but is not shown does not count.
    const auto visibles = [g] {
        QStringList r;
        for (QGraphicsItem* i : g->scene()->items()) {
            if (!i->isVisible()) continue;
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(i)) r << t->document()->toPlainText();
            if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i)) r << t->text();
        }
        return r;
    };
    // The chart lays itself out from the event loop: its captions are made by that layout.
    ASSERT_TRUE(espera_a_que([&] { return g->chart()->plotArea().height() > 0 && visibles().contains("dic 26"); }))
        << visibles().join('|').toStdString();
    EXPECT_GE(g->chart()->plotArea().height(), 0.6 * g->height()) << g->chart()->plotArea().height() << " of " << g->height();
    const QStringList textos = visibles();
    for (const char* mes : {"ene 25", "sep 25", "dic 26"}) EXPECT_TRUE(textos.contains(mes)) << mes << textos.join('|').toStdString();
    // The largest line is 24,000, so 30.000 is a mark of the amounts scale and not the amount of a
    // line.
    EXPECT_TRUE(textos.contains("30.000")) << textos.join('|').toStdString();
    // Looks for a shortened caption in both spellings, three dots and the single ellipsis
    // character.
    for (const QString& t : textos) EXPECT_FALSE(t.contains("...") || t.contains(QChar(0x2026))) << t.toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
