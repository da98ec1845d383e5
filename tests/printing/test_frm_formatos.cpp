/*
 * Drives the document format designer through keys, mouse clicks and its own commands, then checks
 * what the screen shows, which messages were raised and which rows the database holds. Tests store
 * their formats before opening the window, and queue the reply to a message box before the command
 * that asks for it. A small QObject takes the place of the main window to receive exports. The
 * window, database, scripted messages and user rights all come from the fixture, so the order of
 * steps inside a test matters.
 */
#include "EmpresaFormatos.h"

#include "BaseDatosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/disenador/frmFormatosDocumentos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QPrinter>
#include <QProcess>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace tarnex;
using namespace tarnex::formatos;

namespace {

class VentanaFormatos : public pruebas::PruebaDisenador<frmFormatosDocumentos> {
protected:
    // Call this after storing the formats: the tests read fields and grids right afterwards and
    // expect a stored format to be on screen.
    void abre() { muestra(std::make_unique<frmFormatosDocumentos>()); }
    // Asks the current window each time, so a grid pointer kept by a test is only good while that
    // window lives.
    QTableWidget* cabecera() { return w->rejilla(Banda::Cabecera); }
    // A cell without an item reads as an empty string, so a comparison with "" accepts both a
    // missing item and an item with no text.
    QString celda(QTableWidget* g, int f, int c) {
        auto* i = g->item(f, c);
        return i ? i->text() : QString();
    }
};

TEST_F(VentanaFormatos, ShowingNeverMarksAChangeAndAnotherKindDoes) {
    formato(7, "Factura A4", "Facturas de Venta", 2);
    abre();
    EXPECT_EQ(campo(0)->text(), "7");
    EXPECT_EQ(campo(2)->text(), "21");
    // Measures show with a decimal comma, whatever form the database keeps them in.
    EXPECT_EQ(campo(3)->text(), "29,7");
    EXPECT_FALSE(w->cambiado());
    EXPECT_FALSE(campo(0)->isEnabled());
    auto* bandas = control<QTabWidget>("tabFichero");
    // Going to another band and back must not count as an edit; otherwise merely looking at a
    // format would raise the save question.
    bandas->setCurrentIndex(2);
    bandas->setCurrentIndex(0);
    EXPECT_FALSE(w->cambiado());
    // "Ingresos" is a kind without three bands, so choosing it both marks a change and disables
    // the tab at index 1.
    control<QComboBox>("comFichero")->setCurrentText("Ingresos");
    EXPECT_TRUE(w->cambiado());
    EXPECT_FALSE(bandas->isTabEnabled(1));
}

TEST_F(VentanaFormatos, PageKeysMoveInsideAGridAndBetweenFormatsElsewhere) {
    // Four header rows give Page Down somewhere to go inside the grid, and starting from 7, the
    // middle code, leaves a neighbour on both sides.
    for (int c : {3, 7, 9}) formato(c, QString("F%1").arg(c), "Facturas de Venta", 4);
    abre();
    w->muestra_codigo(7);
    cabecera()->setCurrentCell(0, 0);
    tecla(cabecera(), Qt::Key_PageDown);
    EXPECT_EQ(*w->codigo_mostrado(), 7);
    EXPECT_GT(cabecera()->currentRow(), 0);
    // The same key sent to a field outside the grid changes format instead: 7 to 9, then two Page
    // Ups go 9, 7, 3.
    tecla(campo(1), Qt::Key_PageDown);
    EXPECT_EQ(*w->codigo_mostrado(), 9);
    tecla(campo(1), Qt::Key_PageUp);
    tecla(campo(1), Qt::Key_PageUp);
    EXPECT_EQ(*w->codigo_mostrado(), 3);
    tecla(campo(1), Qt::Key_PageUp);   // stays on the first
    EXPECT_EQ(*w->codigo_mostrado(), 3);
}

TEST_F(VentanaFormatos, NewLineKeysInsertBelowAndAnEmptyRowOnlyMarksTheChange) {
    formato(7, "Factura A4", "Facturas de Venta", 2);
    abre();
    QTableWidget* g = cabecera();
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas = {
        {Qt::Key_N, Qt::ControlModifier}, {Qt::Key_F5, Qt::NoModifier},
        {Qt::Key_Plus, Qt::KeypadModifier}};
    // Counts the rows the grid should have: 2 stored, 3 after the key, and back to 2 once the new
    // row is removed.
    int filas = 2;
    for (const auto& [k, m] : teclas) {
        // Starting at column 3 makes the later check on column 0 meaningful: the cursor has to
        // jump to the start of the new row.
        g->setCurrentCell(0, 3);
        tecla(g, k, m);
        ++filas;
        EXPECT_EQ(g->rowCount(), filas);
        EXPECT_EQ(g->currentRow(), 1);
        EXPECT_EQ(g->currentColumn(), 0);
        EXPECT_EQ(celda(g, 1, 0), "");
        EXPECT_EQ(celda(g, 1, 6), "10");   // a size, or its lines would print on one another
        EXPECT_EQ(celda(g, filas - 1, 1), "Texto 2");   // the rows below moved down
        // Removing the new row gives the next key the same two-row grid to work on.
        g->removeRow(1);
        --filas;
    }
    // The reply has to be queued first, because cancelar() asks about the pending changes.
    msg.responde(Respuesta::No);
    w->cancelar();
    g = cabecera();
    g->setCurrentCell(0, 0);
    // Clearing column 0 is enough for the row to count as empty: F5 then adds nothing and the grid
    // stays at 2 rows.
    g->item(0, 0)->setText("");
    tecla(g, Qt::Key_F5);
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_TRUE(w->cambiado());
}

TEST_F(VentanaFormatos, CellEditorsWriteBackOnEnterAndDropOnEscape) {
    formato(7, "Factura A4", "Facturas de Venta", 2);
    abre();
    QTableWidget* g = cabecera();
    auto* pic = control<QFrame>("Pic1");
    auto* txt = control<QLineEdit>("txtEdit");
    g->setCurrentCell(0, 2);
    g->setFocus();
    // Typing on a cell opens the editor with that character already in it. The point typed next
    // turns into a comma, so "1" followed by ".5" reads "1,5".
    QTest::keyClicks(g, "1");
    ASSERT_TRUE(pic->isVisible());
    QTest::keyClicks(txt, ".5");
    EXPECT_EQ(txt->text(), "1,5");
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(celda(g, 0, 2), "1,5");
    // Enter also moves on one column, from 2 to 3, which is why the next block has to select
    // column 2 again.
    EXPECT_EQ(g->currentColumn(), 3);
    EXPECT_FALSE(pic->isVisible());

    g->setCurrentCell(0, 2);
    g->setFocus();
    // The 9 lives only in the editor, so Escape must leave the earlier "1,5" in the cell.
    QTest::keyClicks(g, "9");
    QTest::keyClick(txt, Qt::Key_Escape);
    EXPECT_EQ(celda(g, 0, 2), "1,5");
    EXPECT_FALSE(pic->isVisible());

    // The text column opens only on fixed texts and QR items.
    g->item(1, 0)->setText("Numero");
    // Whether column 1 can be edited depends on column 0 of the same row: "Numero" keeps the
    // editor shut, while "Qr" lets the same key open it.
    g->setCurrentCell(1, 1);
    g->setFocus();
    QTest::keyClicks(g, "x");
    EXPECT_FALSE(pic->isVisible());
    g->item(1, 0)->setText("Qr");
    QTest::keyClicks(g, "x");
    EXPECT_TRUE(pic->isVisible());
    QTest::keyClick(txt, Qt::Key_Escape);

    // A list editor on an empty cell starts on its first item.
    struct Caso {
        // Pairs a grid column with the list that edits it and the entry expected when the cell is
        // empty.
        int columna;
        const char* lista;
        const char* primero;
    } casos[] = {{4, "comAlineacion", "Izquierda"}, {7, "comSiNo", "No"}, {12, "comColor", "Negro"}};
    for (const Caso& c : casos) {
        g->item(1, c.columna)->setText("");
        g->setCurrentCell(1, c.columna);
        g->setFocus();
        // Space opens the list, and Enter without choosing anything still writes the first entry,
        // so a cell that was empty ends up filled.
        QTest::keyClick(g, Qt::Key_Space);
        auto* l = control<QComboBox>(c.lista);
        EXPECT_TRUE(l->isVisible()) << c.lista;
        EXPECT_EQ(l->currentText(), c.primero);
        QTest::keyClick(l, Qt::Key_Return);
        EXPECT_EQ(celda(g, 1, c.columna), c.primero);
    }
}

TEST_F(VentanaFormatos, ClosingKeepsTheWidthsAndCancelKeepsTheEdits) {
    formato(7, "Factura A4", "Facturas de Venta");
    abre();
    // Zero is a legitimate width to remember; the last check expects it stored as "0" and not
    // dropped as if there were no value.
    cabecera()->setColumnWidth(0, 0);
    campo(1)->setText("Cambiada");
    // Cancelling the question makes close() return false: the window stays up with the edit and
    // its change mark, though the widths have been stored by then.
    msg.responde(Respuesta::Cancelar);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(campo(1)->text(), "Cambiada");
    EXPECT_TRUE(w->cambiado());
    EXPECT_EQ(msg.ultimo().texto,
              "El formato actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    // Three bands with columns 0 to 12 make 3 x 13 = 39 keys, named like
    // AnchoCol0CabeceraDocumentos. A band or column left out lowers the count.
    int claves = 0;
    for (const char* b : {"Cabecera", "Detalle", "Pie"})
        for (int c = 0; c <= 12; ++c)
            claves += !GetSetting("Opciones", QString("AnchoCol%1%2Documentos").arg(c).arg(b)).isEmpty();
    EXPECT_EQ(claves, 39);
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol0CabeceraDocumentos"), "0");
}

TEST_F(VentanaFormatos, SavingChecksRequiredFieldsRightsAndTakenCodes) {
    formato(7, "Factura A4", "Facturas de Venta", 2);
    abre();
    campo(1)->setText("");
    EXPECT_FALSE(w->guardar());
    EXPECT_EQ(msg.ultimo().texto, "Descripción:. Campo a rellenar obligatorio.");

    campo(1)->setText("Nueva descripción");
    // With this reduced set of rights the save is refused but the edit stays pending, so once the
    // usual rights are back the same guardar() succeeds.
    derechos({"C131"});
    EXPECT_FALSE(w->guardar());
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
    EXPECT_TRUE(w->cambiado());
    derechos(pruebas::derechos_usuario());
    EXPECT_TRUE(w->guardar());
    EXPECT_EQ(bd->valor_consulta("SELECT [Descripcion] FROM [Formatos Impresion Documentos]").toString(),
              "Nueva descripción");

    // A new format on a taken code: told, the next free code proposed, the bands kept.
    w->anadir();
    ASSERT_TRUE(w->creando());
    EXPECT_EQ(campo(0)->text(), "8");
    // Code 7 is in use, so the first save fails, puts 8 back in the field and leaves the grid
    // alone. The second save then goes through under 8.
    campo(0)->setText("7");
    campo(1)->setText("Copia");
    // The grid takes ownership of the new item. The test sets no size, yet the stored row must
    // carry 10.
    cabecera()->setItem(0, 0, new QTableWidgetItem("Numero"));
    EXPECT_FALSE(w->guardar());
    EXPECT_EQ(msg.ultimo().texto, "Este código ya existe.");
    EXPECT_EQ(campo(0)->text(), "8");
    EXPECT_EQ(celda(cabecera(), 0, 0), "Numero");
    EXPECT_TRUE(w->guardar());
    // The new format's first row came with its size.
    EXPECT_EQ(filas("SELECT [Linea], [Campo], [Tamaño] FROM [Campos Impresion Documentos] "
                    "WHERE [Codigo] = 8"),
              QStringList({"1|Numero|10"}));

    // A size that is no byte is refused by name, nothing written.
    cabecera()->item(0, 6)->setText("300");
    // This edit is valid in itself. Finding "Copia" still stored proves that the bad size stopped
    // the whole save and not just its own row.
    campo(1)->setText("Otra");
    EXPECT_FALSE(w->guardar());
    EXPECT_TRUE(msg.ultimo().texto.contains("fila 1 de la banda Cabecera"));
    EXPECT_EQ(bd->valor_consulta("SELECT [Descripcion] FROM [Formatos Impresion Documentos] "
                                 "WHERE [Codigo] = 8").toString(), "Copia");
}

TEST_F(VentanaFormatos, DuplicateCopiesTheScreenAndDeleteTakesOnlyItsFormat) {
    formato(5, "Anterior", "Facturas de Venta", 1);
    formato(7, "Factura A4", "Facturas de Venta", 2);
    abre();
    w->muestra_codigo(7);
    // Left unsaved on purpose: the copy must take this text from the screen while stored format 7
    // keeps "Factura A4".
    campo(1)->setText("Editada");
    // Both replies serve a single duplicar() call. Text that is no number makes it ask again; a
    // taken code ends it, so two questions are recorded and no format is added.
    msg.responde_texto(QString("12ab"));
    msg.responde_texto(QString("5"));
    w->duplicar();
    std::vector<pruebas::MensajesGuionizados::Registro> preguntas;
    for (const auto& r : msg.registro())
        if (r.tipo == pruebas::MensajesGuionizados::Tipo::Texto) preguntas.push_back(r);
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(preguntas[0].texto, "Introduzca el código del nuevo formato");
    // With 5 and 7 stored the proposal is 8 and not the gap at 6.
    EXPECT_EQ(preguntas[0].defecto, "8");
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Solo se permiten códigos numéricos",
                                                   "Ya existe un formato con ese código."}));
    EXPECT_EQ(pruebas::PruebaFormatos::filas("SELECT COUNT(*) FROM [Formatos Impresion Documentos]"),
              QStringList({"2"}));

    msg.responde_texto(QString("9"));
    w->duplicar();
    EXPECT_EQ(*w->codigo_mostrado(), 9);
    EXPECT_EQ(filas("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] "
                    "ORDER BY [Codigo]"),
              QStringList({"5|Anterior", "7|Factura A4", "9|Editada"}));
    // Two header items plus the one that formato() puts in another band make 3.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM [Campos Impresion Documentos] WHERE [Codigo] = 9"),
              QStringList({"3"}));

    w->muestra_codigo(7);
    derechos({"C131"});
    w->eliminar();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
    derechos(pruebas::derechos_usuario());
    // Only the permitted attempt needs a reply: the refused one before it ends with the rights
    // message.
    msg.responde(Respuesta::Si);
    w->eliminar();
    EXPECT_EQ(msg.ultimo().texto, "Confirma la eliminación del formato \n7 - Factura A4");
    // After deleting 7 the window goes back to 5, although 9 was there too.
    EXPECT_EQ(*w->codigo_mostrado(), 5);
    EXPECT_EQ(filas("SELECT DISTINCT [Codigo] FROM [Campos Impresion Documentos] ORDER BY [Codigo]"),
              QStringList({"5", "9"}));
}

TEST_F(VentanaFormatos, RightsGuardAddingDuplicatingAndImporting) {
    formato(7, "Factura A4", "Facturas de Venta");
    abre();
    // None of the three commands below is covered by these rights. Clearing the messages between
    // calls lets each check see exactly one refusal.
    derechos({"C131", "C133", "C134"});
    const QString negado = "El usuario actual pepe no tiene acceso a esta opción.";
    w->anadir();
    EXPECT_EQ(msg.ultimo().texto, negado);
    EXPECT_FALSE(w->creando());
    msg.limpia();
    w->duplicar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({negado}));
    msg.limpia();
    w->importar_formato();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({negado}));
}

TEST_F(VentanaFormatos, RequestsOfTheOpenerActOnceAndAMissingCodeSaysNothing) {
    for (int c : {3, 7, 9}) formato(c, QString("F%1").arg(c), "Facturas de Venta");
    // Sends the activation event by hand, so the test does not depend on the window manager, then
    // runs the event loop for any work the window has posted.
    const auto activa = [this] {
        QEvent e(QEvent::ActivationChange);
        QApplication::sendEvent(w.get(), &e);
        QCoreApplication::processEvents();
    };
    w = std::make_unique<frmFormatosDocumentos>();
    // The request must be in place before show(), which is why this test builds the window itself
    // instead of calling abre().
    w->setProperty("CodigoBusqueda", "9");
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 60000));
    EXPECT_EQ(*w->codigo_mostrado(), 9);
    // Moves away from the requested 9. If the request were still pending, the next activation
    // would jump back to it.
    w->primero();
    activa();
    EXPECT_EQ(*w->codigo_mostrado(), 3);   // a later activation leaves the user's format

    // An import rebuilds the list at the next activation.
    formato(11, "Importado", "Facturas de Venta");
    // The format was stored behind the window's back; the flag makes the next activation reload
    // the list, giving 3, 7, 9 and 11, and is then lowered.
    w->setProperty("ImportacionHecha", true);
    activa();
    EXPECT_TRUE(w->lista_cargada());
    EXPECT_EQ(control<QTreeView>("lvLista")->model()->rowCount(), 4);
    EXPECT_FALSE(w->property("ImportacionHecha").toBool());
    msg.responde(Respuesta::No);
    w->close();

    w = std::make_unique<frmFormatosDocumentos>();
    // No format 5 exists, so the window falls back to the first one, 3, without any message.
    w->setProperty("CodigoBusqueda", "5");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 60000));
    EXPECT_EQ(*w->codigo_mostrado(), 3);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << qPrintable(msg.textos_mostrados().join("|"));
}

// The main window's export, as the designer calls it.
class Principal : public QObject {
    Q_OBJECT
public:
    // Being invokable lets it be called by name through the meta-object system. It copies the
    // shared state during the call, so the exporter must fill that in first.
    Q_INVOKABLE void mnuOpcionesForDocDetalle_Click(int Index) {
        indice = Index;
        codigo = estado().FormatoExportar;
        nombre = estado().FicheroExportarFormato;
    }
    // Negative means that no call has arrived; the test sets it again before the export that must
    // be refused.
    int indice = -1;
    qint32 codigo = 0;
    QString nombre;
};

TEST_F(VentanaFormatos, ExportHandsTheStoredFormatToTheMainWindow) {
    formato(7, "Factura A4", "Facturas de Venta");
    Principal p;
    // The shared state holds a plain pointer to a local object, so it is reset to null before the
    // test returns.
    estado().FormularioPrincipal = &p;
    abre();
    w->exportar_formato();
    EXPECT_EQ(p.indice, 1);
    EXPECT_EQ(p.codigo, 7);
    EXPECT_EQ(p.nombre, "7-Factura A4");

    p.indice = -1;
    // A new format has no stored row to export, so the command stops with a message and the
    // receiver is not called.
    w->anadir();
    w->exportar_formato();
    EXPECT_EQ(p.indice, -1);
    EXPECT_EQ(msg.ultimo().texto, "El formato no está guardado: guárdelo antes de exportarlo.");
    estado().FormularioPrincipal = nullptr;
}

TEST_F(VentanaFormatos, OpeningAScriptAsAnImageIsRefused) {
    formato(7, "Factura A4", "Facturas de Venta");
    QFile script(ruta("malo.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n");
    script.close();
    bool abierto = false;
    // Replaces the desktop opener with one that records the call and reports success, so nothing
    // is launched and the flag shows whether it was reached.
    const auto apertura = pruebas::apertura_escritorio([&](const QUrl&) { return abierto = true; });
    abre();
    campo(6)->setText(ruta("malo.sh"));
    auto* editar = control<QWidget>("btnEditar6");
    QTest::mouseClick(editar, Qt::LeftButton);
    EXPECT_FALSE(abierto);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº "));
}

}  // namespace

#include "test_frm_formatos.moc"

namespace {

TEST_F(VentanaFormatos, TestPrintAsksForThePrinterThenPrintsTheSampleFormat) {
    formato(7, "Factura A4", "Facturas de Venta");
    const QString pdf = imprime_en_pdf("prueba.pdf");
    abre();

    // Declining the printer dialog must leave no file behind; the second run uses the same window,
    // so the refusal must not block later printing.
    dialogo_acepta(false);
    w->prueba_impresion();
    EXPECT_FALSE(QFile::exists(pdf));

    dialogo_acepta(true);
    w->prueba_impresion();
    // "Texto 1" is the text of the stored header item, which shows that the page carries the
    // format's contents.
    EXPECT_TRUE(texto_pdf(pdf).contains("Texto 1"));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << qPrintable(msg.textos_mostrados().join("|"));
}

}  // namespace
