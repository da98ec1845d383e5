/*
 * Tests the notes kept on a record at three depths: reading and saving through the database, the
 * insert and delete rules on a plain vector of lines, and the window driven by simulated keys and
 * clicks. The database tests put rows straight into the Anotaciones table and read them back with
 * a query of their own, so a save is judged by what is stored. The window fixture builds on the
 * database one, so its windows open on a company that already holds client 7.
 */
#include "ui/dialogs/Anotaciones.h"
#include "ui/dialogs/frmAnotaciones.h"

#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "ui/controls/ACPRibbon.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace tarnex {
namespace {

using namespace anotaciones;

class Anotaciones : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = pruebas::empresa_de_plantilla();
        // A fatal failure here ends SetUp and makes gtest skip the test body, so a null database
        // is never dereferenced.
        ASSERT_TRUE(bd);
        pruebas::inserta(*bd, "Clientes", {{"Codigo", 7}, {"Razon Social", "Ferretería Siete"}});
    }

    // Writes linea exactly as given, gaps and disorder included, so a test can tell the stored
    // numbers from the ones a save assigns.
    void anota(const QString& fichero, const QString& codigo, int linea, const QString& texto) {
        pruebas::inserta(*bd, "Anotaciones",
                         {{"Fichero", fichero}, {"Codigo", codigo}, {"Linea", linea},
                          {"Fecha", "hoy"}, {"Descripcion", texto}});
    }

    // (Linea, Descripcion) of the stored rows of a record, by Linea.
    QStringList guardadas(const QString& fichero, const QString& codigo) {
        // Both values are bound to the placeholders, so a code such as O'7 needs no escaping.
        auto rs = bd->OpenRecordset(
            "SELECT Linea, Descripcion FROM Anotaciones WHERE Fichero = ? AND Codigo = ? "
            "ORDER BY Linea",
            TipoRecordset::Dinamico, {fichero, codigo});
        QStringList r;
        for (; !rs->Eof(); rs->MoveNext())
            r << rs->valor(0).toString() + ":" + rs->valor(1).toString();
        return r;
    }

    std::shared_ptr<BaseDatos> bd;
};

TEST_F(Anotaciones, LinesLoadInStoredOrderAndSaveNumberedOneToN) {
    // Stored as 9, 2, 5 on purpose: reading by line number gives 2, 5, 9, which is neither the
    // order of insertion nor a run from 1.
    anota("Clientes", "7", 9, "tercera");
    anota("Clientes", "7", 2, "primera");
    anota("Clientes", "7", 5, "segunda");
    anota("Clientes", "O'7", 1, "ajena");
    auto l = lee_anotaciones(*bd, "Clientes", "7");
    // Fatal because the indexes below need three lines; a fourth would mean that the row of O'7
    // had come along.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].descripcion, "primera");
    EXPECT_EQ(l[2].descripcion, "tercera");

    l.insert(l.begin() + 1, LineaAnotacion{});   // an empty line is stored too
    guarda(*bd, "Clientes", "7", l);
    EXPECT_EQ(guardadas("Clientes", "7"),
              (QStringList{"1:primera", "2:", "3:segunda", "4:tercera"}));
    // A code holding a quote reads and writes only its own rows.
    EXPECT_EQ(guardadas("Clientes", "O'7"), QStringList{"1:ajena"});
    // Saving replaces what the record had: its single row becomes "nueva" under the same number,
    // and the four rows of code 7 stay.
    guarda(*bd, "Clientes", "O'7", {{"", "nueva"}});
    EXPECT_EQ(guardadas("Clientes", "O'7"), QStringList{"1:nueva"});
    EXPECT_EQ(guardadas("Clientes", "7").size(), 4);
}

TEST_F(Anotaciones, AFailedSaveLeavesTheStoredRowsAsTheyWere) {
    anota("Clientes", "7", 1, "primera");
    anota("Clientes", "7", 2, "segunda");
    // The second line is too long for its column.
    const std::vector<LineaAnotacion> lineas{{"", "cambiada"}, {"", QString(51, 'x')}};
    // The first line is valid, so a save that kept part of its work would show "cambiada" or lose
    // the old rows.
    EXPECT_THROW(guarda(*bd, "Clientes", "7", lineas), ErrorTarnex);
    EXPECT_EQ(guardadas("Clientes", "7"), (QStringList{"1:primera", "2:segunda"}));
    // Level 0 shows that the exception left no transaction open, which would otherwise take in
    // later writes.
    EXPECT_EQ(bd->nivel_transaccion(), 0);
}

TEST(AnotacionesRejilla, InsertAndDeleteKeepAtLeastOneLine) {
    // actual is the current line before the operation and nueva the one that must be current after
    // it, as returned by the function under test.
    struct Caso {
        std::vector<QString> antes;
        bool inserta;
        int actual;
        std::vector<QString> despues;
        int nueva;
    };
    const Caso casos[] = {
        {{"a", "b"}, true, 0, {"a", "", "b"}, 1},
        {{"a", "b"}, true, 1, {"a", "b", ""}, 2},   // on the last line: appended
        {{"a"}, false, 0, {""}, 0},                 // the only line is emptied
        {{"a", "b", "c"}, false, 2, {"a", "b"}, 1}, // the last: the one above is current
        {{"a", "b", "c"}, false, 0, {"b", "c"}, 0},
    };
    for (const Caso& c : casos) {
        std::vector<LineaAnotacion> l;
        for (const QString& t : c.antes) l.push_back({t, t});
        // Both functions change the vector in place and return the new current index. Deleting
        // index 2 of a, b, c leaves two lines, so the result drops to 1; deleting index 0 keeps 0,
        // now b.
        const int nueva = c.inserta ? inserta(l, c.actual) : elimina(l, c.actual);
        std::vector<QString> textos;
        for (const LineaAnotacion& x : l) textos.push_back(x.descripcion);
        EXPECT_EQ(textos, c.despues);
        EXPECT_EQ(nueva, c.nueva);
    }
    // The columns holding the key and the name differ by table, and a table without an entry gives
    // an empty optional, to be tested before it is dereferenced.
    EXPECT_EQ(entidad("Clientes")->campo_nombre, "Razon Social");
    EXPECT_EQ(entidad("Articulos")->campo_clave, "Referencia");
    EXPECT_FALSE(entidad("Bancos").has_value());
}

class FrmAnotaciones : public Anotaciones {
protected:
    std::unique_ptr<frmAnotaciones> abre(const QString& fichero, const QString& codigo) {
        auto f = std::make_unique<frmAnotaciones>();
        // The record is named before show, since the tests look at the loaded rows as soon as this
        // returns. A misspelt property would not fail here: Qt would add it as a dynamic one.
        f->setProperty("fichero", fichero);
        f->setProperty("Codigo", codigo);
        f->show();
        return f;
    }
    static QTableWidget* rejilla(QWidget* f) { return f->findChild<QTableWidget*>("gridArticulos"); }
    // A click on a ribbon button by its caption.
    static void pulsa(QWidget* f, const QString& rotulo) {
        auto* r = f->findChild<ACPRibbon*>("ACPRibbon1");
        // The layout and the model are separate lists: registro is the index into the model's
        // buttons for the drawn button n. Captions are compared with their ampersand, so "Guardar"
        // would not match "&Guardar".
        for (int n = 0; n < r->diseno().botones.size(); ++n)
            if (r->modelo().botones()[r->diseno().botones[n].registro].ButtonCaption == rotulo) {
                QTest::mouseClick(r, Qt::LeftButton, {}, r->punto(r->diseno().botones[n].raton));
                return;
            }
        ADD_FAILURE() << "no button " << rotulo.toStdString();
    }
    // Typing on the grid: the first key opens the cell editor, which takes the rest.
    static void teclea(QWidget* f, const QString& texto) {
        // keyClicks sends to the widget it is given, whatever has the focus, so the text is split
        // by hand: "Nueva nota" goes as "N" to the grid and "ueva nota" to the editor.
        QTest::keyClicks(rejilla(f), texto.left(1));
        QTest::keyClicks(f->findChild<QLineEdit*>("txtEdit"), texto.mid(1));
    }
};

TEST_F(FrmAnotaciones, TypingMarksTheRecordChangedAndSavingRenumbers) {
    anota("Clientes", "7", 4, "vieja");
    auto f = abre("Clientes", "7");
    EXPECT_EQ(f->windowTitle(), "Anotaciones de Clientes: 7 - Ferretería Siete");
    EXPECT_EQ(f->findChild<QLabel*>("Label3")->text(), "Razon Social:");
    EXPECT_EQ(f->findChild<QLabel*>("etiNombre1")->text(), "Ferretería Siete ");
    auto* g = rejilla(f.get());
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->item(0, 1)->text(), "vieja");
    EXPECT_FALSE(f->guardar_activo());

    // A new line, then a typed date and description; Enter moves right, then to the new-line
    // button.
    QTest::keyClick(g, Qt::Key_F5);
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_FALSE(f->guardar_activo());   // inserting is no change
    QTest::keyClicks(g, "1");
    auto* editor = f->findChild<QLineEdit*>("txtEdit");
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, "5-06");
    QTest::keyClick(editor, Qt::Key_Return);
    // The "1" typed on the grid and the "5-06" typed in the editor join up, so the key that opens
    // the editor is not lost.
    EXPECT_EQ(g->item(1, 0)->text(), "15-06");
    EXPECT_TRUE(f->guardar_activo());
    // Return has moved the current cell from the date to the description, which is why no cell is
    // selected before typing.
    teclea(f.get(), "Nueva nota");
    EXPECT_EQ(editor->text(), "Nueva nota");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(g->item(1, 1)->text(), "Nueva nota");
    EXPECT_FALSE(editor->isVisible());

    pulsa(f.get(), "&Guardar");
    EXPECT_EQ(guardadas("Clientes", "7"), (QStringList{"1:vieja", "2:Nueva nota"}));
    EXPECT_FALSE(f->guardar_activo());
    EXPECT_EQ(g->currentRow(), 1);
    f->close();
    EXPECT_FALSE(f->isVisible());
    // An empty message log means that closing after a successful save asks nothing.
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(FrmAnotaciones, EditorLimitsAndEscLeaveTheCellAlone) {
    // No notes are stored for this client, yet row 0 can be edited: an empty record still shows
    // one blank line.
    auto f = abre("Clientes", "7");
    auto* g = rejilla(f.get());
    auto* editor = f->findChild<QLineEdit*>("txtEdit");
    QTest::keyClicks(g, "x");
    // One editor serves both columns and takes its limit from the cell: 20 characters for the date
    // here, 50 for the description below.
    EXPECT_EQ(editor->maxLength(), 20);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    // Esc drops the typed "x" and closes only the editor; the window must stay open.
    EXPECT_EQ(g->item(0, 0)->text(), "");
    EXPECT_TRUE(f->isVisible());
    g->setCurrentCell(0, 1);
    teclea(f.get(), QString(60, 'd'));
    EXPECT_EQ(editor->text().size(), 50);
    QTest::keyClick(editor, Qt::Key_Up);   // never above the first line; the text is written
    EXPECT_EQ(g->item(0, 1)->text().size(), 50);
}

TEST_F(FrmAnotaciones, CloseAsksToSaveAndAFailedSaveKeepsTheEdits) {
    // A table name too long for the field makes every insert fail.
    const QString tabla = "UnaTablaDeNombreLarguisimo";
    anota("Clientes", "7", 1, "intacta");
    auto f = abre(tabla, "7");
    auto* g = rejilla(f.get());
    // The title ends at the code, without the dash and name that a client's title has.
    EXPECT_EQ(f->windowTitle(), "Anotaciones de " + tabla + ": 7");
    g->setCurrentCell(0, 1);
    teclea(f.get(), "texto");
    QTest::keyClick(f->findChild<QLineEdit*>("txtEdit"), Qt::Key_Return);

    QTest::keyClick(g, Qt::Key_G, Qt::ControlModifier);   // fails: the message, edits kept
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3163"));
    EXPECT_TRUE(f->guardar_activo());

    // The answer is set before close because the question is asked, and answered, inside that
    // call.
    msg.responde(Respuesta::Cancelar);
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(msg.ultimo().texto,
              "La anotación actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_EQ(msg.ultimo().botones, Botones::SiNoCancelar);

    // Two messages follow, the question and then the error, so the last one logged is the error.
    msg.responde(Respuesta::Si);   // the save fails: the window stays, still changed
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3163"));
    EXPECT_TRUE(f->modificado());
    EXPECT_EQ(g->item(0, 1)->text(), "texto");
    EXPECT_EQ(guardadas("Clientes", "7"), QStringList{"1:intacta"});

    // Answering No skips the save, so even a record that cannot be stored does not hold the window
    // open.
    msg.responde(Respuesta::No);
    f->close();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FrmAnotaciones, MovingLinesWithoutEditingSavesNothing) {
    anota("Clientes", "7", 1, "a");
    anota("Clientes", "7", 2, "b");
    auto f = abre("Clientes", "7");
    auto* g = rejilla(f.get());
    g->setCurrentCell(0, 0);
    QTest::keyClick(g, Qt::Key_F11);
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->item(0, 1)->text(), "b");
    QTest::keyClick(g, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(g->rowCount(), 2);
    // Deleting "a" and adding a blank line count as no change, so leaving asks nothing and both
    // stored rows survive.
    EXPECT_FALSE(f->modificado());
    EXPECT_FALSE(f->guardar_activo());
    pulsa(f.get(), "Sa&lir");
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(guardadas("Clientes", "7"), (QStringList{"1:a", "2:b"}));
}

TEST_F(FrmAnotaciones, AMissingTableClosesTheWindowAfterTheErrorMessage) {
    // The table goes before the window opens, so it is the first load that fails.
    bd->borra_tabla("Anotaciones");
    auto f = abre("Clientes", "7");
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3078"));
    // Runs the pending events, so that a close queued while the window was opening has happened
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(msg.registro().size(), 1u);   // closed without a question
}

}  // namespace
}  // namespace tarnex
