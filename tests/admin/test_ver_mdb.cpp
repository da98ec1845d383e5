/*
 * Checks the database viewer frmVerMDB, which lists the tables of a file, shows the chosen one and
 * runs a typed SQL statement, and the paged model behind its grid. The tests create the window by
 * its registered name, as the program does, and find its controls by object name, so renaming
 * either breaks them. Results are judged from outside as well: the bytes of the database file and
 * the lines of the log show whether a statement changed anything. The window deletes itself when
 * closed, so it is held by a guarded pointer.
 */
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"

#include "admin/ModeloFilas.h"
#include "admin/VentanasAdmin.h"
#include "admin/frmVerMDB.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/SentenciaDirecta.h"
#include "core/widgets/RegistroVentanas.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace tarnex;

namespace {

// A file that cannot be opened reads as empty, so a log not yet created counts as zero lines.
QByteArray bytes(const QString& f) {
    QFile a(f);
    return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
}

}  // namespace

// Each test starts with two clients, Uno and Dos, and with the Supervisor as current user, the one
// allowed to open the viewer.
class VerMDB : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        registra_ventanas_admin();
        auto bd = pruebas::empresa_de_plantilla("01.MDB");
        bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (1, 'Uno'), (2, 'Dos')");
        estado().UsuarioActual = "Supervisor";
    }
    // The viewer opened by name on a file, as the manager opens it.
    QPointer<frmVerMDB> abre(const QString& fichero = "01.MDB") {
        // The file name is set before showing, as the viewer loads on being shown. The QPointer
        // becomes null when the window is deleted, which lets tests ask whether it is still there.
        QPointer<frmVerMDB> v = qobject_cast<frmVerMDB*>(crea_ventana("frmVerMDB"));
        fija_propiedad(v, "NombreMDB", fichero);
        v->show();
        QApplication::processEvents();
        return v;
    }
    int lineas_log() {
        return bytes(ruta("LOG")).count('\n');
    }
};

TEST_F(VerMDB, OnlyTheSupervisorOpensIt) {
    estado().UsuarioActual = "pepe";
    QPointer<frmVerMDB> v = abre();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Esta opción solo está disponible para el usuario Supervisor."}));
    // Holds whether the refused window is already gone or merely not loaded; the pointer is tested
    // first.
    EXPECT_FALSE(v && v->cargada());
    QApplication::processEvents();
    // Deferred deletions are not carried out by processEvents() outside a running event loop, so
    // they are sent explicitly before checking that the window has gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
}

TEST_F(VerMDB, OpensOnArticulosAndShowsTheChosenTable) {
    QPointer<frmVerMDB> v = abre();
    ASSERT_TRUE(v && v->cargada());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(v->findChild<QComboBox*>("comFichero")->currentText(), "Articulos");
    EXPECT_TRUE(v->findChild<QComboBox*>("comFichero")->findText("Clientes") >= 0);
    EXPECT_EQ(v->findChild<QComboBox*>("comFichero")->findText("Datos Empresa") >= 0, true);

    v->findChild<QPlainTextEdit*>("texComando")->setPlainText("SELECT 1");
    const int clientes = v->findChild<QComboBox*>("comFichero")->findText("Clientes");
    v->findChild<QComboBox*>("comFichero")->setCurrentIndex(clientes);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it to load the table.
    emit v->findChild<QComboBox*>("comFichero")->activated(clientes);
    EXPECT_TRUE(v->findChild<QPlainTextEdit*>("texComando")->toPlainText().isEmpty());
    ModeloFilas* m = v->modelo();
    ASSERT_EQ(m->rowCount(), 2);
    // Looks the column up by its heading, so the test does not depend on its position; -1 stops
    // the test before it is used as an index.
    const int razon = [&] {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == "Razon Social") return c;
        return -1;
    }();
    ASSERT_GE(razon, 0);
    EXPECT_EQ(m->data(m->index(1, razon)).toString(), "Dos");
    v->close();
}

TEST_F(VerMDB, RefusedStatementsShowTheStandardMessageAndChangesAreLogged) {
    QPointer<frmVerMDB> v = abre();
    ASSERT_TRUE(v && v->cargada());
    // The viewer must go on working after the global handle to the company database is released.
    estado().BaseDatosEmpresa.reset();
    // In turn: two statements in one, attaching another file, writing a copy, changing the journal
    // mode, and a plain syntax error. Each must give one message, leave the file byte for byte the
    // same and add no log line.
    for (const char* sql : {"SELECT 1; DROP TABLE Clientes", "ATTACH 'x.db' AS y", "VACUUM INTO 'y.db'",
                            "PRAGMA journal_mode=WAL", "SELEC * FROM Clientes"}) {
        const QByteArray antes = bytes(ruta("01.MDB"));
        msg.limpia();
        v->findChild<QPlainTextEdit*>("texComando")->setPlainText(sql);
        QTest::mouseClick(v->findChild<QPushButton*>("btnEjecutar"), Qt::LeftButton);
        ASSERT_EQ(msg.textos_mostrados().size(), 1) << sql;
        EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº ")) << sql;
        EXPECT_EQ(bytes(ruta("01.MDB")), antes) << sql;
        EXPECT_EQ(v->findChild<QPlainTextEdit*>("texComando")->toPlainText(), sql);  // kept for correcting it
    }
    EXPECT_FALSE(QFile::exists(ruta("y.db")));
    EXPECT_EQ(lineas_log(), 0);

    msg.limpia();
    v->findChild<QPlainTextEdit*>("texComando")->setPlainText("UPDATE Clientes SET Fax='1'");
    v->ejecutar();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(lineas_log(), 1);
    // The log names the file, the kind of statement, the table and the count: both clients were
    // changed, hence 2 records. A change has no rows to show, so the grid is left empty.
    EXPECT_TRUE(QString::fromLatin1(bytes(ruta("LOG"))).contains("SQL 01.MDB UPDATE Clientes, 2 registros"));
    EXPECT_EQ(v->modelo()->rowCount(), 0);

    v->findChild<QPlainTextEdit*>("texComando")->setPlainText("SELECT Fax FROM Clientes WHERE Fax = '1'");
    v->ejecutar();
    EXPECT_EQ(v->modelo()->rowCount(), 2);
    EXPECT_EQ(lineas_log(), 1);  // a query writes nothing
    v->close();
}

TEST_F(VerMDB, WithoutArticulosItOpensOnTheFirstTable) {
    {
        QPointer<frmVerMDB> v = abre();
        v->findChild<QPlainTextEdit*>("texComando")->setPlainText("DROP TABLE Articulos");
        v->ejecutar();
        // The list of tables is refreshed after the statement, without reopening the window.
        EXPECT_EQ(v->findChild<QComboBox*>("comFichero")->findText("Articulos"), -1);
        v->close();
    }
    // A second window on the same file, now without its usual starting table, must fall back to
    // index 0 instead of opening empty.
    QPointer<frmVerMDB> v = abre();
    ASSERT_TRUE(v && v->cargada());
    EXPECT_EQ(v->findChild<QComboBox*>("comFichero")->currentIndex(), 0);
    EXPECT_FALSE(v->findChild<QComboBox*>("comFichero")->currentText().isEmpty());
    v->close();
}

TEST_F(VerMDB, EnterInTheCommandBoxMovesOnAndCtrlSCloses) {
    QPointer<frmVerMDB> v = abre();
    v->activateWindow();
    v->findChild<QPlainTextEdit*>("texComando")->setFocus();
    v->findChild<QPlainTextEdit*>("texComando")->setPlainText("SELECT 1");
    // With the cursor at the end, a line break added by Enter would show up in the text compared
    // below.
    v->findChild<QPlainTextEdit*>("texComando")->moveCursor(QTextCursor::End);
    QTest::keyClick(v->findChild<QPlainTextEdit*>("texComando"), Qt::Key_Return);
    EXPECT_EQ(v->findChild<QPlainTextEdit*>("texComando")->toPlainText(), "SELECT 1");
    // Sent to the grid and not to the command box, so the shortcut has to work for the window as a
    // whole.
    QTest::keyClick(v->findChild<QTableView*>("gridMDB"), Qt::Key_S, Qt::ControlModifier);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
}

// More rows than the pages kept: a page scrolled away from is read again, and gives its own rows.
TEST_F(VerMDB, TheGridReadsPagesAgainWhenScrolledBack) {
    auto bd = BaseDatos::abre("01.MDB");
    // Codes 3 to 20000 join the two existing clients, so the table has 20000 rows and row r holds
    // code r + 1.
    bd->Execute("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                "INSERT INTO Clientes (Codigo, [Razon Social]) SELECT i, 'C' || i FROM n");
    ModeloFilas m;
    m.fija(lector_tabla(bd, "Clientes"));
    // At first the model reports a single page; the rest is added by fetchMore(), as a view does
    // while scrolling.
    EXPECT_EQ(m.rowCount(), ModeloFilas::Pagina);
    while (m.canFetchMore({})) m.fetchMore({});
    ASSERT_EQ(m.rowCount(), 20000);
    int codigo = 0;
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.headerData(c, Qt::Horizontal).toString() == "Codigo") codigo = c;
    // The jumps leave the first page and come back to it, so a page given up and read again must
    // return the same rows: row 10000 must still give code 10001.
    for (int fila : {0, 19999, 1, 10000, 257, 0})
        EXPECT_EQ(m.data(m.index(fila, codigo)).toString(), QString::number(fila + 1)) << fila;
}
