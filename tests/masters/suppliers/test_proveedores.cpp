/*
 * Exercises the supplier window from opening to saving, and the figures behind its analysis tabs.
 * The tests put rows straight into the company database, open the window, act on it by keys or
 * direct calls, and then check fields, list, log, stored rows and the messages recorded by msg.
 * Replies to questions and prompts are queued before the action that asks, because the action does
 * not return until it has its answer. The later tests use a second fixture with the totals engine
 * installed, and some of them call the figure functions without a window.
 */
#include "PruebaProveedores.h"
#include "AcumuladosPrueba.h"
#include "VistasPrueba.h"

#include "BaseDatosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "core/widgets/RegistroVentanas.h"
#include "masters/clients/frmClientes.h"
#include "masters/common/RejillaAnotaciones.h"
#include "masters/suppliers/LogicaProveedores.h"
#include "masters/suppliers/frmProveedores.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/dialogs/Anotaciones.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using Proveedores = PruebaProveedores;

// The name must be that of a combo box in the window, since the search result is used unchecked.
QString combo(frmProveedores& v, const char* nombre) {
    return v.findChild<QComboBox*>(QString::fromLatin1(nombre))->currentText();
}

bool boton_activo(frmProveedores& v, const QString& texto) {
    for (const auto& b : v.ribbon()->modelo().botones())
        if (b.ButtonCaption == texto) return b.ButtonEnabled;
    // An unknown caption also reads as disabled. The caption has to match in full, ampersand
    // included.
    return false;
}

TEST_F(Proveedores, NewSupplierIsProposedRefusedWithoutNameCreatedChangedAndKeptOnCancel) {
    frmProveedores& v = abre_proveedores();
    // With no supplier stored there is no record to edit, so the name field starts disabled.
    EXPECT_FALSE(v.campo(1)->isEnabled());
    EXPECT_EQ(v.ribbon()->modelo().botones().size(), 16u);
    EXPECT_EQ(v.ribbon()->modelo().botones()[7].ButtonToolTip, "Último (Ctrl+Mayus+flecha der.)");

    pulsa(Qt::Key_F2);
    EXPECT_TRUE(v.creando());
    EXPECT_EQ(v.campo(0)->text(), "1");
    EXPECT_EQ(v.campo(21)->text(), "0");
    EXPECT_EQ(combo(v, "comImpuestos"), "Solo I.V.A.");
    EXPECT_EQ(combo(v, "comPortes"), "Debidos");
    EXPECT_EQ(v.campo(42)->text(), "15-06-2026");

    // F9 saves. The refusal has to leave the new record open and write nothing to the log.
    pulsa(Qt::Key_F9);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Razón Social:. Campo a rellenar obligatorio."}));
    EXPECT_TRUE(v.creando());
    EXPECT_TRUE(log().isEmpty());

    v.campo(0)->setText("42");
    v.campo(1)->setText("ACME");
    pulsa(Qt::Key_F9);
    EXPECT_FALSE(v.creando());
    ASSERT_EQ(log().size(), 1);
    EXPECT_TRUE(log().last().endsWith("CREACION proveedor  cod. 42")) << log().last().toStdString();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Proveedores WHERE Codigo = 42 AND Impuestos = 'I' AND Portes = 'D'"), 1);
    ASSERT_EQ(v.lista()->model()->rowCount(), 1);
    // The list pads codes to six digits, while the code field shows them as typed.
    EXPECT_EQ(v.lista()->model()->index(0, 0).data().toString(), "000042");

    v.campo(1)->setText("ACME SL");
    EXPECT_TRUE(v.modificado());
    EXPECT_TRUE(boton_activo(v, "&Guardar"));
    pulsa(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(log().last().endsWith("MODIFICACION proveedor  cod. 42"));
    EXPECT_EQ(v.lista()->model()->index(0, 1).data().toString(), "ACME SL");

    // A taken code keeps what was typed and proposes the next free one.
    SaveSetting("Opciones", "chkReciclaje", "Si");
    msg.limpia();
    pulsa(Qt::Key_F2);
    // This second proposal, made with chkReciclaje at Si, starts from "Exento" where the first one
    // started from "Solo I.V.A.".
    EXPECT_EQ(combo(v, "comImpuestos"), "Exento");
    EXPECT_EQ(v.campo(0)->text(), "43");
    v.campo(0)->setText("42");
    v.campo(1)->setText("OTRO");
    v.guardar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Este código ya existe."}));
    EXPECT_EQ(v.campo(0)->text(), "43");
    EXPECT_EQ(v.campo(1)->text(), "OTRO");
    EXPECT_TRUE(v.creando());

    // Closing asks; Cancel keeps the window and the edits.
    msg.limpia();
    // The reply is queued first because close() asks its question before it returns.
    msg.responde(Respuesta::Cancelar);
    v.close();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"El proveedor actual ha sufrido modificaciones. ¿Desea guardar los cambios?"}));
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.campo(1)->text(), "OTRO");
    EXPECT_TRUE(v.creando());
}

TEST_F(Proveedores, SearchFindsASupplierThroughTheSearchDialog) {
    inserta_proveedor(5, "ACME");
    inserta_proveedor(9, "ZETA");
    frmProveedores& v = abre_proveedores();
    // The window opens on the highest code, 9, so ending on 5 shows that the search moved it.
    EXPECT_EQ(v.campo(0)->text(), "9");
    // F3 opens a modal dialog, and pulsa does not return until that closes. The timer is therefore
    // set beforehand, and its lambda runs inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        QWidget* b = QApplication::activeModalWidget();
        // When no modal widget is reported as active, the dialog is looked for among the visible
        // top-level windows by its object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!b && w->objectName() == "frmBuscar" && w->isVisible()) b = w;
        ASSERT_NE(b, nullptr);
        // The grid has to be filled before its rows can be searched.
        ejecuta_comando(b, "Actualizar");
        auto* rejilla = b->findChild<QTableView*>("lvRegistros");
        // Codes are compared as numbers, so a padded "000005" matches as well.
        for (int f = 0; f < rejilla->model()->rowCount(); ++f)
            if (rejilla->model()->index(f, 0).data().toString().toInt() == 5)
                rejilla->setCurrentIndex(rejilla->model()->index(f, 0));
        ejecuta_comando(b, "Seleccionar");
    });
    pulsa(Qt::Key_F3);
    EXPECT_EQ(v.campo(0)->text(), "5");
    EXPECT_EQ(v.campo(1)->text(), "ACME");
}

TEST_F(Proveedores, DeleteRefusesProtectedAndReferencedSuppliersAndTakesNotesAndPricesAlong) {
    inserta_proveedor(0, "VARIOS");
    for (int c : {2, 3, 4, 5, 6, 7}) inserta_proveedor(c, c == 5 ? "ACME" : "P");
    BaseDatos& bd = base_datos_empresa();
    // Each refused supplier has one link of its own: 2 an invoice, 3 a payment, 4 an article as
    // first supplier and 7 an article as second. Supplier 5 has just a purchase price and a note,
    // which do not block the deletion but go with it.
    bd.Execute("INSERT INTO [Cabecera Facturas de Compra] (Numero, Proveedor) VALUES (1, 2)");
    bd.Execute("INSERT INTO [Pagos a Proveedores] (Numero, Proveedor) VALUES (1, 3)");
    bd.Execute("INSERT INTO Articulos (Referencia, Proveedor) VALUES ('A1', 4)");
    bd.Execute("INSERT INTO Articulos (Referencia, [Proveedor 2]) VALUES ('A2', 7)");
    bd.Execute("INSERT INTO [Precios Compra] (Articulo, Proveedor) VALUES ('A1', 5)");
    escribe_anotaciones(bd, "Proveedores", "5", {{"01-01-2026", "Llamar"}});
    frmProveedores& v = abre_proveedores();

    struct Caso {
        qint32 codigo;
        QString mensaje;
    } casos[] = {{0, "Imposible eliminar el proveedor con este código."},
                 {2, "Imposible eliminar el proveedor con documentos, pagos o artículos."},
                 {3, "Imposible eliminar el proveedor con documentos, pagos o artículos."},
                 {4, "Imposible eliminar el proveedor con documentos, pagos o artículos."},
                 {7, "Imposible eliminar el proveedor con documentos, pagos o artículos."}};
    for (const Caso& c : casos) {
        msg.limpia();
        // busca moves the record and muestra_registro brings the fields into line with it. Both
        // are needed before eliminar, which acts on the current supplier.
        ASSERT_TRUE(v.registro().busca(c.codigo));
        v.muestra_registro();
        v.eliminar();
        // The refusal is the sole message, so no confirmation was asked for a supplier that cannot
        // go.
        EXPECT_EQ(msg.textos_mostrados(), QStringList{c.mensaje}) << c.codigo;
        // All seven suppliers are still there: 0 and 2 to 7.
        EXPECT_EQ(cuenta("SELECT count(*) FROM Proveedores"), 7);
    }

    msg.limpia();
    ASSERT_TRUE(v.registro().busca(5));
    v.muestra_registro();
    msg.responde(Respuesta::Si);
    v.eliminar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Confirma la eliminación del proveedor \n5 - ACME"}));
    EXPECT_TRUE(log().last().endsWith("ELIMINACION proveedor  5"));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Precios Compra]"), 0);
    // After the deletion the window steps back to 4, although 6 still follows.
    EXPECT_EQ(v.campo(0)->text(), "4");
    // The padded text is what the list displays, so an empty match means that the row has left it.
    EXPECT_TRUE(v.lista()->model()->match(v.lista()->model()->index(0, 0), Qt::DisplayRole, "000005", -1, Qt::MatchExactly).isEmpty());
}

TEST_F(Proveedores, DuplicateAsksForDigitsRefusesATakenCodeAndNeedsTheRight) {
    inserta_proveedor(42, "ACME", "B1");
    frmProveedores& v = abre_proveedores();
    // Both replies are used up by a single call. "x7" is refused for its letter and the code is
    // asked for again, then 42 is refused because it is the code of the supplier being copied.
    msg.responde_texto("x7");
    msg.responde_texto("42");
    v.duplicar();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Solo se permiten códigos numéricos", "Ya existe un proveedor con ese código."}));

    derechos({"C51"});
    msg.limpia();
    v.duplicar();
    // No reply is queued here, and the refusal about the right is the one message expected.
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"El usuario actual PEPE no tiene acceso a esta opción."}));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Proveedores"), 1);

    // With the user's own rights back, the same call goes through. The copy takes the name of 42
    // under the new code, and the window moves on to it.
    derechos(derechos_usuario());
    msg.limpia();
    msg.responde_texto("43");
    v.duplicar();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Proveedores WHERE Codigo = 43 AND [Razon Social] = 'ACME'"), 1);
    EXPECT_TRUE(log().last().endsWith("DUPLICADO proveedor  43"));
    EXPECT_EQ(v.campo(0)->text(), "43");
}

TEST_F(Proveedores, RequestsHandedOverActOnce) {
    inserta_proveedor(4, "DELTA");
    // The window is built by hand because the request has to be set before it is shown, and
    // because abre_proveedores expects an opening without messages.
    prov = std::make_unique<frmProveedores>();
    prov->setProperty("CodigoBusqueda", "5");
    prov->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"No se encontró el proveedor  con código 5"}));
    // A later activation does not repeat it.
    prov->campo(1)->setText("DELTA SA");
    // Sending the event directly imitates a return to the window without depending on the desktop.
    // A repeated search would add a second message or overwrite the edited name.
    QEvent activacion(QEvent::ActivationChange);
    QApplication::sendEvent(prov.get(), &activacion);
    QApplication::processEvents();
    EXPECT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_EQ(prov->campo(1)->text(), "DELTA SA");
    msg.responde(Respuesta::No);
    prov.reset();

    msg.limpia();
    prov = std::make_unique<frmProveedores>();
    // A quick creation opens straight into a new record with the requested code, and a successful
    // save closes the window.
    prov->setProperty("AltaRapida", "77");
    prov->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(prov->creando());
    EXPECT_EQ(prov->campo(0)->text(), "77");
    // Tab 6 holds the annotations, which are not offered during a quick creation.
    EXPECT_FALSE(prov->pestanas()->isTabEnabled(6));
    prov->campo(1)->setText("NUEVO");
    prov->guardar();
    EXPECT_FALSE(prov->isVisible());
    EXPECT_EQ(cuenta("SELECT count(*) FROM Proveedores WHERE Codigo = 77"), 1);
    // Supplier 4 and the new 77: the edit to "DELTA SA" added no row.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Proveedores"), 2);

    // Back from a quick creation elsewhere, the focus returns to the field that asked.
    prov = std::make_unique<frmProveedores>();
    prov->show();
    QApplication::processEvents();
    // The property holds the index of the field that asked. The activation must use it once and
    // reset it to 0, or later activations would pull the focus back again.
    prov->setProperty("CreandoAlta", 24);
    QApplication::sendEvent(prov.get(), &activacion);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), prov->campo(24));
    EXPECT_EQ(prov->property("CreandoAlta").toInt(), 0);
}

TEST_F(Proveedores, FieldEntryFormatsChecksAndWarns) {
    for (const char* s : {"ComprobarProvincia", "ComprobarCreacionNIF"}) SaveSetting("Opciones", s, "Si");
    inserta_proveedor(12, "ACME", "B12345678");
    inserta_proveedor(13, "OTRO", "Z");
    frmProveedores& v = abre_proveedores();

    v.campo(22)->clear();
    v.campo(22)->setFocus();
    // Typed keys turn the point into a comma. Text put in with setText waits for sale_campo, which
    // formats 7 as 7,00.
    QTest::keyClicks(v.campo(22), "12.5");
    EXPECT_EQ(v.campo(22)->text(), "12,5");
    v.campo(22)->setText("7");
    v.sale_campo(22);
    EXPECT_EQ(v.campo(22)->text(), "7,00");
    // An empty amount stays empty on leaving the field and does not become a zero.
    v.campo(43)->clear();
    v.sale_campo(43);
    EXPECT_EQ(v.campo(43)->text(), "");

    // The postal code is padded to five digits first, because its first two name the province:
    // 08001 gives 08, Barcelona, where the unpadded 8001 would give 80.
    v.campo(4)->setText("8001");
    v.sale_campo(4);
    EXPECT_EQ(v.campo(4)->text(), "08001");
    EXPECT_EQ(v.campo(6)->text(), "Barcelona");
    // Field 38 is given the same code, but leaving it must not fill in field 40.
    v.campo(40)->clear();
    v.campo(38)->setText("8001");
    v.sale_campo(38);
    EXPECT_EQ(v.campo(40)->text(), "");

    // The window stands on 13, the highest code, so giving it the NIF of 12 makes a duplicate with
    // another supplier.
    v.campo(13)->setText("B12345678");
    v.sale_campo(13);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"¡ADVERTENCIA! Ya existe el proveedor \n12 - ACME\ncon el mismo NIF: B12345678"}));

    // Wrong typed control digits are told whatever "ComprobarDC" says.
    msg.limpia();
    // The right digits are 45. Bank and branch give a weighted sum of 95, which leaves 7 modulo
    // 11, and 11 - 7 = 4. The account gives 105, which leaves 6, and 11 - 6 = 5. The typed 46 is
    // therefore wrong in its second digit.
    v.campo(33)->setText("2100");
    v.campo(34)->setText("0418");
    v.campo(35)->setText("46");
    v.campo(36)->setText("0200051332");
    v.sale_campo(36);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Error, el dígito de control no es correcto. Revise todos los campos bancarios."}));

    v.campo(33)->setText("0049");
    v.campo(34)->setText("1500");
    v.campo(35)->setText("05");
    v.campo(36)->setText("1234567892");
    // The lower-case country code is accepted and comes out in capitals. With E as 14, S as 28 and
    // two zeros appended, the account number leaves 38 modulo 97, and 98 - 38 = 60.
    msg.responde_texto("es");
    v.calcula_iban();
    EXPECT_EQ(v.campo(48)->text(), "ES60");
    // An empty or cancelled prompt leaves the field alone.
    for (std::optional<QString> r : {std::optional<QString>(""), std::optional<QString>()}) {
        msg.responde_texto(r);
        v.calcula_iban();
        EXPECT_EQ(v.campo(48)->text(), "ES60");
    }

    struct Riesgo {
        qint16 moneda;
        const char* importe;
        // The same sum in both directions: 1.000 euros times 166.386 are 166.386 pesetas, with the
        // point grouping thousands. Pesetas are shown without decimals and euros with two.
        const char* ayuda;
    } riesgos[] = {{2, "1.000", "Pesetas 166.386"}, {1, "166.386", "Euros 1.000,00"}};
    estado().RelacionMonedas = 166.386;
    for (const Riesgo& r : riesgos) {
        estado().MonedaPrincipal = r.moneda;
        v.campo(43)->setText(r.importe);
        // The tooltip follows the text at once, without the field being left.
        EXPECT_EQ(v.campo(43)->toolTip(), r.ayuda);
    }
}

TEST_F(Proveedores, ListRowsArePaddedAndANewSupplierJoinsOnSave) {
    inserta_proveedor(7, "SIETE");
    frmProveedores& v = abre_proveedores();
    ASSERT_EQ(v.lista()->model()->rowCount(), 1);
    EXPECT_EQ(v.lista()->model()->index(0, 0).data().toString(), "000007");
    // The new record is proposed as 8, the code after 7, and the list is expected to hold it once
    // saved.
    v.anadir();
    v.campo(1)->setText("OCHO");
    v.guardar();
    ASSERT_EQ(v.lista()->model()->rowCount(), 2);
    EXPECT_EQ(v.lista()->model()->match(v.lista()->model()->index(0, 0), Qt::DisplayRole, "000008", -1, Qt::MatchExactly).size(), 1);
    // The saved supplier also becomes the current row of the list.
    EXPECT_EQ(v.lista()->currentIndex().siblingAtColumn(1).data().toString(), "OCHO");

    // Leaving the quick search box finds by name; passing through it empty moves nowhere.
    auto* b = v.findChild<QLineEdit*>("bdBusqueda");
    // The search runs when the box loses the focus, so the test enters it, types and moves to
    // another field. "SI" finds SIETE by the start of its name, and the box is emptied afterwards.
    b->setFocus();
    b->setText("SI");
    v.campo(2)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(v.campo(0)->text(), "7");
    EXPECT_TRUE(b->text().isEmpty());
    // List and record are both put back on 8 first, so that an unwanted move by the empty search
    // would show.
    v.lista()->setCurrentIndex(v.lista()->model()->match(v.lista()->model()->index(0, 0), Qt::DisplayRole, "000008", -1, Qt::MatchExactly).first());
    ASSERT_TRUE(v.registro().busca(8));
    v.muestra_registro();
    b->setFocus();
    v.campo(2)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(v.campo(0)->text(), "8");
}

TEST_F(Proveedores, AnnotationsWrapLoadInLineOrderAndDeletingALineMarksTheSupplier) {
    // At 51 characters the text is one over the limit of 50. It is cut after the space, which
    // stays with the first part: 29 + 1 = 30, then 21. Text without a space is cut hard at 50.
    QString texto = QString(29, 'a') + ' ' + QString(21, 'b');
    ASSERT_EQ(texto.size(), 51);
    const QStringList partes = parte_descripcion(texto);
    ASSERT_EQ(partes.size(), 2);
    EXPECT_EQ(partes[0].size(), 30);
    EXPECT_EQ(partes[1].size(), 21);
    EXPECT_EQ(parte_descripcion(QString(60, 'x')), QStringList({QString(50, 'x'), QString(10, 'x')}));

    inserta_proveedor(1, "ACME");
    BaseDatos& bd = base_datos_empresa();
    // The lines are stored out of order on purpose, so that reading them as inserted would give 7,
    // 1, 3.
    for (int linea : {7, 1, 3})
        bd.Execute("INSERT INTO Anotaciones (Fichero, Codigo, Linea, Fecha, Descripcion) VALUES "
                   "('Proveedores', '1', ?, '', ?)",
                   {linea, QString("linea %1").arg(linea)});
    frmProveedores& v = abre_proveedores();
    v.pestanas()->setCurrentIndex(6);
    const auto lineas = v.anotaciones()->lineas();
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(lineas[0].descripcion, "linea 1");
    EXPECT_EQ(lineas[1].descripcion, "linea 3");
    EXPECT_EQ(lineas[2].descripcion, "linea 7");

    // Loading the lines must not count as a change, otherwise the check after the deletion would
    // prove nothing.
    EXPECT_FALSE(boton_activo(v, "&Guardar"));
    v.anotaciones()->rejilla()->setCurrentCell(0, 0);
    v.anotaciones()->anotacion_eliminar();
    EXPECT_TRUE(boton_activo(v, "&Guardar"));
    v.guardar();
    const auto guardadas = lee_anotaciones(bd, "Proveedores", "1");
    ASSERT_EQ(guardadas.size(), 2u);
    EXPECT_EQ(guardadas[0].descripcion, "linea 3");
}

TEST_F(Proveedores, ARefusedSaveShowsTheErrorLogsNothingAndKeepsTheEdits) {
    inserta_proveedor(1, "ACME");
    // The trigger makes the database itself refuse any update of a supplier, so the save passes
    // the window's own checks and fails while writing.
    base_datos_empresa().Execute("CREATE TRIGGER no_cambia BEFORE UPDATE ON Proveedores "
                                 "BEGIN SELECT RAISE(ABORT, 'cerrado'); END");
    frmProveedores& v = abre_proveedores();
    v.pestanas()->setCurrentIndex(6);
    // A pending note joins the edit to check that supplier and notes are saved together: when the
    // supplier's row fails, no note may remain.
    v.anotaciones()->anotacion_nueva();
    v.campo(1)->setText("OTRO");
    v.guardar();
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº "));
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(v.modificado());
    EXPECT_EQ(v.campo(1)->text(), "OTRO");
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones"), 0);
    msg.responde(Respuesta::Si);
    // The trigger is still in place, so Si leads to another failed save, and pregunta_guardar
    // answers true in that case.
    EXPECT_TRUE(v.pregunta_guardar());
}

TEST_F(Proveedores, AnUnknownTaxLetterIsKeptOnSave) {
    inserta_proveedor(1, "ACME");
    // No entry of the combo stands for P, so nothing is selected. Saving a change to another field
    // must not replace the stored letter with a blank or a default.
    base_datos_empresa().Execute("UPDATE Proveedores SET Impuestos = 'P'");
    frmProveedores& v = abre_proveedores();
    EXPECT_EQ(v.findChild<QComboBox*>("comImpuestos")->currentIndex(), -1);
    v.campo(2)->setText("TITULAR");
    v.guardar();
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT Impuestos FROM Proveedores").toString(), "P");
}

TEST_F(Proveedores, AnalysisTabsAskThePasswordAndNeedTheTotalsEngine) {
    // The password is stored encrypted, and it is set before the window opens.
    SaveSetting("Opciones", "Contraseña0", cifra_clave("clave", 1000));
    inserta_proveedor(1, "ACME");
    frmProveedores& v = abre_proveedores();
    v.pestanas()->setCurrentIndex(3);
    msg.responde_texto("mala");
    // F5 calculates the tab in view, so tab 3 is selected first. A wrong password stops it before
    // any row is filled.
    pulsa(Qt::Key_F5);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Contraseña incorrecta. Acceso denegado."}));
    EXPECT_EQ(prueba::filas(v.estadisticas()), 0);

    msg.limpia();
    msg.responde_texto("clave");
    // The right password lets the calculation start, and only then does the missing engine come to
    // light.
    v.calcula_estadisticas();
    // A missing engine is a fault of the program's wiring, told as an error.
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Se ha producido el error nº 429.\nEl servicio total_documento no está instalado."}));

    instala_motor_prueba();
    msg.limpia();
    // No reply is queued this time and the rows still appear, so a password accepted once is not
    // asked for again in this window.
    v.calcula_estadisticas();
    ASSERT_EQ(prueba::filas(v.estadisticas()), 9);
    EXPECT_EQ(prueba::texto(v.estadisticas(), 0, 0), "Saldo Actual");
    EXPECT_EQ(prueba::texto(v.estadisticas(), 1, 0), "Nº Total Facturas");
    EXPECT_EQ(prueba::texto(v.estadisticas(), 1, 1), "0");
    // Row 5 is the date of the last invoice, left blank for a supplier that has none.
    EXPECT_EQ(prueba::texto(v.estadisticas(), 5, 1), "");
    // The accepted password must not be left behind in the settings.
    EXPECT_TRUE(GetSetting("Opciones", "UltimaPwd0").isEmpty());
}

// Gives the figure tests the totals engine and a single supplier, 1, to which both helpers attach
// what they insert.
class FigurasProveedores : public PruebaProveedores {
protected:
    void SetUp() override {
        PruebaProveedores::SetUp();
        instala_motor_prueba();
        inserta_proveedor(1, "ACME");
    }
    // Writes a header and one line with quantity 1, so that the amount is also the document's
    // total. The type completes both table names, which lets the same helper write orders and
    // rectifying invoices. A database passed in takes the place of the open company.
    void factura(const char* tipo, int numero, const QDate& fecha, double importe,
                 BaseDatos* bd = nullptr) {
        BaseDatos& b = bd ? *bd : base_datos_empresa();
        b.Execute(QString("INSERT INTO [Cabecera %1] (Numero, Fecha, Proveedor) VALUES (?, ?, 1)").arg(tipo),
                  {numero, fecha});
        b.Execute(QString("INSERT INTO [Lineas %1] (Numero, Linea, Cantidad, Precio) VALUES (?, 1, 1, ?)").arg(tipo),
                  {numero, importe});
    }
    // Amounts are in currency 2, the euro. The state matters to the figures: statistics count
    // "Pagado" and leave "Pendiente" out.
    void pago(int numero, const QDate& vencimiento, double importe, const char* estado = "Pagado") {
        base_datos_empresa().Execute(
            "INSERT INTO [Pagos a Proveedores] (Numero, Proveedor, Vencimiento, Importe, Estado, Moneda) "
            "VALUES (?, 1, ?, ?, ?, 2)",
            {numero, vencimiento, importe, estado});
    }
};

TEST_F(FigurasProveedores, DocumentsBalanceCountsInvoicesLessPaymentsAndLeavesOrdersOut) {
    factura("Facturas de Compra", 1, QDate(2026, 5, 1), 100);
    pago(1, QDate(2026, 5, 30), 40, "Pendiente");
    factura("Pedidos a Proveedores", 1, QDate(2026, 5, 2), 500);
    factura("Facturas Rectificativas de Compra", 1, QDate(2026, 5, 3), -20);
    frmProveedores& v = abre_proveedores();
    v.calcula_documentos();
    ASSERT_EQ(prueba::filas(v.documentos()), 4);
    // The rectifying invoice, negative as stored, lowers the balance.
    EXPECT_EQ(v.nombre(50)->text(), "40,00");
    EXPECT_EQ(v.findChild<QLabel*>("Label50")->text(), "Saldo:");
    prueba::selecciona(v.documentos(), {0});   // the order
    v.filtra_documentos();
    // With just the order left in view, nothing counts towards the balance.
    EXPECT_EQ(v.nombre(51)->text(), "0,00");

    // Another kind empties the list and sums.
    auto* tipos = v.findChild<QComboBox*>("comTipDocumentos");
    tipos->setCurrentText("Pedidos a Proveedores");
    // setCurrentText does not emit activated, which Qt keeps for a user's choice, so the test
    // emits it itself.
    emit tipos->activated(tipos->currentIndex());
    EXPECT_EQ(prueba::filas(v.documentos()), 0);
    EXPECT_EQ(v.findChild<QLabel*>("Label50")->text(), "Suma:");
    v.calcula_documentos();
    EXPECT_EQ(v.nombre(50)->text(), "500,00");

    // A supplier without documents.
    base_datos_empresa().Execute("DELETE FROM [Cabecera Pedidos a Proveedores]");
    v.calcula_documentos();
    // A supplier without documents gets one row that says so, not an empty list.
    ASSERT_EQ(prueba::filas(v.documentos()), 1);
    EXPECT_EQ(prueba::texto(v.documentos(), 0, 0), "[Ninguno]");
}

TEST_F(FigurasProveedores, StatisticsCountPaidPaymentsAndTheFirstAndLastInvoice) {
    factura("Facturas de Compra", 1, QDate(2026, 2, 1), 100);
    factura("Facturas de Compra", 2, QDate(2026, 4, 1), 50);
    pago(1, QDate(2026, 3, 1), 40);
    pago(2, QDate(2026, 3, 1), 70, "Pendiente");
    // The empty filter takes in all dates, and the list with one empty name stands for the open
    // company alone.
    const auto filas = estadisticas_proveedor(1, {}, {QString()}, false);
    ASSERT_EQ(filas.size(), 9u);
    // The balance is 150 - 40 = 110: the pending 70 counts neither there nor among the payments.
    // The last invoice comes before the first, each as a date and its amount.
    const QStringList esperado = {"110,00", "2", "150,00", "1", "40,00", "01-04-2026", "50,00", "01-02-2026", "100,00"};
    for (std::size_t i = 0; i < filas.size(); ++i) EXPECT_EQ(filas[i].second, esperado[static_cast<int>(i)]) << filas[i].first.toStdString();

    FiltroFechas marzo{true, QDate(2026, 3, 1), QDate(2026, 4, 1)};
    const auto filtradas = estadisticas_proveedor(1, marzo, {QString()}, false);
    EXPECT_EQ(filtradas[1].second, "1");   // the invoice on the last day counts
    // The February invoice falls outside the range, so the one of 1 April is both first and last.
    EXPECT_EQ(filtradas[7].second, "01-04-2026");
    // The final flag adds four rows to the usual nine.
    EXPECT_EQ(estadisticas_proveedor(1, {}, {QString()}, true).size(), 13u);
}

TEST_F(FigurasProveedores, AccumulatedFiguresRunFromTheOldestInvoiceToThisMonth) {
    const QDate hoy(2027, 2, 10);
    factura("Facturas de Compra", 1, QDate(2026, 11, 5), 100);
    factura("Facturas de Compra", 2, QDate(2026, 11, 20), 100);
    factura("Facturas de Compra", 3, QDate(2027, 1, 3), 100);
    factura("Facturas de Compra", 4, QDate(2027, 3, 3), 100);   // after this month: nowhere
    pago(1, QDate(2026, 12, 1), 40);
    pago(2, QDate(2026, 12, 2), 40, "Pendiente");
    // The day is passed in, so the months do not depend on the clock.
    const auto acumulados = [](const QDate& hoy) {
        return textos_acumulados(acumulados_proveedor(1, {QString()}, false, hoy), formatos_acumulados(false));
    };
    const auto filas = acumulados(hoy);
    // Four months, November to February, plus the sum and the monthly average. December has no
    // invoice but keeps its row.
    ASSERT_EQ(filas.size(), 6u);
    EXPECT_EQ(filas[0][0], "noviembre 2026");
    EXPECT_EQ(filas[3][0], "febrero 2027");
    EXPECT_EQ(filas[0][1], "2");
    // The pending payment of December is not counted.
    EXPECT_EQ(filas[1][3], "1");
    EXPECT_EQ(filas[4], QStringList({"Suma", "3", "300,00", "1", "40,00"}));
    EXPECT_EQ(filas[5][0], "Media Mensual");
    // Averages divide by the four months: 3 / 4 = 0,75 invoices and 300 / 4 = 75,00.
    EXPECT_EQ(filas[5][1], "0,75");
    EXPECT_EQ(filas[5][2], "75,00");

    const auto dos = acumulados(QDate(2026, 12, 31));
    ASSERT_EQ(dos.size(), 4u);
    EXPECT_EQ(dos[3][1], "1");   // two invoices in two months
    base_datos_empresa().Execute("UPDATE [Cabecera Facturas de Compra] SET Fecha = '2026-12-01' WHERE Numero = 3");
    // Moving the January invoice into December makes it 3 invoices in 2 months.
    EXPECT_EQ(acumulados(QDate(2026, 12, 31))[3][1], "1,5");
}

TEST_F(FigurasProveedores, OtherCompaniesAreReadOnlyWhenTheirPasswordWasGiven) {
    factura("Facturas de Compra", 1, QDate(2026, 2, 1), 100);
    // The copies are taken after the first invoice was written, so both carry it. The second
    // company is emptied and given its own invoice below.
    for (const char* nombre : {"02.MDB", "03.MDB"}) {
        ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta(nombre)));
    }
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        otra->Execute("DELETE FROM [Cabecera Facturas de Compra]");
        otra->Execute("DELETE FROM [Lineas Facturas de Compra]");
        factura("Facturas de Compra", 7, QDate(2026, 3, 1), 30, otra.get());
        auto cerrada = BaseDatos::abre(ruta("03.MDB"));
        cerrada->Execute("UPDATE [Datos Empresa] SET [Contraseña] = ?", {cifra_clave("x", 1000)});
    }
    // The empty name, the open company, comes first. The third company has a password that nobody
    // entered, so it is listed as left out.
    const AmbitoAnalisis ambito = ambito_analisis(true);
    EXPECT_EQ(ambito.ficheros, QStringList({QString(), "02.MDB"}));
    EXPECT_EQ(ambito.omitidas, QStringList({"03.MDB"}));
    const auto filas = estadisticas_proveedor(1, {}, ambito.ficheros, false);
    EXPECT_EQ(filas[1].second, "2");
    // 100 from the open company and 30 from the second. The invoice of the skipped company would
    // have made it 230.
    EXPECT_EQ(filas[2].second, "130,00");
    EXPECT_EQ(filas[5].second, "01-03-2026");

    frmProveedores& v = abre_proveedores();
    v.findChild<QCheckBox*>("chkIncluir(2)")->setChecked(true);
    v.calcula_documentos();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados()[0].contains("03.MDB"));
    ASSERT_EQ(prueba::filas(v.documentos()), 2);
    // Each row keeps the file it came from, because document numbers may repeat between companies.
    EXPECT_EQ(v.modelo_documentos()->fila(1).fichero, "02.MDB");
    EXPECT_EQ(v.nombre(50)->text(), "130,00");
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

}  // namespace
}  // namespace tarnex::pruebas
