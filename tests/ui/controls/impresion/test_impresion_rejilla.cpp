/*
 * Prints grids to a PDF and checks the text that pdftotext finds on its pages, along with the
 * table object that lies between grid and printer. PrinterFlex and imprime_rejilla() are run
 * whole, from grid to file, while clsTablePrint is also filled and drawn by hand to test merging
 * and the transfer of widths and fonts. All of them print through the shared Printer(), which the
 * fixture points at a fresh PDF before a test and resets after it. Job errors are looked for in
 * msg, since the printing routines show them as messages.
 */
#include "Herramientas.h"
#include "ErroresPrueba.h"
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"

#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "ui/controls/impresion/PrinterFlex.h"
#include "ui/controls/impresion/VistaRejilla.h"
#include "ui/controls/impresion/clsTablePrint.h"
#include "ui/controls/impresion/mdlTPHelper.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPrinter>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

// Gives a test a PDF printer writing to pdf. Printer() and the printer list outlive a test, so
// TearDown() resets both; GoogleTest runs it even when an ASSERT has ended the test early.
class ImpresionRejilla : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        pdf = ruta("salida.pdf");
        impresora_pdf(pdf);
    }
    void TearDown() override {
        Printer().reinicia();
        fija_lista_impresoras({});
        PruebaTarnex::TearDown();
    }

    // Fills the fields of the company lines.
    void datos_empresa() {
        // The name and the NIF are not set here, yet the first test finds them on the page: they
        // come with crea_empresa().
        auto bd = crea_empresa();
        bd->Execute("UPDATE [Datos Empresa] SET Domicilio = ?, [Codigo Postal] = ?, Poblacion = ?, "
                    "Provincia = ?, [Telefono 1] = ?, Fax = ?",
                    {"Calle Mayor 1", "08001", "Barcelona", "Barcelona", "931234567", "931234568"});
    }

    QString pdf;
};

TEST_F(ImpresionRejilla, PrinterFlexPutsTitlesAndCompanyOnPageOneAndHeadingsOnEveryPage) {
    datos_empresa();
    // Each company line has its own setting and is asked for with "Si".
    for (const char* clave : {"RazonSocialCabeceraEmpresa", "DomicilioCabeceraEmpresa",
                              "PoblacionCabeceraEmpresa", "TelefonoCabeceraEmpresa",
                              "NIFCabeceraEmpresa"})
        SaveSetting("Opciones", clave, "Si");
    QTableWidget grid;
    llena_rejilla(grid, {"Codigo", "Nombre", "Importe"}, 150);

    PrinterFlex pf;
    pf.TextEncabezado1 = "Listado de Clientes";
    pf.TextEncabezado2 = "Del 01-01-2024 al 31-12-2024";
    pf.SizeEncabezado1 = 14;
    pf.SizeEncabezado2 = 12;
    pf.SizePiePagina = 10;
    pf.Orientacion = 1;
    // With this set the test needs no EndDoc() of its own before it reads the PDF.
    pf.FinDocumento = true;
    pf.CabeceraEmpresa = true;
    pf.TextPiePagina = "         Fecha: 05/03/24";
    pf.ImprimirFlexGrid(&grid);
    EXPECT_TRUE(msg.registro().empty()) << msg.textos_mostrados().join("|").toStdString();

    const QStringList paginas = paginas_pdf(pdf);
    // Guards the indexes below and makes sure there is a page that is neither first nor last.
    ASSERT_GE(paginas.size(), 3);
    for (const char* linea : {"Listado de Clientes", "Del 01-01-2024 al 31-12-2024",
                              "Empresa de Pruebas, S.L.", "Calle Mayor 1",
                              "08001  Barcelona  Barcelona", "Tlf: 931234567  Fax: 931234568",
                              "NIF/CIF: B12345678"}) {
        // pdftotext gives every run of blanks as one.
        const QString l = QString(linea).simplified();
        // Both sides are simplified, because the expected "08001  Barcelona" has two blanks where
        // the PDF text may have one.
        EXPECT_TRUE(paginas[0].simplified().contains(l)) << linea;
        for (int p = 1; p < paginas.size(); ++p) EXPECT_FALSE(paginas[p].simplified().contains(l)) << linea;
    }
    QStringList filas;
    for (int p = 0; p < paginas.size(); ++p) {
        EXPECT_TRUE(paginas[p].contains("Codigo")) << p;
        // Picks out the data rows by their first cell. The footer "Fecha: ..." also starts with F
        // but has no "C0"; the first 7 characters, such as "F0001C0", are the whole cell.
        for (const QString& l : paginas[p].split('\n'))
            if (l.trimmed().startsWith("F") && l.contains("C0")) filas << l.trimmed().left(7);
    }
    ASSERT_EQ(filas.size(), 150);
    // Rows count from 1 and are padded to four digits: r = 0 gives F0001C0 and r = 149 gives
    // F0150C0. Equality at every place rules out lost, repeated and swapped rows.
    for (int r = 0; r < 150; ++r) EXPECT_EQ(filas[r], QStringLiteral("F%1C0").arg(r + 1, 4, 10, QChar('0')));
    const QString todo = paginas.join('\f');
    EXPECT_EQ(todo.count("Fecha: 05/03/24"), 1);
    // The footer text comes once, on the last page and after the last row; were it on another
    // page, indexOf() would give -1 and fail here.
    EXPECT_GT(paginas.last().indexOf("Fecha: 05/03/24"), paginas.last().indexOf("F0150C0"));
}

// The company keeps an empty postal code as 0: the company lines print the town alone.
TEST_F(ImpresionRejilla, AnEmptyCompanyPostalCodePrintsNothingBeforeTheTown) {
    datos_empresa();
    // Overwrites the "08001" that datos_empresa() has just stored.
    base_datos_empresa().Execute("UPDATE [Datos Empresa] SET [Codigo Postal] = 0");
    SaveSetting("Opciones", "PoblacionCabeceraEmpresa", "Si");
    QTableWidget grid;
    llena_rejilla(grid, {"Codigo", "Nombre"}, 3);
    PrinterFlex pf;
    pf.TextEncabezado1 = "Listado de Clientes";
    pf.FinDocumento = true;
    pf.CabeceraEmpresa = true;
    pf.ImprimirFlexGrid(&grid);
    const QStringList paginas = paginas_pdf(pdf);
    ASSERT_FALSE(paginas.isEmpty());
    EXPECT_FALSE(paginas[0].contains("00000")) << paginas[0].toStdString();
    bool linea = false;
    // The whole line is compared, town and province, so anything printed in front of the town
    // fails the test.
    for (const QString& l : paginas[0].split('\n'))
        if (l.simplified() == "Barcelona Barcelona") linea = true;
    EXPECT_TRUE(linea) << paginas[0].toStdString();
}

// A long grid is printed on a worker, the window alive, its rows read from the model a block at
// a time: every row once and in order, a full page holding what the table says a page holds, and
// a stop that throws the job away keeps the PDF printed before.
TEST_F(ImpresionRejilla, ALongGridPrintsOffTheInterfaceAndAStopKeepsTheOldPdf) {
    QTableWidget grid;
    // Four digits at most, so the 7-character cut below still takes the whole first cell.
    const int n = 3000;
    llena_rejilla(grid, {"Codigo", "Nombre", "Importe"}, n);
    PrinterFlex pf;
    pf.TextEncabezado1 = "Listado de Clientes";
    pf.Orientacion = 1;
    pf.FinDocumento = true;
    const auto r = mide_respuesta([&] { EXPECT_TRUE(pf.ImprimirFlexGrid(&grid)); });
    EXPECT_TRUE(msg.registro().empty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(r));

    const QStringList paginas = paginas_pdf(pdf);
    ASSERT_GE(paginas.size(), 3);
    QStringList filas;
    std::vector<int> por_pagina;
    for (const QString& pagina : paginas) {
        EXPECT_TRUE(pagina.contains("Codigo"));
        int en_esta = 0;
        for (const QString& l : pagina.split('\n'))
            if (l.trimmed().startsWith("F") && l.contains("C0")) {
                filas << l.trimmed().left(7);
                ++en_esta;
            }
        // Kept page by page, to be compared with the table's own reckoning further down.
        por_pagina.push_back(en_esta);
    }
    ASSERT_EQ(filas.size(), n);
    for (int f = 0; f < n; ++f) ASSERT_EQ(filas[f], QStringLiteral("F%1C0").arg(f + 1, 4, 10, QChar('0'))) << f;
    // Builds the same table apart from the print job, only to ask how many rows fit. The heading
    // texts, column widths and margins must match what PrinterFlex used, or the count would
    // differ.
    clsTablePrint t;
    VistaRejilla v(&grid);
    volcar_rejilla_en_tabla(t, v, -1, 0, 10);
    t.setMarginBottom(1134);
    t.setMarginTop(567);
    // Page two is the one to measure: page one also carries the title, and the last page may be
    // partly filled. The check for three pages above makes sure that page two is not the last.
    EXPECT_EQ(por_pagina[1], t.CalcNumRowsPerPage(Printer(), true));
    EXPECT_EQ(grid.currentRow(), n - 1);

    // Escape as the work begins: nothing printed, the old PDF as it was, nothing left beside it.
    const QByteArray antes = [&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Changes what would be printed, so that a new PDF put in place of the old one could not pass
    // for it.
    grid.item(0, 0)->setText("Cambiada");
    {
        EscapeEnEjecucion escape(&grid, 1);
        EXPECT_FALSE(pf.ImprimirFlexGrid(&grid));
        // The work did start once, so the stop reached it while running and did not merely prevent
        // it.
        EXPECT_EQ(escape.ejecuciones(), 1);
    }
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Proceso cancelado. No se ha generado el fichero salida.pdf."}));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // The pattern also catches names that go on after "salida.pdf", such as a partial file left
    // behind.
    EXPECT_EQ(QDir(QFileInfo(pdf).path()).entryList({"salida.pdf*"}, QDir::Files), QStringList{"salida.pdf"});
    EXPECT_FALSE(Printer().activa());
    // The printer must name the final file again, ready for the next job.
    EXPECT_EQ(Printer().qprinter().outputFileName(), pdf);
}

TEST_F(ImpresionRejilla, PrinterFlexWithoutCompanyShowsTheErrorAndThrowsTheJobAway) {
    QTableWidget grid;
    llena_rejilla(grid, {"Codigo"}, 3);
    PrinterFlex pf;
    // Asks for the company lines although this test has not called crea_empresa(). The failure
    // must end in one critical message and leave no job open.
    pf.CabeceraEmpresa = true;
    pf.FinDocumento = true;
    pf.ImprimirFlexGrid(&grid);
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.ultimo().titulo, "Error");
    EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
    EXPECT_FALSE(Printer().activa());
}

TEST_F(ImpresionRejilla, GridPrintHeaderCarriesDateAndPageNumber) {
    // Fixes the clock, so the heading's date is known beforehand.
    reloj(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    QTableWidget grid;
    llena_rejilla(grid, {"Tarea", "Hora"}, 200);
    imprime_rejilla(&grid, "Tareas", "Agenda", "Marzo", "", "", true, true);
    EXPECT_TRUE(msg.registro().empty());
    const QStringList paginas = paginas_pdf(pdf);
    ASSERT_GE(paginas.size(), 3);
    EXPECT_TRUE(paginas[0].contains("Fecha: 05-03-2024"));
    EXPECT_TRUE(paginas[0].contains("Página: 1"));
    EXPECT_TRUE(paginas[2].contains("Página: 3"));
    EXPECT_TRUE(paginas[2].contains("Tareas"));
    // After printing, the grid's current cell is the last one visited.
    EXPECT_EQ(grid.currentRow(), 199);
}

TEST_F(ImpresionRejilla, GridPrintWithoutPrinterOnlySaysSo) {
    // An empty printer list stands even though SetUp() has chosen a PDF printer; the routine must
    // stop before it writes a file.
    fija_lista_impresoras([] { return QStringList(); });
    QTableWidget grid;
    llena_rejilla(grid, {"Tarea"}, 2);
    imprime_rejilla(&grid, "Tareas", "", "", "", "", true, true);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"No existe ninguna impresora instalada en este equipo."}));
    EXPECT_FALSE(QFile::exists(pdf));
}

// Two heading rows ("Periodo" over two months, "Total" down both rows) and a body whose first row
// spans two columns and whose last column repeats one value down two rows.
clsTablePrint tabla_combinable(bool combinar) {
    // The sizes are set before the texts, fonts and merges, which refer to rows and columns by
    // index. With combinar false the table has the same texts and no merging, for comparison.
    clsTablePrint t;
    t.setHasFooter(false);
    t.setRows(3);
    t.setCols(3);
    t.setHeaderRows(2);
    t.setFontMatrix(-1, -1, nueva_fuente(QFont()));
    t.setHeaderFont(-1, -1, nueva_fuente(QFont()));
    t.setColWidth(-1, 2500);
    const QStringList cabecera[] = {{"Periodo", "Periodo", "Suma"}, {"Enero", "Febrero", "Suma"}};
    const QStringList cuerpo[] = {{"Zona Norte", "Zona Norte", "Cuarenta"},
                                  {"Uno", "Dos", "Cuarenta"},
                                  {"Tres", "Cuatro", "Siete"}};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r) t.setHeaderText(r, c, cabecera[r][c]);
        for (int r = 0; r < 3; ++r) t.setTextMatrix(r, c, cuerpo[r][c]);
    }
    // Merging is switched on row by row and column by column. Here it covers the "Periodo" pair,
    // the two "Suma", the "Zona Norte" pair and the two "Cuarenta"; "Siete" differs from the cell
    // above and stays on its own.
    t.setMergeHeaderRow(0, combinar);
    t.setMergeHeaderCol(2, combinar);
    t.setMergeRow(0, combinar);
    t.setMergeCol(2, combinar);
    return t;
}

TEST_F(ImpresionRejilla, MergedRowsAndColumnsPrintTheirTextOnce) {
    clsTablePrint t = tabla_combinable(true);
    EXPECT_TRUE(t.MergeHeaderRow(0));
    EXPECT_FALSE(t.MergeHeaderRow(1));
    EXPECT_TRUE(t.MergeHeaderCol(2));
    EXPECT_FALSE(t.MergeHeaderCol(0));
    EXPECT_TRUE(t.MergeRow(0));
    EXPECT_FALSE(t.MergeRow(2));
    EXPECT_TRUE(t.MergeCol(2));
    EXPECT_FALSE(t.MergeCol(1));
    // Indexes just past the end or below zero: the table has 3 body rows, 2 heading rows and 3
    // columns. Reading and setting alike must raise error 9.
    for (const auto& f : std::vector<std::function<void()>>{
             [&] { t.MergeRow(3); }, [&] { t.MergeHeaderRow(2); }, [&] { t.MergeCol(-1); },
             [&] { t.MergeHeaderCol(3); }, [&] { t.setMergeCol(3, true); }})
        EXPECT_EQ(numero_error(f), 9);

    // The unmerged pass proves the merged one: the repeated texts print twice without merging, so
    // a count of 1 is due to it.
    for (const bool combinar : {true, false}) {
        const QString salida = ruta(combinar ? "combinada.pdf" : "suelta.pdf");
        impresora_pdf(salida);
        clsTablePrint u = tabla_combinable(combinar);
        // DrawTable() is called directly here, so the test sets the starting height itself and
        // ends the job with EndDoc() before reading the PDF.
        Printer().CurrentY = 567;
        u.DrawTable(Printer(), 0, 1);
        Printer().EndDoc();
        const QString texto = paginas_pdf(salida).join(QString());
        const int veces = combinar ? 1 : 2;
        for (const char* s : {"Periodo", "Suma", "Zona Norte", "Cuarenta"})
            EXPECT_EQ(texto.count(QString::fromUtf8(s)), veces) << s << " " << combinar;
        // Texts that stand in one cell print once in both passes; merging must not swallow them.
        for (const char* s : {"Enero", "Febrero", "Uno", "Cuatro", "Siete"})
            EXPECT_EQ(texto.count(QString::fromUtf8(s)), 1) << s;
    }
}

TEST_F(ImpresionRejilla, TransferScalesWidthsAndMakesHeadingsBold) {
    QTableWidget grid;
    llena_rejilla(grid, {"A", "B"}, 2);
    grid.setColumnWidth(0, 67);    // 1005 twips
    grid.setColumnWidth(1, 201);   // 3015 twips
    // Plain fonts for the grid and its heading, so that bold headings can only come from the
    // transfer.
    QFont fina("Sans", 9);
    fina.setBold(false);
    grid.setFont(fina);
    grid.horizontalHeader()->setFont(fina);
    grid.item(0, 1)->setFont(QFont("Serif", 11));

    clsTablePrint t;
    VistaRejilla v(&grid);
    // Fits the columns to a total width of 10000 in their own proportion: 1005 + 3015 = 4020
    // twips, so the first gets 1005 / 4020 * 10000 = 2500 and the second 7500.
    volcar_rejilla_en_tabla(t, v, 10000);
    EXPECT_DOUBLE_EQ(t.ColWidth(0), 2500);
    EXPECT_DOUBLE_EQ(t.ColWidth(1), 7500);
    EXPECT_EQ(t.Rows(), 2);
    EXPECT_EQ(t.HeaderText(0, 1), "B");
    EXPECT_TRUE(t.HeaderFont(0, 0)->bold());
    EXPECT_TRUE(t.HeaderFont(0, 1)->bold());
    EXPECT_FALSE(t.FontMatrix(0, 0)->bold());
    // Equal neighbours share one font object; a change of look makes another.
    EXPECT_EQ(t.FontMatrix(0, 0), t.FontMatrix(1, 0));
    EXPECT_EQ(t.FontMatrix(0, 1)->family(), "Serif");

    // Without fitting, a first column wider than the page is still taken, cut to the page.
    grid.setColumnWidth(0, 5000);
    // A new table, so that nothing of the fitted one remains. The view v is used again and must
    // report the new column width.
    clsTablePrint u;
    volcar_rejilla_en_tabla(u, v, -1);
    // At 15 twips a pixel, 5000 pixels are 75000 twips, so the first column takes up the page and
    // the second is left out.
    EXPECT_EQ(u.Cols(), 1);
    EXPECT_LE(u.ColWidth(0), Printer().ScaleWidth());
}

}  // namespace
}  // namespace tarnex::pruebas
