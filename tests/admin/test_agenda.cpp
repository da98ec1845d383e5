/*
 * Tests the day agenda: the window with its hour grid and task list, the storing of a day, the
 * one-time import from an older agenda file, and the text, spreadsheet, word processor and print
 * outputs. The fixture prepares a company with two employees, sets the clock and records the files
 * handed to the desktop for opening. Tests then act through the window or call the import
 * directly, and check the result by reading the tables back with SQL or parsing the exported file.
 * The base fixture marks the import as already done, and a derived one removes that mark for the
 * import tests. Grid rows count from 0 but Linea in Agenda counts from 1, so expected values in
 * the two differ by one.
 */
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "ImpresionPdf.h"

#include "admin/escritorio/AgendaDia.h"
#include "admin/escritorio/frmUtiAgenda.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "schema/Actualizaciones.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <QTableWidget>
#include <QtTest/QTest>

namespace tarnex::pruebas {
namespace {

const QDate Hoy(2024, 3, 7), Otro(2024, 3, 8);

class Agenda : public PruebaTarnex {
protected:
    // The base SetUp must run first. The import mark has to be in place before a test shows a
    // window, because the first showing starts the import.
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd_ = empresa_de_plantilla("01.MDB");
        // Luis is inserted before Ana, so the headings can come out as 1, 2 only if the window
        // sorts by code and not by insertion.
        bd_->Execute("INSERT INTO Empleados (Codigo, Nombre) VALUES (2, 'Luis'), (1, 'Ana')");
        reloj(QDateTime(Hoy, QTime(14, 40)));
        // The old file is copied at the first showing: none here.
        registra_clave(*bd_, MarcaAgendaAntigua);
        // Takes the desktop's place for the exports: it notes the local path and answers true, so
        // a test can compare abiertos_ with the file it expects.
        mientras_dure(apertura_escritorio([this](const QUrl& u) {
            abiertos_ << u.toLocalFile();
            return true;
        }));
    }
    // (Fecha, Empleado, Linea, Texto) of every stored cell, in that order.
    QStringList filas(const QString& tabla = "Agenda") {
        QStringList l;
        // Tareas has no employee, so a constant 0 fills that position and both tables give lines
        // of the same four parts, such as "07-03-2024|0|2|C".
        const QString sql = tabla == "Agenda"
                                ? "SELECT Fecha, Empleado, Linea, Texto FROM Agenda ORDER BY Fecha, Empleado, Linea"
                                : "SELECT Fecha, 0, Linea, Texto FROM Tareas ORDER BY Fecha, Linea";
        auto rs = bd_->OpenRecordset(sql);
        for (; !rs->Eof(); rs->MoveNext())
            l << rs->valor(0).toDate().toString("dd-MM-yyyy") + "|" + rs->valor(1).toString() + "|" +
                     rs->valor(2).toString() + "|" + rs->valor(3).toString();
        return l;
    }
    // Opens the cell's editor with a real key press, then replaces its whole text. It leaves the
    // editor open, so the caller decides what ends the typing. The text must not be empty, since
    // its first character is read. A failed ASSERT here leaves this helper but not the calling
    // test.
    void teclea(QTableWidget* g, int fila, int col, const QString& t) {
        g->setCurrentCell(fila, col);
        // toLatin1 gives 0 for a character outside Latin-1, and 'x' is sent instead. Which key it
        // is hardly matters, as setText overwrites it.
        QTest::keyClick(g, t.at(0).toLatin1() ? t.at(0).toLatin1() : 'x');
        auto* caja = g->findChild<QLineEdit*>();
        ASSERT_TRUE(caja && caja->isVisible());
        caja->setText(t);
    }
    std::shared_ptr<BaseDatos> bd_;
    QStringList abiertos_;
};

TEST_F(Agenda, OpensOnTheEmployeesAtThePresentHour) {
    frmUtiAgenda w;
    EXPECT_EQ(w.gridAgenda->columnCount(), 3);
    EXPECT_EQ(w.gridAgenda->horizontalHeaderItem(1)->text(), "1 - Ana");
    EXPECT_EQ(w.gridAgenda->horizontalHeaderItem(2)->text(), "2 - Luis");
    // At 14:40 the current row is that of the whole hour, 14:00, not the quarter hour nearest to
    // the clock.
    EXPECT_EQ(w.gridAgenda->item(w.gridAgenda->currentRow(), 0)->text(), "14:00");
    EXPECT_EQ(w.gridAgenda->currentColumn(), 1);
    EXPECT_EQ(w.gridAgenda->item(56, 0)->text(), "22:00");
    // The result counts like Linea, from 1: 22:59 gives 57, the line of 22:00, which is grid row
    // 56. A time before the first hour gives 0, which is no line.
    EXPECT_EQ(fila_de_hora(QTime(7, 30)), 0);
    EXPECT_EQ(fila_de_hora(QTime(22, 59)), 57);
}

TEST_F(Agenda, TheCellEditorWritesOnlyIntoTheCellItOpenedOn) {
    frmUtiAgenda w;
    w.show();
    QTableWidget* g = w.gridAgenda;
    g->setItem(0, 1, new QTableWidgetItem("hola"));
    g->setCurrentCell(0, 1);
    g->setFocus();
    // A letter starts the text afresh, so "hola" is lost; the space bar and the double click below
    // keep what the cell holds.
    QTest::keyClick(g, 'a');
    ASSERT_TRUE(w.txtEdit->abierto());
    EXPECT_EQ(w.txtEdit->caja()->text(), "a");
    QTest::keyClick(w.txtEdit->caja(), Qt::Key_Return);
    EXPECT_EQ(g->item(0, 1)->text(), "a");

    // The cell is chosen again so that the next steps don't depend on where Enter left the
    // selection.
    g->setCurrentCell(0, 1);
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(w.txtEdit->caja()->text(), "a");
    w.txtEdit->oculta();
    // The click goes to the viewport because visualItemRect gives its coordinates there.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(0, 1)).center());
    EXPECT_EQ(w.txtEdit->caja()->text(), "a");
    QTest::keyClicks(w.txtEdit->caja(), "bc");
    QTest::keyClick(w.txtEdit->caja(), Qt::Key_Escape);
    EXPECT_EQ(g->item(0, 1)->text(), "a");

    // Column 0 holds the hours, and typing there must not open the editor.
    g->setCurrentCell(0, 0);
    QTest::keyClick(g, 'z');
    EXPECT_FALSE(w.txtEdit->abierto());

    g->setCurrentCell(3, 2);  // last column: Enter writes and stays
    QTest::keyClick(g, 'q');
    QTest::keyClick(w.txtEdit->caja(), Qt::Key_Return);
    EXPECT_EQ(g->item(3, 2)->text(), "q");
    EXPECT_EQ(g->currentColumn(), 2);
}

TEST_F(Agenda, ADayIsStoredWholeWhenLeftAndShownOnReturn) {
    frmUtiAgenda w;
    w.show();
    // 9:15 for Luis, still being typed when another day is chosen.
    teclea(w.gridAgenda, 5, 2, "Médico");
    // The selection moves while the editor is still open on row 5. The text must land in the cell
    // where typing began, not in the newly chosen one, which is checked after the return.
    w.gridAgenda->setCurrentCell(10, 1);
    w.mvAgenda->setSelectedDate(Otro);
    EXPECT_EQ(w.dia_actual(), Otro);
    // Grid row 5 is stored as Linea 6, and the blank cells leave no rows.
    EXPECT_EQ(filas(), QStringList{"07-03-2024|2|6|Médico"});
    EXPECT_TRUE(w.gridAgenda->item(5, 2)->text().isEmpty());
    w.mvAgenda->setSelectedDate(Hoy);
    EXPECT_EQ(w.gridAgenda->item(5, 2)->text(), "Médico");
    EXPECT_TRUE(w.gridAgenda->item(10, 1)->text().isEmpty());

    // Emptying the day's one filled cell must remove its stored row, so a store can't merely add
    // or update the filled cells.
    w.gridAgenda->item(5, 2)->setText("");
    w.mvAgenda->setSelectedDate(Otro);
    EXPECT_TRUE(filas().isEmpty());
}

TEST_F(Agenda, TasksKeepTheirOrderWithoutEmptyRowsAndBandTheirColours) {
    frmUtiAgenda w;
    w.gridTareas->item(0, 0)->setText("A");
    w.nueva_tarea();
    w.nueva_tarea();
    w.gridTareas->item(2, 0)->setText("C");
    ASSERT_EQ(w.gridTareas->rowCount(), 3);
    w.close();
    // Linea in Tareas is the grid row counted from 0. The blank row 1 is skipped without
    // renumbering, so C keeps 2; the gap closes when the list is loaded again.
    EXPECT_EQ(filas("Tareas"), (QStringList{"07-03-2024|0|0|A", "07-03-2024|0|2|C"}));

    frmUtiAgenda otra;
    ASSERT_EQ(otra.gridTareas->rowCount(), 2);
    EXPECT_EQ(otra.gridTareas->item(1, 0)->text(), "C");
    EXPECT_EQ(otra.gridTareas->item(0, 0)->background().color(), QColor(Qt::white));
    EXPECT_NE(otra.gridTareas->item(1, 0)->background().color(), QColor(Qt::white));

    // Deleting the last of two leaves one; deleting the only one empties it.
    otra.gridTareas->setCurrentCell(1, 0);
    otra.borra_tarea(0);
    EXPECT_EQ(otra.gridTareas->rowCount(), 1);
    otra.borra_tarea(0);
    // The list never drops to zero rows here: the last one stays, blank, ready for typing.
    EXPECT_EQ(otra.gridTareas->rowCount(), 1);
    EXPECT_TRUE(otra.gridTareas->item(0, 0)->text().isEmpty());
}

TEST_F(Agenda, AStoreThatFailsKeepsTheStoredDayAndStaysOnTheDayWithTheTyping) {
    bd_->Execute("INSERT INTO Agenda (Fecha, Empleado, Linea, Texto) VALUES (?, 1, 1, 'antes')", {Hoy});
    frmUtiAgenda w;
    w.gridAgenda->item(2, 1)->setText("nuevo");
    // The trigger fails inserts but not deletes. A store that removes the day's old rows first
    // must therefore roll that back, or "antes" would be gone.
    bd_->Execute("CREATE TRIGGER falla BEFORE INSERT ON Agenda BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    w.mvAgenda->setSelectedDate(Otro);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(w.dia_actual(), Hoy);
    // The calendar has already moved to the other day when the store fails, so it must be put back
    // to agree with the grid.
    EXPECT_EQ(w.mvAgenda->selectedDate(), Hoy);
    EXPECT_EQ(w.gridAgenda->item(2, 1)->text(), "nuevo");
    EXPECT_EQ(filas(), QStringList{"07-03-2024|1|1|antes"});
    bd_->Execute("DROP TRIGGER falla");
}

TEST_F(Agenda, StoredRowsOutsideTheGridAreLeftOut) {
    // Linea runs from 1 to 57. 0 and 58 fall just outside it, employee 9 is not among those asked
    // for, and 57 is the last that fits.
    bd_->Execute("INSERT INTO Agenda (Fecha, Empleado, Linea, Texto) VALUES (?, 1, 0, 'cero'), (?, 1, 58, 'fuera'),"
                 " (?, 9, 3, 'sin columna'), (?, 2, 57, 'ultima')",
                 {Hoy, Hoy, Hoy, Hoy});
    const DiaAgenda d = lee_dia(*bd_, Hoy, {1, 2});
    // The first index is the employee's place in the list passed in, so employee 2 is at 1; Linea
    // 57 becomes index 56.
    EXPECT_EQ(d.celdas[1][56], "ultima");
    int llenas = 0;
    // A null QString equals an empty one, so the count takes in both kinds of blank cell and the
    // difference is the number of filled ones.
    for (const auto& c : d.celdas) llenas += static_cast<int>(c.size() - c.count(QString()));
    EXPECT_EQ(llenas, 1);
}

// Makes the import pending again by removing its mark. The old file is not created here, so a test
// can leave it missing or damaged.
class AgendaAntigua : public Agenda {
protected:
    void SetUp() override {
        Agenda::SetUp();
        bd_->Execute("DELETE FROM Actualizaciones WHERE [Numero Actualizacion] = 'Agenda340'");
    }
    // Writes an old agenda file. Each row needs its values in the order Fecha, Hora, Texto,
    // because the INSERT names no columns.
    void vieja(const QList<QVariantList>& filas) {
        auto v = BaseDatos::crea(ruta("AGENDA.MDB"));
        v->Execute("CREATE TABLE Agenda (Fecha DATETIME, Hora VARCHAR(10), Texto LONGTEXT)");
        for (const auto& f : filas) v->Execute("INSERT INTO Agenda VALUES (?, ?, ?)", f);
        v->Close();
    }
};

TEST_F(AgendaAntigua, EntriesLandInTheirHourForTheFirstEmployeeOnce) {
    const QDate d(2024, 3, 3);
    vieja({{d, "9:30", "Dentista"}, {d, "10:15", "X"}, {d, "7:30", "Pronto"}, {d, "09:00", "Cero"},
           {d, "10:45", "Y"}, {d, "", "Sin hora"}});
    EXPECT_TRUE(importa_agenda_antigua(*bd_, ruta("AGENDA.MDB")));
    const QStringList esperado{"03-03-2024|1|5| Dentista", "03-03-2024|1|9| X Y"};
    EXPECT_EQ(filas(), esperado);
    EXPECT_TRUE(clave_registrada(*bd_, "Agenda340"));
    // With the mark set, a second call returns false and must not append the texts again.
    EXPECT_FALSE(importa_agenda_antigua(*bd_, ruta("AGENDA.MDB")));
    EXPECT_EQ(filas(), esperado);
}

// Run by the test below in another process, which kills it halfway through the copy.
TEST(AgendaAntiguaOtroProceso, DISABLED_Copia) {
    // The paths come through the environment because this runs in a separate process, without the
    // fixture's state. The DISABLED_ prefix keeps it out of ordinary runs.
    auto bd = BaseDatos::abre(qEnvironmentVariable("TARNEX_EMPRESA_AGENDA"));
    importa_agenda_antigua(*bd, qEnvironmentVariable("TARNEX_AGENDA_ANTIGUA"), [](int p) {
        if (p < 50) return;
        std::printf("mitad\n");
        // Output to a pipe is buffered, so without the flush the parent would not see the word
        // before the sleep ends. The sleep holds the copy halfway until the kill.
        std::fflush(stdout);
        QThread::sleep(60);
    });
}

TEST_F(AgendaAntigua, AKilledCopyLeavesNothingAndTheNextOneCopiesEverything) {
    {
        auto v = BaseDatos::crea(ruta("AGENDA.MDB"));
        v->Execute("CREATE TABLE Agenda (Fecha DATETIME, Hora VARCHAR(10), Texto LONGTEXT)");
        Transaccion t(*v);
        // Forty entries go to each day, so 20000 fill 500 days. The hours cycle from 8:30 to
        // 21:30; entry 15, for example, is "E15" at 9:30 on the first day.
        for (int i = 0; i < 20000; ++i)
            v->Execute("INSERT INTO Agenda VALUES (?, ?, ?)",
                       {QDate(2010, 1, 1).addDays(i / 40), QString("%1:30").arg(8 + i % 14), QString("E%1").arg(i)});
        t.confirma();
        v->Close();
    }
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARNEX_EMPRESA_AGENDA", bd_->Name());
    env.insert("TARNEX_AGENDA_ANTIGUA", ruta("AGENDA.MDB"));
    hijo.setProcessEnvironment(env);
    hijo.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=AgendaAntiguaOtroProceso.DISABLED_Copia", "--gtest_also_run_disabled_tests"});
    QByteArray salida;
    while (!salida.contains("mitad") && hijo.waitForReadyRead(60000)) salida += hijo.readAllStandardOutput();
    ASSERT_TRUE(salida.contains("mitad")) << salida.toStdString();
    hijo.kill();
    hijo.waitForFinished(10000);

    auto despues = BaseDatos::abre(bd_->Name());
    // The mark and the rows must vanish together: a mark left without its rows would make the next
    // import skip the file and lose the entries.
    EXPECT_FALSE(clave_registrada(*despues, "Agenda340"));
    EXPECT_EQ(despues->valor_consulta("SELECT COUNT(*) FROM Agenda").toInt(), 0);
    EXPECT_TRUE(importa_agenda_antigua(*despues, ruta("AGENDA.MDB")));
    // Forty consecutive entries cover all 14 hours, so each of the 500 days has 14 filled cells.
    EXPECT_EQ(despues->valor_consulta("SELECT COUNT(*) FROM Agenda").toInt(), 500 * 14);
    // Counts the spaces. Each imported text brings exactly one, so 20000 shows that no entry was
    // lost or copied twice when they were joined.
    EXPECT_EQ(despues->valor_consulta("SELECT SUM(LENGTH(Texto) - LENGTH(REPLACE(Texto, ' ', ''))) FROM Agenda").toInt(),
              20000);
}

TEST_F(AgendaAntigua, AMissingOrUnreadableFileCountsAsCopied) {
    // There is no file yet. The import still returns true and sets the mark, so it is not tried
    // again at later showings.
    EXPECT_TRUE(importa_agenda_antigua(*bd_, ruta("AGENDA.MDB")));
    EXPECT_TRUE(clave_registrada(*bd_, "Agenda340"));
    bd_->Execute("DELETE FROM Actualizaciones WHERE [Numero Actualizacion] = 'Agenda340'");
    QFile f(ruta("AGENDA.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Standard Jet DB no es SQLite");
    f.close();
    EXPECT_TRUE(importa_agenda_antigua(*bd_, ruta("AGENDA.MDB")));
    EXPECT_TRUE(clave_registrada(*bd_, "Agenda340"));
    EXPECT_TRUE(filas().isEmpty());
}

TEST_F(AgendaAntigua, TheWindowCopiesAtItsFirstShowingIntoTheDayOnScreen) {
    vieja({{Hoy, "14:05", "Reunión"}});
    frmUtiAgenda w;
    // Typed before the first showing and not yet stored. The import that show() starts must add to
    // the day on screen without reloading over this text.
    w.gridAgenda->item(0, 2)->setText("tecleado");
    w.show();
    // 14:05 goes to the 14:00 row, (14 - 8) * 4 = 24, in the first employee's column.
    EXPECT_EQ(w.gridAgenda->item(24, 1)->text(), " Reunión");
    EXPECT_EQ(w.gridAgenda->item(0, 2)->text(), "tecleado");
    EXPECT_TRUE(clave_registrada(*bd_, "Agenda340"));
}

TEST_F(Agenda, TheTextExportHoldsTheWholeGridInTheProgramFolder) {
    frmUtiAgenda w;
    w.gridAgenda->item(4, 2)->setText("Café");
    w.exporta_texto();
    const QString f = ruta("agenda_07-03-2024.txt");
    ASSERT_EQ(abiertos_, QStringList{f});
    QFile t(f);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QByteArray todo = t.readAll();
    const QList<QByteArray> lineas = todo.split('\n');
    ASSERT_EQ(lineas.size(), 59);  // 58 lines, each ended by CR LF
    EXPECT_TRUE(lineas.last().isEmpty());
    EXPECT_EQ(lineas[0], " \t1 - Ana\t2 - Luis\r");
    EXPECT_EQ(lineas[5], "9:00\t\tCaf\xe9\r");
    // Two tabs make three columns, also on rows whose cells are blank.
    for (int i = 0; i < 58; ++i) EXPECT_EQ(lineas[i].count('\t'), 2) << i;
    QFile::remove(f);
}

TEST_F(Agenda, TheSpreadsheetExportReadsBackWithTheHeadings) {
    frmUtiAgenda w;
    w.exporta_excel();
    const QString f = ruta("agenda_07-03-2024.xlsx");
    ASSERT_EQ(abiertos_, QStringList{f});
    QProcess py;
    py.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c", "import openpyxl,sys; s=openpyxl.load_workbook(sys.argv[1]).active;"
                               "print(s.max_row, s.max_column, s.cell(1,2).value, s.cell(58,1).value)",
                         f});
    ASSERT_TRUE(py.waitForFinished(30000));
    // openpyxl counts from 1: row 1 is the heading and row 58 the last hour. The four values are
    // printed with spaces between them, and "1 - Ana" contains spaces of its own.
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), "58 3 1 - Ana 22:00")
        << py.readAllStandardError().toStdString();
    QFile::remove(f);
}

TEST_F(Agenda, TheDayPrintsUnderItsTitleAndGoesToAWordProcessorTable) {
    frmUtiAgenda w;
    w.gridAgenda->item(4, 1)->setText("Revisión");
    const QString texto = imprime_en_pdf(ruta("agenda.pdf"), [&] { w.imprime_agenda(); });
    EXPECT_TRUE(texto.contains("Agenda 07-03-2024")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Revisión"));

    w.exporta_word();
    const QString odt = ruta("agenda_07-03-2024.odt");
    ASSERT_EQ(abiertos_, QStringList{odt});
    QProcess u;
    u.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
            {"-c", "import sys,zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('content.xml').decode())", odt});
    ASSERT_TRUE(u.waitForFinished(20000));
    const QString xml = QString::fromUtf8(u.readAllStandardOutput());
    // The heading and the 57 hour rows.
    EXPECT_EQ(xml.count("<table:table-row"), 58);
    EXPECT_EQ(xml.count("<table:table-column"), 1);  // one column definition repeated for the three
    EXPECT_TRUE(xml.contains("2 - Luis"));
    QFile::remove(odt);
}

}  // namespace
}  // namespace tarnex::pruebas
