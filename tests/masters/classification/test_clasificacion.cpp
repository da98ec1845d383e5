/*
 * Exercises the window class that maintains job types, families and zones: its records, messages,
 * log lines, related lists, documents, statistics, monthly figures and printing. Each test works
 * on a fresh copy of the company database. abre() puts a window up on it, keys and direct calls
 * drive it, and the results are read from widgets, the message recorder or SQL. Tests that need
 * amounts call figuras() before opening the window. Replies must be queued before the step that
 * asks for them, and a window reference is good until the next abre().
 */
#include "../suppliers/PruebaProveedores.h"
#include "BaseDatosPrueba.h"
#include "DocumentoAbierto.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "VistasPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "core/text/Formato.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/VentanasNucleo.h"
#include "masters/RegistroMaestros.h"
#include "masters/classification/VentanaClasificacion.h"
#include "masters/common/GraficoAcumulados.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "ui/dialogs/VentanasDialogos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTreeView>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class Clasificacion : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        vacia_cadena();
        registra_esquema();
        borra_registro_ventanas();
        registra_ventanas_nucleo();
        registra_ventanas_dialogos();
        registra_ventanas_maestros();
        // A failed copy is fatal here, and googletest then skips the test body, so no test runs
        // without its company file.
        ASSERT_TRUE(copia_plantilla(QStringLiteral("01.MDB")));
        estado().FicheroEmpresa = QStringLiteral("01.MDB");
        usuarios = crea_usuarios();
        inserta_usuario(*usuarios, QStringLiteral("PEPE"), derechos_usuario());
        estado().UsuarioActual = QStringLiteral("PEPE");
    }
    void TearDown() override {
        // The window goes first, while the databases and services it may use are still there. The
        // services live outside the fixture, so they are emptied to keep one test's figures from
        // reaching the next.
        ventana.reset();
        servicio_importe_trabajo_en_moneda.instala({});
        servicio_total_documento.instala({});
        servicio_importe_documento.instala({});
        servicio_importe_en_moneda.instala({});
        usuarios.reset();
        cierra_base_datos_auxiliar();
        borra_registro_ventanas();
        vacia_cadena();
        PruebaTarnex::TearDown();
    }

    BaseDatos& bd() { return base_datos_empresa(); }
    int cuenta(const QString& sql) { return bd().valor_consulta(sql).toInt(); }

    // PEPE is written again from the complete list, so rights taken away by an earlier call come
    // back. A loop that removes C52 and then C42 lacks just C42 on its second pass.
    void sin_derechos(const QStringList& quitados) {
        QStringList d = derechos_usuario();
        for (const QString& q : quitados) d.removeAll(q);
        usuarios->Execute(QStringLiteral("DELETE FROM Usuarios"));
        inserta_usuario(*usuarios, QStringLiteral("PEPE"), d);
    }

    // The new window is built before reset() destroys the previous one; references and widget
    // pointers taken from that one are dead after this call. The search code is set before show()
    // because the window reports a missing record as soon as it comes up.
    VentanaClasificacion& abre(const QString& nombre, const QString& codigo_busqueda = {}) {
        ventana.reset(crea_ventana(nombre));
        if (!codigo_busqueda.isEmpty())
            fija_propiedad(ventana.get(), QStringLiteral("CodigoBusqueda"), codigo_busqueda);
        ventana->show();
        ventana->activateWindow();
        QApplication::processEvents();
        QApplication::processEvents();
        auto* v = qobject_cast<VentanaClasificacion*>(ventana.get());
        EXPECT_NE(v, nullptr) << nombre.toStdString();
        return *v;
    }

    // A log that does not exist yet reads as an empty list. Blank lines are dropped, so last()
    // gives a real entry and not the end of the file.
    QStringList log() const {
        QFile f(ruta("LOG"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList r;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty()) r << QString::fromLatin1(l.trimmed());
        return r;
    }

    // The key goes to the focused widget if that belongs to the window under test, and otherwise
    // to the window itself. This matters because some lists treat a key their own way, as the
    // zones' client list does with Page Down.
    void teclea(int tecla) {
        QWidget* destino = QApplication::focusWidget();
        if (!destino || destino->window() != ventana.get()) destino = ventana.get();
        QTest::keyClick(destino, static_cast<Qt::Key>(tecla));
        QApplication::processEvents();
    }

    // A euro company, today 15-03-2024, and work reports priced by their hours.
    void figuras() {
        reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        EstadoPrograma& e = estado();
        e.MonedaPrincipal = 2;
        e.DecEuros = 2;
        e.DecCantidades = 2;
        e.DecTotalDocumento = 2;
        e.ModoBActivo = false;
        instala_motor_prueba();
        servicio_importe_trabajo_en_moneda.instala([](qint32 numero, const QString&, const QString&) {
            const QVariant v = base_datos_empresa().valor_consulta(
                "SELECT Precio * Horas FROM [Partes de Trabajo] WHERE [Numero Parte] = ?", {numero});
            return formatea(QVariant(v.toDouble()), formato::Euros);
        });
    }
    // The failure message names the child looked for, which a null pointer further on would not
    // tell.
    template <class T>
    T* hijo(const char* nombre) {
        T* w = ventana->findChild<T*>(nombre);
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    // Pages are chosen by object name, so a test does not depend on the position of a tab.
    void pestana(const char* nombre) {
        hijo<QTabWidget>("tabFichero")->setCurrentWidget(hijo<QWidget>(nombre));
        QApplication::processEvents();
    }
    // Reads the view's model and not what is painted, so rows scrolled out of sight are included,
    // in the model's current order.
    static QStringList columna(const QAbstractItemView* l, int c) {
        QStringList r;
        for (int i = 0; i < l->model()->rowCount(); ++i) r << l->model()->index(i, c).data().toString();
        return r;
    }
    // Prints through the PDF printer and gives the text read back.
    QString imprime_pdf(QAbstractButton* boton) {
        const QString pdf = ruta("lista.pdf");
        // An earlier file is removed so that a print that produces nothing cannot pass with old
        // text.
        QFile::remove(pdf);
        Printer().reinicia();
        Printer().qprinter().setOutputFormat(QPrinter::PdfFormat);
        Printer().qprinter().setOutputFileName(pdf);
        Printer().qprinter().setPageSize(QPageSize(QPageSize::A4));
        // Offers a single printer called PDF. The result is kept in a local so that it lasts
        // through the click.
        const auto impresoras = lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
        boton->click();
        QApplication::processEvents();
        QProcess texto;
        // The closing "-" sends the text to standard output. simplified() then folds line breaks
        // and runs of blanks, so a phrase can be found whatever the page layout did to it.
        texto.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(texto.waitForFinished(60000));
        return QString::fromUtf8(texto.readAllStandardOutput()).simplified();
    }

    std::shared_ptr<BaseDatos> usuarios;
    // Holds the window under test; abre() replaces it and TearDown() drops it before the databases
    // are closed.
    std::unique_ptr<QWidget> ventana;
};

// What differs between the three windows, so that one loop can put them through the same steps.
struct Clase {
    const char* ventana;
    const char* tabla;
    const char* nombre;   // the noun of the log lines
    const char* codigo7;  // code 7 as the list shows it
    const char* anadir;   // the right to add
};

// Job types and families show their codes with six digits and zones with two. Adding a family
// needs C42, while the other two share C52.
const Clase clases[] = {
    {"frmTiposTrabajos", "Tipos de Trabajos", "tipo de trabajo", "000007", "C52"},
    {"frmFamilias", "Familias", "familia", "000007", "C42"},
    {"frmZonas", "Zonas", "zona", "07", "C52"},
};

// With the table emptied there is no record to show: the name and the notes stay disabled and the
// first code proposed is 1.
TEST_F(Clasificacion, ANewUserCreatesTheFirstRecordsOfEachTable) {
    for (const Clase& c : clases) {
        SCOPED_TRACE(c.ventana);
        const QString tabla = QStringLiteral("[%1]").arg(QString::fromUtf8(c.tabla));
        bd().Execute("DELETE FROM " + tabla);
        msg.limpia();
        auto& v = abre(QString::fromLatin1(c.ventana));
        EXPECT_FALSE(v.hay_registros());
        EXPECT_FALSE(v.campo(1)->isEnabled());
        EXPECT_FALSE(v.campo(3)->isEnabled());

        teclea(Qt::Key_F2);
        EXPECT_EQ(v.linea(0)->text(), "1");
        // Field 1 is the name and may not be empty. The refusal leaves the record in creation,
        // which is why the fields below are filled in without a second F2.
        teclea(Qt::Key_F9);
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"Nombre:. Campo a rellenar obligatorio."});
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM " + tabla), 0);

        msg.limpia();
        v.pon_texto(0, "7");
        v.pon_texto(1, "Fontanería");
        // Field 3 holds the notes, whose line break has to reach the table unchanged.
        v.pon_texto(3, "Primera línea\nSegunda");
        teclea(Qt::Key_F9);
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
        EXPECT_EQ(bd().valor_consulta("SELECT Observaciones FROM " + tabla + " WHERE Codigo = 7").toString(),
                  "Primera línea\nSegunda");
        ASSERT_EQ(v.lista_lateral()->model()->rowCount(), 1);
        EXPECT_EQ(v.lista_lateral()->model()->index(0, 0).data().toString(), QString::fromLatin1(c.codigo7));
        EXPECT_EQ(v.lista_lateral()->model()->index(0, 1).data().toString(), "Fontanería");
        ASSERT_FALSE(log().isEmpty());
        // The log text has two blanks before "cod.", and endsWith() leaves open what the line
        // begins with.
        const QString linea = QStringLiteral("CREACION %1  cod. 7").arg(QString::fromUtf8(c.nombre));
        EXPECT_TRUE(log().last().endsWith(linea)) << log().last().toStdString();

        // The next code follows the highest.
        bd().Execute("INSERT INTO " + tabla + " (Codigo, Nombre) VALUES (2, 'B')");
        // Code 2 was inserted directly in the table, so the window has to reread it. The proposal
        // is 7 + 1 = 8; counting the rows, or going on from the row inserted last, would give 3.
        v.actualizar();
        teclea(Qt::Key_F2);
        EXPECT_EQ(v.linea(0)->text(), "8");
        v.cancelar();
    }
}

TEST_F(Clasificacion, CodeZeroStaysAndADeleteAsksWithTheRecordNamed) {
    bd().Execute("DELETE FROM [Tipos de Trabajos]");
    bd().Execute("INSERT INTO [Tipos de Trabajos] (Codigo, Nombre) VALUES (0, 'Varios')");
    bd().Execute("INSERT INTO [Tipos de Trabajos] (Codigo, Nombre) VALUES (3, 'Fontanería')");
    auto& v = abre("frmTiposTrabajos");
    // The window opens on the highest code, so the record deleted is 3 and the one left to count
    // is code 0.
    ASSERT_EQ(v.linea(0)->text(), "3");
    msg.responde(Respuesta::Si);
    v.eliminar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Confirma la eliminación del tipo de trabajo \n3 - Fontanería"});
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Tipos de Trabajos]"), 1);
    EXPECT_TRUE(log().last().endsWith("ELIMINACION tipo de trabajo  3")) << log().last().toStdString();

    bd().Execute("DELETE FROM Zonas");
    bd().Execute("INSERT INTO Zonas (Codigo, Nombre) VALUES (0, 'Sin zona')");
    bd().Execute("INSERT INTO Zonas (Codigo, Nombre) VALUES (4, 'Sur')");
    auto& z = abre("frmZonas");
    // Code 0 stands for "no zone": shown when sought, never listed.
    ASSERT_EQ(z.lista_lateral()->model()->rowCount(), 1);
    EXPECT_EQ(z.lista_lateral()->model()->index(0, 1).data().toString(), "Sur");
    // busca() reaches the row that the list leaves out, and muestra_registro() puts it in the
    // fields before the deletion is tried.
    ASSERT_TRUE(z.registro().busca(0));
    z.muestra_registro();
    ASSERT_EQ(z.linea(0)->text(), "0");
    msg.limpia();
    // No reply is queued because no confirmation is expected: the refusal is the one text shown.
    z.eliminar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Imposible eliminar la zona con este código."});
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Zonas WHERE Codigo = 0"), 1);
}

TEST_F(Clasificacion, DuplicatesKeepTheCodeWidthAndRefuseTakenOrNonNumericCodes) {
    bd().Execute("DELETE FROM Zonas");
    bd().Execute("DELETE FROM Familias");
    bd().Execute("INSERT INTO Zonas (Codigo, Nombre) VALUES (2, 'Norte')");
    auto& z = abre("frmZonas");
    ASSERT_EQ(z.linea(0)->text(), "2");
    // "1a" is refused and the question is asked again. "123" is longer than the two digits of a
    // zone code, so the copy is stored as 12.
    msg.responde_texto("1a");
    msg.responde_texto("123");
    z.duplicar();
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_EQ(msg.registro().front().texto, "Introduzca el código de la nueva zona ");
    EXPECT_TRUE(msg.textos_mostrados().contains("Solo se permiten códigos numéricos"))
        << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Zonas WHERE Codigo = 12 AND Nombre = 'Norte'"), 1);

    bd().Execute("INSERT INTO Familias (Codigo, Nombre) VALUES (5, 'Tornillos')");
    bd().Execute("INSERT INTO Familias (Codigo, Nombre) VALUES (6, 'Tuercas')");
    auto& f = abre("frmFamilias");
    ASSERT_EQ(f.linea(0)->text(), "6");
    msg.limpia();
    // Family 6 is on screen and 5 is taken by "Tornillos". That name still being in the table
    // afterwards shows that the copy of "Tuercas" did not overwrite it.
    msg.responde_texto("5");
    f.duplicar();
    EXPECT_TRUE(msg.textos_mostrados().contains("Ya existe una familia con ese código."))
        << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Familias WHERE Codigo = 5 AND Nombre = 'Tornillos'"), 1);

    // Job types are never duplicated: their ribbon has no such button.
    auto& t = abre("frmTiposTrabajos");
    // Visibility counts as well as the caption, since a button may exist in the window and be
    // hidden.
    bool hay_duplicar = false;
    for (auto* b : t.findChildren<QAbstractButton*>())
        if (b->text() == "&Duplicar" && b->isVisible()) hay_duplicar = true;
    EXPECT_FALSE(hay_duplicar);
}

TEST_F(Clasificacion, EachTableChecksItsOwnRights) {
    for (const Clase& c : clases) {
        SCOPED_TRACE(c.ventana);
        // The right is removed before the window opens, and the refusal has to come before a
        // creation starts, so creando() stays false.
        sin_derechos({QString::fromLatin1(c.anadir)});
        msg.limpia();
        auto& v = abre(QString::fromLatin1(c.ventana));
        v.anadir();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"El usuario actual PEPE no tiene acceso a esta opción."});
        EXPECT_FALSE(v.creando());
    }
}

TEST_F(Clasificacion, AMissingRequestedRecordIsToldOnce) {
    auto& z = abre("frmZonas", "9");
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"No se encontró la zona  con código 9"});
    // Showing the window a second time must not repeat the search for code 9, so the recorder
    // still holds one text.
    z.hide();
    z.show();
    z.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(msg.textos_mostrados().size(), 1);
}

TEST_F(Clasificacion, EnterInChangedNotesAsksToSaveAndThePastedCodeKeepsDigitsOnly) {
    bd().Execute("DELETE FROM Familias");
    bd().Execute("INSERT INTO Familias (Codigo, Nombre, Observaciones) VALUES (5, 'Tornillos', 'Caja')");
    auto& v = abre("frmFamilias");
    v.campo(3)->setFocus();
    // Ctrl+End puts the cursor behind "Caja" and four Backspaces remove its letters. In notes
    // changed this way, Return asks whether to save.
    QTest::keyClick(v.campo(3), Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i) teclea(Qt::Key_Backspace);
    ASSERT_TRUE(v.modificado());
    msg.responde(Respuesta::Si);
    teclea(Qt::Key_Return);
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_EQ(msg.registro().front().texto, "¿Guardar los datos de la familia actual?");
    // toString() gives an empty text for NULL too, so either way of storing emptied notes is
    // accepted.
    EXPECT_EQ(bd().valor_consulta("SELECT Observaciones FROM Familias WHERE Codigo = 5").toString(), "");

    teclea(Qt::Key_F2);
    ASSERT_TRUE(v.creando());
    v.linea(0)->clear();
    v.linea(0)->setFocus();
    // insert() validates the resulting text as a whole: "1,5" is rejected entirely and not reduced
    // to 15.
    v.linea(0)->insert("1,5");
    EXPECT_EQ(v.linea(0)->text(), "");
    v.linea(0)->insert("15");
    EXPECT_EQ(v.linea(0)->text(), "15");
    v.cancelar();
}

TEST_F(Clasificacion, AQuickCreationAsksForTheNameAndClosesAfterTheFirstSave) {
    // The window is created by hand because AltaRapida has to be set before show(), and abre()
    // sets no property but CodigoBusqueda.
    ventana.reset(crea_ventana("frmFamilias"));
    auto& v = *qobject_cast<VentanaClasificacion*>(ventana.get());
    fija_propiedad(&v, QStringLiteral("AltaRapida"), QStringLiteral("9"));
    v.show();
    v.activateWindow();
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(v.creando());
    EXPECT_EQ(v.linea(0)->text(), "9");
    // The code is given, so the focus waits on the name, the one field this creation still needs.
    // The second tab is disabled meanwhile.
    EXPECT_EQ(QApplication::focusWidget(), v.campo(1));
    auto* pestanas = v.findChild<QTabWidget*>("tabFichero");
    EXPECT_FALSE(pestanas->isTabEnabled(1));
    v.pon_texto(1, "Arandelas");
    teclea(Qt::Key_F9);
    // Saving closes the window but does not destroy it: ventana still owns it, so v can be asked
    // whether it is visible.
    QApplication::processEvents();
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Familias WHERE Codigo = 9 AND Nombre = 'Arandelas'"), 1);
}

TEST_F(Clasificacion, AFamilyListsItsArticlesOnRequestAndPrintsThem) {
    bd().Execute("DELETE FROM Familias");
    bd().Execute("INSERT INTO Familias (Codigo, Nombre) VALUES (5, 'Tornillos'), (6, 'Tuercas')");
    bd().Execute("INSERT INTO Articulos (Referencia, Descripcion, Familia) VALUES "
                 "('T2', 'Tornillo largo', 5), ('T1', NULL, 5), ('X', 'Tuerca', 6)");
    auto& v = abre("frmFamilias");
    // The window opens on family 6, the highest code; Page Up goes back to 5.
    teclea(Qt::Key_PageUp);
    ASSERT_EQ(v.linea(0)->text(), "5");
    auto* l = v.findChild<QTreeView*>("lvArticulos");
    ASSERT_NE(l, nullptr);
    const QAbstractItemModel* m = l->model();
    // Looks the cell up at the moment of the call, so the same lambda serves after the list is
    // reloaded or sorted.
    const auto celda = [m](int f, int c) { return m->index(f, c).data().toString(); };
    auto* pestanas = v.findChild<QTabWidget*>("tabFichero");
    pestanas->setCurrentWidget(v.findChild<QWidget*>("tabArticulos"));
    EXPECT_EQ(m->rowCount(), 0);  // choosing the tab does not fill it

    // Twice on the same record leaves one set of rows, in reference order.
    for (int i = 0; i < 2; ++i) teclea(Qt::Key_F5);
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(celda(0, 0), "T1");
    // The NULL description of T1 shows as empty text. It sorts before "Tornillo largo", which is
    // why T1 comes first in the ascending pass and last in the descending one.
    EXPECT_EQ(celda(0, 1), "");
    EXPECT_EQ(celda(1, 1), "Tornillo largo");
    // A heading sorts the rows, then the other way.
    l->header()->sectionClicked(1);
    EXPECT_EQ(QStringList({celda(0, 0), celda(1, 0)}), QStringList({"T1", "T2"}));
    l->header()->sectionClicked(1);
    EXPECT_EQ(QStringList({celda(0, 0), celda(1, 0)}), QStringList({"T2", "T1"}));
    // Emitting sectionClicked() directly does not move the header's own sort arrow, so this order
    // was set by the window.
    EXPECT_EQ(l->header()->sortIndicatorOrder(), Qt::DescendingOrder);

    const QString pdf = ruta("articulos.pdf");
    Printer().reinicia();
    Printer().qprinter().setOutputFormat(QPrinter::PdfFormat);
    Printer().qprinter().setOutputFileName(pdf);
    Printer().qprinter().setPageSize(QPageSize(QPageSize::A4));
    const auto impresoras = lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
    v.findChild<QToolButton*>("toolArticulosImprimir")->click();
    QApplication::processEvents();
    QProcess texto;
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(60000));
    // The line breaks and column gaps of the page are folded, so the heading with the family's
    // code and name can be matched as one phrase.
    const QString leido = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
    EXPECT_TRUE(leido.contains("Artículos de la Familia: 5 - Tornillos")) << leido.toStdString();
    EXPECT_TRUE(leido.contains("Tornillo largo")) << leido.toStdString();

    // Another record empties the list until it is loaded again.
    v.siguiente();
    EXPECT_EQ(m->rowCount(), 0);
    v.carga_relacion();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(celda(0, 0), "X");
}

TEST_F(Clasificacion, AZoneListsItsClientsAndOpeningOneNeedsTheRight) {
    bd().Execute("DELETE FROM Zonas");
    bd().Execute("INSERT INTO Zonas (Codigo, Nombre) VALUES (2, 'Norte')");
    // Client 11 belongs to zone 3 and must stay out of the list for zone 2.
    bd().Execute("INSERT INTO Clientes (Codigo, [Razon Social], Domicilio, [Codigo Postal], Poblacion, Zona) "
                 "VALUES (10, 'Ferretería Sol', 'Mayor 1', 28001, 'Madrid', 2), (11, 'Otro', NULL, NULL, NULL, 3)");
    auto& v = abre("frmZonas");
    auto* l = v.findChild<QTreeView*>("lvClientes");
    ASSERT_NE(l, nullptr);
    const QAbstractItemModel* m = l->model();
    QStringList cabeceras;
    for (int i = 0; i < m->columnCount(); ++i) cabeceras << m->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(cabeceras, QStringList({"Codigo", "Razon Social", "Domicilio", "Telefono 1", "Cod. Postal", "Poblacion"}));
    v.carga_relacion();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 0).data().toString(), "10");
    // No telephone was stored, so its cell is empty, while the postal code shows as plain digits
    // without a thousands separator.
    EXPECT_EQ(m->index(0, 3).data().toString(), "");
    EXPECT_EQ(m->index(0, 4).data().toString(), "28001");

    // The right comes first, even for families with nothing listed.
    sin_derechos({"C41"});
    // Opening this window destroys the zones window, and l and m end with it.
    auto& f = abre("frmFamilias");
    msg.limpia();
    f.abre_relacion();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El usuario actual PEPE no tiene acceso a esta opción."});
}

TEST_F(Clasificacion, PageDownInTheRelatedListScrollsOnlyTheZonesClients) {
    bd().Execute("DELETE FROM Familias");
    bd().Execute("DELETE FROM Zonas");
    bd().Execute("INSERT INTO Familias (Codigo, Nombre) VALUES (5, 'Tornillos'), (6, 'Tuercas')");
    bd().Execute("INSERT INTO Zonas (Codigo, Nombre) VALUES (5, 'Norte'), (6, 'Sur')");
    // From the related list, Page Down takes the families window on to record 6. The zones window
    // stays on 5, because there the key belongs to the client list.
    const struct {
        const char* ventana;
        const char* lista;
        const char* tras;
    } casos[] = {{"frmFamilias", "lvArticulos", "6"}, {"frmZonas", "lvClientes", "5"}};
    for (const auto& c : casos) {
        auto& v = abre(c.ventana, "5");
        hijo<QWidget>(c.lista)->setFocus();
        teclea(Qt::Key_PageDown);
        EXPECT_EQ(v.linea(0)->text(), c.tras) << c.ventana;
    }
}

TEST_F(Clasificacion, TheRecordListSortsByCodeDownThenUp) {
    bd().Execute("DELETE FROM Zonas");
    bd().Execute("INSERT INTO Zonas (Codigo, Nombre) VALUES (1, 'A'), (2, 'B'), (7, 'C')");
    abre("frmZonas");
    auto* l = hijo<QTreeView>("lvLista");
    ASSERT_EQ(columna(l, 0), QStringList({"01", "02", "07"}));
    // The list opens in ascending order, so the first click on the code heading turns it round and
    // the second restores it.
    for (const QStringList& orden : {QStringList{"07", "02", "01"}, QStringList{"01", "02", "07"}}) {
        l->header()->sectionClicked(0);
        EXPECT_EQ(columna(l, 0), orden);
    }
}

TEST_F(Clasificacion, TheTemplateIndexesTheCodesTheFiguresLookRowsUpBy) {
    // A missing index would change no figure, just the time taken to get it, so no other test here
    // would notice.
    for (const auto& [tabla, indice] : {std::pair{"Partes de Trabajo", "PTR_TIP"}, std::pair{"Articulos", "ART_FAM"},
                                        std::pair{"Clientes", "CLI_ZON"}})
        EXPECT_TRUE(esquema::tiene_indice(bd(), tabla, indice)) << tabla;
}

// Report 21 is worth 40 x 2,5 = 100,00 and report 22 is worth 25 x 2 = 50,00, which makes the
// total of 150,00. Report 22 is dated after the fixed day of 15-03-2024 and still counts as the
// latest.
TEST_F(Clasificacion, AJobTypeShowsItsReportsFiguresBehindTheOptionPassword) {
    figuras();
    // With an option password stored, the job types' figures ask for it. Families and zones have
    // the same setting stored in their tests and must not ask.
    SaveSetting("Opciones", "Contraseña0", cifra_clave("clave", 1000));
    bd().Execute("DELETE FROM [Tipos de Trabajos]");
    bd().Execute("INSERT INTO [Tipos de Trabajos] (Codigo, Nombre) VALUES (3, 'Fontanería'), (4, 'Pintura')");
    bd().Execute("INSERT INTO Empleados (Codigo, Nombre) VALUES (7, 'Ana')");
    bd().Execute("INSERT INTO [Partes de Trabajo] ([Numero Parte], Fecha, [Tipo de Trabajo], Empleado, Precio, Horas, "
                 "Moneda) VALUES (21, '2024-02-01', 3, 7, 40, 2.5, 2), (22, '2024-03-20', 3, 7, 25, 2, 2)");
    auto& v = abre("frmTiposTrabajos", "3");
    ASSERT_EQ(v.linea(0)->text(), "3");
    QTreeView* est = hijo<QTreeView>("lvEstadisticas");
    pestana("tabEstadisticas");
    EXPECT_EQ(prueba::cabeceras(est).value(0), " ");

    // A wrong entry refuses once, whatever has the focus.
    est->setFocus();
    // One wrong reply ends the attempt: the refusal is shown once and the list stays empty, not
    // even the names of its rows are filled in.
    msg.responde_texto("mala");
    teclea(Qt::Key_F5);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Contraseña incorrecta. Acceso denegado."}));
    EXPECT_EQ(prueba::filas(est), 0);

    msg.limpia();
    msg.responde_texto("clave");
    v.calcula_estadisticas();
    EXPECT_EQ(columna(est, 0), QStringList({"Nº Total P. Trabajo", "Importe Total P. Trabajo", "Fecha Ultimo P. Trabajo",
                                            "Importe Ultimo P. Trabajo", "Fecha Primer P. Trabajo",
                                            "Importe Primer P. Trabajo"}));
    EXPECT_EQ(columna(est, 1), QStringList({"2", "150,00", "20-03-2024", "50,00", "01-02-2024", "100,00"}));

    // The other tabs of this run ask no more.
    msg.limpia();
    pestana("tabDocumentos");
    QTreeView* docs = hijo<QTreeView>("lvDocumentos");
    docs->setFocus();
    teclea(Qt::Key_F5);
    EXPECT_TRUE(msg.registro().empty());
    // Reports come with the latest first, the order that the clicks on the heading change further
    // on.
    EXPECT_EQ(columna(docs, 1), QStringList({"22", "21"}));
    EXPECT_EQ(prueba::texto(docs, 0, 3), "7 - Ana");
    EXPECT_EQ(prueba::texto(docs, 0, 4), "50,00");
    EXPECT_EQ(hijo<QLabel>("Label50")->text(), "Saldo:");
    EXPECT_EQ(hijo<QLabel>("etiNombre50")->text(), "150,00");
    // The first figure sums the whole list and this one the selected rows: 50,00 for report 22 at
    // first, and 150,00 after selectAll().
    EXPECT_EQ(hijo<QLabel>("etiNombre51")->text(), "50,00");
    docs->selectAll();
    EXPECT_EQ(hijo<QLabel>("etiNombre51")->text(), "150,00");
    // "Numero" clicked twice sorts up, then down.
    docs->header()->sectionClicked(1);
    EXPECT_EQ(columna(docs, 1), QStringList({"21", "22"}));
    docs->header()->sectionClicked(1);
    EXPECT_EQ(columna(docs, 1), QStringList({"22", "21"}));
    EXPECT_TRUE(imprime_pdf(hijo<QToolButton>("toolDocumentosImprimir"))
                    .contains("Partes de Trabajo del tipo de trabajo : 3 - Fontanería"));

    // One kind: the sums' captions, and an empty list until refreshed.
    auto* tipos = hijo<QComboBox>("comTipDocumentos");
    // setCurrentIndex() does not send activated(), the signal of a choice made by the user, so the
    // test emits it itself.
    tipos->setCurrentIndex(1);
    tipos->activated(1);
    EXPECT_EQ(hijo<QLabel>("Label50")->text(), "Suma:");
    EXPECT_EQ(hijo<QLabel>("Label51")->text(), "Suma Seleccionados:");
    EXPECT_EQ(prueba::filas(docs), 0);
    v.calcula_documentos();
    EXPECT_EQ(hijo<QLabel>("etiNombre50")->text(), "150,00");

    pestana("tabAcumulados");
    v.calcula_acumulados();
    QTreeView* acu = hijo<QTreeView>("lvAcumulados");
    // The months are followed by their sum and their mean: 150,00 over two months is 75,00. The
    // chart takes the two monthly counts and leaves those closing rows out.
    EXPECT_EQ(columna(acu, 0), QStringList({"febrero 2024", "marzo 2024", "Suma", "Media Mensual"}));
    EXPECT_EQ(columna(acu, 1), QStringList({"1", "1", "2", "1"}));
    EXPECT_EQ(columna(acu, 2), QStringList({"100,00", "50,00", "150,00", "75,00"}));
    auto* grafico = hijo<GraficoAcumulados>("graAcumulados");
    EXPECT_EQ(grafico->valores(), QVector<double>({1, 1}));

    // Page Down in the reports' list shows the next job type, every tab emptied.
    pestana("tabDocumentos");
    v.calcula_documentos();
    docs->setFocus();
    teclea(Qt::Key_PageDown);
    EXPECT_EQ(v.linea(0)->text(), "4");
    EXPECT_EQ(prueba::filas(docs), 0);
    EXPECT_EQ(prueba::filas(acu), 0);
    EXPECT_EQ(prueba::filas(est), 0);
    EXPECT_TRUE(grafico->valores().isEmpty());
    v.calcula_documentos();
    // Job type 4 has no reports. A row reading "[Ninguno]" takes their place, so one row in this
    // list need not mean one report.
    EXPECT_EQ(columna(docs, 0), QStringList({"[Ninguno]"}));
    EXPECT_EQ(hijo<QLabel>("etiNombre50")->text(), "0,00");
}

// The work-report window as the job types window opens it.
using ParteAbierto = prueba::DocumentoAbierto;

TEST_F(Clasificacion, AnotherCompanysReportOpensInItsOwnFile) {
    figuras();
    // The window opens reports by this registered name, so registering ParteAbierto lets the test
    // see how many were opened and which properties they were given.
    registra_ventana("frmPartesTrabajo", [] { return new ParteAbierto; });
    bd().Execute("DELETE FROM [Tipos de Trabajos]");
    bd().Execute("INSERT INTO [Tipos de Trabajos] (Codigo, Nombre) VALUES (3, 'Fontanería')");
    // Copied after the insert, so that job type 3 exists in the second company as well.
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("02.MDB")));
    {
        // The braces end this connection before the window reads the same file.
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        otra->Execute("UPDATE [Datos Empresa] SET Codigo = 2, Nombre = 'Otra'");
        otra->Execute("INSERT INTO [Partes de Trabajo] ([Numero Parte], Fecha, [Tipo de Trabajo]) VALUES (5, '2024-03-01', 3)");
    }
    auto& v = abre("frmTiposTrabajos", "3");
    QTreeView* docs = hijo<QTreeView>("lvDocumentos");
    v.calcula_documentos();
    ASSERT_EQ(columna(docs, 0), QStringList({"[Ninguno]"}));
    // The filler row is made current on purpose: it stands for no report, so opening it must do
    // nothing.
    prueba::hace_actual(docs, 0);
    v.abre_documento();
    EXPECT_TRUE(ParteAbierto::abiertos().isEmpty());

    hijo<QCheckBox>("chkIncluir2")->click();
    v.calcula_documentos();
    // Including other companies adds a sixth column with the company's code, name and file, which
    // tells apart reports that share a number.
    ASSERT_EQ(prueba::columnas(docs), 6);
    ASSERT_EQ(columna(docs, 1), QStringList({"5"}));
    EXPECT_EQ(prueba::texto(docs, 0, 5), "2 - Otra (02.MDB)");
    prueba::hace_actual(docs, 0);
    docs->setFocus();
    teclea(Qt::Key_Return);
    ASSERT_EQ(ParteAbierto::abiertos().size(), 1) << msg.textos_mostrados().join("|").toStdString();
    // The test takes ownership of the opened window, so it is deleted when the scope ends.
    std::unique_ptr<ParteAbierto> parte(ParteAbierto::abiertos().front());
    EXPECT_EQ(parte->CodigoBusqueda, "5");
    // Report 5 was inserted in 02.MDB, so the number has to travel with its file; alone it would
    // be looked up in the open company.
    EXPECT_EQ(parte->FicheroMDB, "02.MDB");
}

// Invoice 1 falls on the last day of the range and invoice 2 on the day after. A quantity of 1,00
// shows that the upper bound is included and the next day is not; both invoices together would
// give 6,00.
TEST_F(Clasificacion, AFamilysStatisticsTakeARangeAndPrintIt) {
    figuras();
    SaveSetting("Opciones", "Contraseña0", cifra_clave("clave", 1000));
    bd().Execute("DELETE FROM Familias");
    bd().Execute("INSERT INTO Familias (Codigo, Nombre) VALUES (5, 'Tornillos')");
    bd().Execute("INSERT INTO Articulos (Referencia, Familia) VALUES ('T1', 5)");
    bd().Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente) VALUES "
                 "(1, '2024-12-31', 1), (2, '2025-01-01', 1)");
    bd().Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Cantidad, Precio, Descuento) "
                 "VALUES (1, 1, 'T1', 1, 10, 0), (2, 1, 'T1', 5, 10, 0)");
    auto& v = abre("frmFamilias", "5");
    pestana("tabEstadisticas");
    QTreeView* est = hijo<QTreeView>("lvEstadisticas");
    EXPECT_EQ(hijo<QTabWidget>("tabFichero")->tabText(2), "&3. Estadisticas");

    // Ticking the range empties the list, enables the dates and goes to "Desde".
    v.calcula_estadisticas();
    EXPECT_TRUE(msg.registro().empty());  // families never ask
    ASSERT_EQ(prueba::filas(est), 7);
    auto* rango = hijo<QCheckBox>("chkFecha1");
    auto* desde = hijo<QLineEdit>("texFecha2");
    auto* hasta = hijo<QLineEdit>("texFecha3");
    rango->click();
    QApplication::processEvents();
    EXPECT_EQ(prueba::filas(est), 0);
    EXPECT_TRUE(hasta->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), desde);

    // An empty bound reads nothing: the rows keep their names alone.
    v.calcula_estadisticas();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados()[0].startsWith("Se ha producido el error nº 13."));
    ASSERT_EQ(prueba::filas(est), 7);
    // Seven empty values, one beside each row's name: a calculation that fails leaves no figure
    // from the previous one.
    EXPECT_EQ(columna(est, 1), QStringList(7, QString()));

    // Leaving the field (offscreen windows get no focus-out) rewrites the typed digits.
    QTest::keyClicks(desde, "01012024");
    emit desde->editingFinished();
    EXPECT_EQ(desde->text(), "01-01-2024");
    // setText() does not send editingFinished(), so this bound is written in its final form.
    hasta->setText("31-12-2024");
    msg.limpia();
    v.calcula_estadisticas();
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(prueba::texto(est, 1, 1), "1,00");
    EXPECT_EQ(prueba::texto(est, 5, 1), "31-12-2024");
    const QString pdf = imprime_pdf(hijo<QToolButton>("toolEstadisticasImprimir"));
    EXPECT_TRUE(pdf.contains("Estadísticas de la familia : 5 - Tornillos")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("Desde 01-01-2024 Hasta 31-12-2024")) << pdf.toStdString();
}

// The invoices are worth 1210 in January and 605 in February, and the receipts fall due in
// February and March, so the table covers three months.
TEST_F(Clasificacion, AZoneChartsTheAmountChosenAndNamesTheCompaniesLeftOut) {
    figuras();
    SaveSetting("Opciones", "Contraseña0", cifra_clave("clave", 1000));  // zones never ask
    bd().Execute("DELETE FROM Zonas");
    bd().Execute("INSERT INTO Zonas (Codigo, Nombre) VALUES (2, 'Norte')");
    bd().Execute("INSERT INTO Clientes (Codigo, [Razon Social], Zona) VALUES (10, 'Sol', 2)");
    bd().Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente) VALUES "
                 "(1, '2024-01-05', 10), (2, '2024-02-20', 10)");
    bd().Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Cantidad, Precio) VALUES "
                 "(1, 1, 'A', 1, 1210), (2, 1, 'A', 1, 605)");
    bd().Execute("INSERT INTO [Recibos de Clientes] (Numero, Cliente, Vencimiento, Importe, Moneda, Estado) VALUES "
                 "(1, 10, '2024-02-05', 1210, 2, 'Pagado'), (2, 10, '2024-03-05', 605, 2, 'Pendiente')");
    // The copies are made after the inserts, so each holds the same two invoices as the open
    // company and the sums double when one of them is included.
    for (const char* nombre : {"02.MDB", "03.MDB"}) ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta(nombre)));
    {
        auto cerrada = BaseDatos::abre(ruta("03.MDB"));
        // A password in its company data keeps 03.MDB out of the sums, and the message has to name
        // it.
        cerrada->Execute("UPDATE [Datos Empresa] SET [Contraseña] = ?", {cifra_clave("x", 1000)});
    }
    auto& v = abre("frmZonas", "2");
    pestana("tabAcumulados");
    QTreeView* acu = hijo<QTreeView>("lvAcumulados");
    QStringList cabeceras;
    for (int i = 0; i < prueba::columnas(acu); ++i) cabeceras << prueba::cabeceras(acu).value(i);
    // Captions are compared exactly, including the blank that ends the last one.
    EXPECT_EQ(cabeceras, QStringList({"Mes y Año", "Nº Facturas", "Importe Facturas", "Nº Recibos", "Importe Recibos "}));
    teclea(Qt::Key_F5);
    // Three months, the sum and the mean make five rows. The mean number of invoices is 2 / 3,
    // shown with its decimals and not cut to two.
    ASSERT_EQ(prueba::filas(acu), 5);
    EXPECT_EQ(prueba::texto(acu, 4, 1), "0,666666666666667");
    auto* datos = hijo<QComboBox>("comAcumulados1");
    auto* grafico = hijo<GraficoAcumulados>("graAcumulados");
    EXPECT_EQ(grafico->valores(), QVector<double>({1210, 605, 0}));
    // The second choice charts the receipts. Receipt 1, marked as paid, appears in February, where
    // it falls due; the pending receipt 2 leaves March at 0.
    datos->setCurrentIndex(1);
    datos->activated(1);
    EXPECT_EQ(grafico->valores(), QVector<double>({0, 1210, 0}));
    EXPECT_EQ(grafico->etiquetas().front(), "enero 2024");

    // A kind chosen while the table shows; the chart then shows it.
    auto* tipo = hijo<QComboBox>("comAcumulados2");
    tipo->setCurrentIndex(1);
    tipo->activated(1);
    EXPECT_FALSE(grafico->isVisible());
    hijo<QToolButton>("toolAcumuladosGrafico")->click();
    EXPECT_TRUE(grafico->isVisible());
    EXPECT_FALSE(acu->isVisible());
    EXPECT_EQ(grafico->tipo(), "Líneas");

    // Every company that may be read, the open one once; the protected one named.
    hijo<QCheckBox>("chkIncluir1")->click();
    EXPECT_EQ(prueba::filas(acu), 0);
    msg.limpia();
    v.calcula_acumulados();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados()[0].contains("03.MDB"));
    // Row 3 is the sum: two invoices in each of the two files that can be read make 4, and 2 x
    // 1.815,00 = 3.630,00. Reading the open company a second time from its file would give 6.
    EXPECT_EQ(prueba::texto(acu, 3, 1), "4");
    EXPECT_EQ(prueba::texto(acu, 3, 2), "3.630,00");

    // The statistics list keeps its own box.
    pestana("tabEstadisticas");
    msg.limpia();
    v.calcula_estadisticas();
    EXPECT_TRUE(msg.registro().empty());
    QTreeView* est = hijo<QTreeView>("lvEstadisticas");
    // The box ticked for the monthly figures does not count here: 2 invoices and 1.815,00 belong
    // to the open company alone, where adding 02.MDB would give 4 and 3.630,00.
    EXPECT_EQ(columna(est, 1), QStringList({"605,00", "2", "1.815,00", "1", "1.210,00", "20-02-2024", "605,00",
                                            "05-01-2024", "1.210,00"}));
}

}  // namespace
}  // namespace tarnex::pruebas
