/*
 * Checks the telephone book: the rules that place and cut a name, and the window frmTelefonos with
 * one grid per group of letters. Tests type or place entries in a grid, leave the tab or close the
 * window, and then read the Telefonos table back, because leaving a tab is what stores it. The
 * stored key is the tab number as text plus a line number, and the lines are given anew from the
 * order on screen. Copies from clients, suppliers and an old agenda file reach the same table, and
 * the fixture marks that agenda as already copied so that it does not interfere.
 */
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "ImpresionPdf.h"

#include "admin/escritorio/Telefonos.h"
#include "admin/escritorio/frmTelefonos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/Recordset.h"
#include "core/widgets/RegistroVentanas.h"
#include "schema/Actualizaciones.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest/QTest>

namespace tarnex::pruebas {
namespace {

// Case does not matter and ñ has its place beside n, so "ñandú" goes to tab 6 and "gómez" to 3.
// What matches no group goes to tab 0: an empty name, a digit, a leading blank, and also the
// accented É.
TEST(TelefonosPestanas, ACopiedNameGoesToTheTabOfItsInitial) {
    const std::pair<const char*, int> casos[] = {{"ñandú", 6}, {"Zapata", 11}, {"Éric", 0}, {"", 0},
                                                 {"9 Puertas", 0}, {" Blanco", 0}, {"gómez", 3}};
    for (const auto& [nombre, pestana] : casos) EXPECT_EQ(pestana_de_nombre(QString::fromUtf8(nombre)), pestana) << nombre;
    EXPECT_EQ(letras_pestana(6), "M-N-Ñ");
    EXPECT_EQ(letras_pestana(3), "G-H");
    EXPECT_EQ(letras_pestana(0), "A-B");
}

// The blank at the cut stays with the piece before it: 39 letters and a blank make a full 40, so
// the first name gives pieces of 40, 40 and 5 which joined give the name back. Without blanks 60
// becomes 40 and 20, and exactly 40 is not cut.
TEST(TelefonosPestanas, ALongNameIsCutAtItsLastBlankWithinFortyOrAtFortyWithoutOne) {
    const QString a = QString(39, 'a') + " ", b = QString(39, 'b') + " ", c = "ccccc";
    EXPECT_EQ(trocea_nombre(a + b + c), (QStringList{a, b, c}));
    const QString sin = QString(60, 'x');
    EXPECT_EQ(trocea_nombre(sin), (QStringList{sin.left(40), sin.mid(40)}));
    EXPECT_EQ(trocea_nombre(QString(40, 'y')), QStringList{QString(40, 'y')});
}

// Works on an empty company with the old agenda marked as copied, and replaces the opening of
// files on the desktop by a list, so an export can be checked without starting a program.
class Telefonos : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd_ = empresa_de_plantilla("01.MDB");
        registra_clave(*bd_, MarcaTelefonosAntiguos);
        mientras_dure(apertura_escritorio([this](const QUrl& u) {
            abiertos_ << u.toLocalFile();
            return true;
        }));
    }
    // "Letra|Linea|Nombre|Telefono 1" of every stored entry.
    QStringList guardadas() {
        QStringList l;
        // Letra is stored as text, so it is cast for sorting; as text, tab 11 would come before
        // tab 6.
        auto rs = bd_->OpenRecordset("SELECT Letra, Linea, Nombre, [Telefono 1] FROM Telefonos ORDER BY CAST(Letra AS INTEGER), Linea");
        for (; !rs->Eof(); rs->MoveNext())
            l << rs->valor(0).toString() + "|" + rs->valor(1).toString() + "|" + rs->valor(2).toString() + "|" +
                     rs->valor(3).toString();
        return l;
    }
    // Fills cells directly, without the edit box, so the rules for Enter and for cutting names do
    // not apply. Missing rows are added first, since an item cannot be placed in a row that does
    // not exist; the grid owns the items.
    void fila(QTableWidget* g, int r, const QStringList& textos) {
        while (g->rowCount() <= r) g->insertRow(g->rowCount());
        for (int c = 0; c < textos.size(); ++c) g->setItem(r, c, new QTableWidgetItem(textos[c]));
    }
    std::shared_ptr<BaseDatos> bd_;
    QStringList abiertos_;
};

TEST_F(Telefonos, ANameIsWrittenOnlyByEnterAndALongOneSpreadsOverRows) {
    frmTelefonos w;
    w.show();
    QTableWidget* g = w.gridTelefonos[0];
    QLineEdit* caja = w.txtEdit[0]->caja();
    const QString nombre = QString(39, 'a') + " " + QString(39, 'b') + " ccccc";
    g->setCurrentCell(0, 0);
    // The typed key opens the edit box over the cell; its text is then replaced by the long name.
    QTest::keyClick(g, 'a');
    caja->setText(nombre);
    QTest::keyClick(caja, Qt::Key_Return);
    // The 85 characters are spread over three rows as 40, 40 and 5, while the cursor goes to the
    // telephone of the first of them.
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->item(0, 0)->text().size(), 40);
    EXPECT_EQ(g->item(1, 0)->text().size(), 40);
    EXPECT_EQ(g->item(2, 0)->text(), "ccccc");
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->currentColumn(), 1);

    // Column 1: Enter writes and moves on; 17 characters at most.
    QTest::keyClick(g, '9');
    EXPECT_EQ(caja->maxLength(), 17);
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(g->item(0, 1)->text(), "9");
    EXPECT_EQ(g->currentColumn(), 2);

    // A name left by a click is dropped; a telephone is kept.
    g->setCurrentCell(1, 0);
    QTest::keyClick(g, 'z');
    // Moving to another cell without Enter: the z is lost and the row keeps its 40 characters,
    // whereas the 6 typed in the telephone column survives the same move.
    g->setCurrentCell(1, 1);
    EXPECT_EQ(g->item(1, 0)->text().size(), 40);
    QTest::keyClick(g, '6');
    g->setCurrentCell(2, 1);
    EXPECT_EQ(g->item(1, 1)->text(), "6");
}

TEST_F(Telefonos, ATabIsStoredWholeWhenLeftInTheOrderShown) {
    bd_->Execute("INSERT INTO Telefonos (Letra, Linea, Nombre) VALUES ('1', 7, 'Segundo'), ('1', 3, 'Primero')");
    frmTelefonos w;
    w.show();
    EXPECT_EQ(w.gridTelefonos[1]->item(0, 0)->text(), "Primero");
    EXPECT_EQ(w.gridTelefonos[1]->item(1, 0)->text(), "Segundo");

    QTableWidget* g = w.gridTelefonos[0];
    fila(g, 0, {"Ana", "1"});
    fila(g, 1, {"Bea", "3"});
    fila(g, 2, {"Carmen", "2"});
    // Descending by "Teléfono 1": two clicks on its heading.
    g->horizontalHeader()->sectionClicked(1);
    g->horizontalHeader()->sectionClicked(1);
    w.tabFichero->setCurrentIndex(6);
    // Tab 1 was never left: its entries stay as they were stored.
    EXPECT_EQ(guardadas(), (QStringList{"0|1|Bea|3", "0|2|Carmen|2", "0|3|Ana|1", "1|3|Primero|", "1|7|Segundo|"}));
    w.close();
    EXPECT_EQ(guardadas().filter(QRegularExpression("^6\\|")), QStringList{"6|1||"});
}

TEST_F(Telefonos, AStoreThatFailsKeepsTheTabAndItsEntries) {
    bd_->Execute("INSERT INTO Telefonos (Letra, Linea, Nombre) VALUES ('0', 1, 'Antes')");
    frmTelefonos w;
    w.gridTelefonos[0]->item(0, 0)->setText("Después");
    // The trigger makes each insert fail while deletes still work, so the old entry survives only
    // if the whole store is undone as a unit.
    bd_->Execute("CREATE TRIGGER falla BEFORE INSERT ON Telefonos BEGIN SELECT RAISE(ABORT, 'lleno'); END");
    w.tabFichero->setCurrentIndex(2);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error"));
    // The change of tab is taken back, so the unsaved text stays in view and can be stored later.
    EXPECT_EQ(w.pestana_actual(), 0);
    EXPECT_EQ(w.gridTelefonos[0]->item(0, 0)->text(), "Después");
    EXPECT_EQ(guardadas(), QStringList{"0|1|Antes|"});
    bd_->Execute("DROP TRIGGER falla");
}

TEST_F(Telefonos, MastersAreCopiedToTheTabsOfTheirNamesAndOnlyNewOnesWhenAsked) {
    // 60 characters without a blank. A copy keeps just the first 40 in one row, unlike typing,
    // which spreads the rest over further rows.
    const QString largo = "alfa" + QString(56, 'x');
    bd_->Execute("INSERT INTO Clientes (Codigo, [Razon Social], [Telefono 1]) VALUES (1, 'alfa', '911'), (2, ?, '')",
                 {largo});
    bd_->Execute("INSERT INTO Proveedores (Codigo, [Razon Social]) VALUES (1, 'Alfa'), (2, 'Zeta SL')");
    frmTelefonos w;
    w.carga_telefonos_ficheros("Clientes", false);
    w.carga_telefonos_ficheros("Proveedores", false);
    // With the flag false nothing is compared: "Alfa" is added although "alfa" is there, and the
    // lines of tab 0 go on from 2 to 3.
    EXPECT_EQ(guardadas(), (QStringList{"0|1|alfa|911", "0|2|" + largo.left(40) + "|", "0|3|Alfa|", "11|1|Zeta SL|"}));
    EXPECT_EQ(w.gridTelefonos[11]->item(0, 0)->text(), "Zeta SL");
    EXPECT_EQ(w.pestana_actual(), 0);

    bd_->Execute("DELETE FROM Telefonos");
    // Same name in capitals and on another tab: when only new ones are asked for, it still counts
    // as present, so "Alfa" is left out and "Zeta SL" remains.
    bd_->Execute("INSERT INTO Telefonos (Letra, Linea, Nombre) VALUES ('5', 1, 'ALFA')");
    const QVector<CopiaTelefono> nuevas = telefonos_de_maestro(*bd_, "Proveedores", true);
    ASSERT_EQ(nuevas.size(), 1);
    EXPECT_EQ(nuevas[0].fila[0], "Zeta SL");
    EXPECT_EQ(nuevas[0].pestana, 11);
}

// A search dialog that confirms the entry on tab 6, line 2.
class BuscarElegido : public QDialog {
public:
    // Returns at once without showing anything. The answer travels in dynamic properties, which
    // the caller reads after exec(): the choice made, then tab and line as text.
    int exec() override {
        setProperty("Eleccion", true);
        setProperty("Resultado1", "6");
        setProperty("Resultado2", "2");
        return Accepted;
    }
};

TEST_F(Telefonos, TheSearchGoesToTheTabAndLineFound) {
    bd_->Execute("INSERT INTO Telefonos (Letra, Linea, Nombre) VALUES ('6', 1, 'Marta'), ('6', 2, 'Nuria')");
    registra_ventana("frmBuscar", [] { return new BuscarElegido; });
    frmTelefonos w;
    w.buscar();
    EXPECT_EQ(w.pestana_actual(), 6);
    EXPECT_EQ(w.gridTelefonos[6]->currentRow(), 1);
    EXPECT_EQ(w.gridTelefonos[6]->item(1, 0)->text(), "Nuria");
    borra_registro_ventanas();
}

TEST_F(Telefonos, TheImportButtonNeedsTheImportOptionsWindow) {
    // The test means something only while no such window is registered, so this is checked first.
    ASSERT_FALSE(ventana_registrada("frmImportarTelefonos"));
    frmTelefonos w;
    w.importar_telefonos();
    EXPECT_EQ(msg.ultimo().texto, texto_ventana_no_disponible());
}

TEST_F(Telefonos, TheOldFileIsCopiedOnceAndOnlyWhenThere) {
    bd_->Execute("DELETE FROM Actualizaciones WHERE [Numero Actualizacion] = 'Telefonos340'");
    // With no file there is nothing to copy and no mark is left, so a file that appears later can
    // still be imported.
    EXPECT_FALSE(importa_telefonos_antiguos(*bd_, ruta("AGENDA.MDB")));
    EXPECT_FALSE(clave_registrada(*bd_, "Telefonos340"));
    {
        auto v = BaseDatos::crea(ruta("AGENDA.MDB"));
        v->Execute("CREATE TABLE Telefonos (Nombre VARCHAR(50), Telefono VARCHAR(20), Correo VARCHAR(50))");
        v->Close();
    }
    // An agenda that exists but is empty counts as copied: the mark is set although no entry was
    // added.
    EXPECT_TRUE(importa_telefonos_antiguos(*bd_, ruta("AGENDA.MDB")));
    EXPECT_TRUE(clave_registrada(*bd_, "Telefonos340"));
    EXPECT_TRUE(guardadas().isEmpty());

    bd_->Execute("DELETE FROM Actualizaciones WHERE [Numero Actualizacion] = 'Telefonos340'");
    {
        auto v = BaseDatos::abre(ruta("AGENDA.MDB"));
        v->Execute("INSERT INTO Telefonos VALUES ('Marta', '600', 'm@x.test'), ('Zoe', '700', '')");
        v->Close();
    }
    // Opening the window runs the import by itself. Marta lands on tab 6 and Zoe on 11, with the
    // mail in column 4, and the mark then makes a further call do nothing.
    frmTelefonos w;
    w.show();
    EXPECT_EQ(guardadas(), (QStringList{"6|1|Marta|600", "11|1|Zoe|700"}));
    EXPECT_EQ(w.gridTelefonos[6]->item(0, 4)->text(), "m@x.test");
    EXPECT_FALSE(importa_telefonos_antiguos(*bd_, ruta("AGENDA.MDB")));
}

TEST_F(Telefonos, ExportsAreNamedByTheLettersOfTheTab) {
    frmTelefonos w;
    w.tabFichero->setCurrentIndex(6);
    w.exporta_texto();
    const QString f = ruta("telefonos_M-N-Ñ.txt");
    ASSERT_EQ(abiertos_, QStringList{f});
    QFile t(f);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    // The text is written in Latin-1, where é is the single byte E9. The literal is split because
    // the f that follows is also a hexadecimal digit and would be read as part of the escape.
    EXPECT_TRUE(t.readLine().startsWith("Nombre\tTel\xe9" "fono 1\t"));
    t.close();
    QFile::remove(f);
    w.tabFichero->setCurrentIndex(3);
    EXPECT_EQ(w.fichero_exportacion(".txt"), ruta("telefonos_G-H.txt"));

    w.tabFichero->setCurrentIndex(6);
    const QString texto = imprime_en_pdf(ruta("telefonos.pdf"), [&] { w.imprime_telefonos(); });
    EXPECT_TRUE(texto.contains("Teléfonos")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Letra M-N-Ñ"));
}

}  // namespace
}  // namespace tarnex::pruebas
