/*
 * Exports QTableWidget grids to a workbook, a word processor document, a text file and a web page,
 * reads the files back and compares them with the grid; the column sort is checked too. A test
 * fills a grid, writes to a path from ruta() and then looks at the content and at the messages
 * recorded in msg. The large grids go through mide_respuesta(), which tells how often the work ran
 * and how often on the interface. The cancelled exports need a complete file on disk first,
 * because they compare its bytes before and after.
 */
#include "Herramientas.h"
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"

#include "ui/controls/impresion/modRutinas34.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using Exportaciones = PruebaTarnex;

// The grid must already have the row and enough columns, since setItem() adds neither. The table
// takes ownership of the new items.
void pon_fila(QTableWidget& g, int fila, const QStringList& textos) {
    for (int c = 0; c < textos.size(); ++c) g.setItem(fila, c, new QTableWidgetItem(textos[c]));
}

// Needs an item in every row of the column: item() gives null for a cell that was never set, as in
// columns 0, 1, 3 and 4 of the sorting test.
QStringList columna(QTableWidget& g, int c) {
    QStringList r;
    for (int f = 0; f < g.rowCount(); ++f) r << g.item(f, c)->text();
    return r;
}

TEST_F(Exportaciones, SortingAlternatesOnTheSameColumnAndReadsNumbers) {
    QTableWidget g(4, 6);
    const QStringList numeros = {"10", "9", "1.234,50", "100"};
    for (int f = 0; f < 4; ++f) {
        g.setItem(f, 2, new QTableWidgetItem(numeros[f]));
        g.setItem(f, 5, new QTableWidgetItem(QStringLiteral("n%1").arg(f)));
    }
    // The memory is program-wide: start from another column.
    ordenar_columna_rejilla(&g, 0);
    // The result tells the direction: 1 for ascending, 2 when the same column is asked for again,
    // and 1 once more on a change of column. Read as numbers the order is 9, 10, 100, 1234.5; as
    // text "1.234,50" would come first.
    EXPECT_EQ(ordenar_columna_rejilla(&g, 2), 1);
    EXPECT_EQ(columna(g, 2), QStringList({"9", "10", "100", "1.234,50"}));
    // "9" started in row 1, whose column 5 holds "n1", so that mark must come up to row 0 with it.
    EXPECT_EQ(g.item(0, 5)->text(), "n1");   // rows move whole
    EXPECT_EQ(ordenar_columna_rejilla(&g, 2), 2);
    EXPECT_EQ(columna(g, 2), QStringList({"1.234,50", "100", "10", "9"}));
    EXPECT_EQ(ordenar_columna_rejilla(&g, 5), 1);
}

// Reads a workbook back with openpyxl: for each cell, its type and value.
QJsonArray lee_xlsx(const QString& ruta, int max_filas = 10) {
    // Dates go out in ISO form because JSON has no date type. Each cell becomes a pair, type name
    // then value, so filas[1][0][1] is the value of the first cell under the headings.
    const QByteArray guion = R"(
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
filas = []
for i, row in enumerate(ws.iter_rows()):
    if i < int(sys.argv[2]):
        filas.append([[type(c.value).__name__, c.value.isoformat() if isinstance(c.value, datetime.datetime) else c.value] for c in row])
print(json.dumps({"filas": filas, "total": ws.max_row, "hojas": len(wb.worksheets)}))
)";
    const QByteArray salida = ejecuta("python3", {"-c", guion, ruta, QString::number(max_filas)});
    // Output that is not valid JSON ends as an empty array, so a failed script shows up in the
    // caller's size check.
    return QJsonDocument::fromJson(salida).object().value("filas").toArray();
}

TEST_F(Exportaciones, SpreadsheetTypesItsCellsAndNeverWritesFormulas) {
    QTableWidget g(1, 7);
    g.setHorizontalHeaderLabels({"Importe", "Fecha", "Hora", "CP", "Formula", "Nombre", "Vacio"});
    pon_fila(g, 0, {"1.234,50", "05-03-2024", "12:30", "08001", "=1+1", "Pérez & Cía", ""});
    // The local name hides the fixture's ruta() even in its own initializer, hence the this->.
    const QString ruta = this->ruta("rejilla.xlsx");
    ASSERT_TRUE(exporta_rejilla_excel(ruta, &g));
    const QJsonArray filas = lee_xlsx(ruta);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].toArray()[0].toArray()[1].toString(), "Importe");
    const QJsonArray f = filas[1].toArray();
    EXPECT_EQ(f[0].toArray()[0].toString(), "float");
    // The dot groups thousands and the comma marks decimals: "1.234,50" must be stored as the
    // number 1234.5.
    EXPECT_DOUBLE_EQ(f[0].toArray()[1].toDouble(), 1234.5);
    EXPECT_EQ(f[1].toArray()[0].toString(), "datetime");
    // The day comes first in the grid: "05-03-2024" is the 5th of March.
    EXPECT_EQ(f[1].toArray()[1].toString(), "2024-03-05T00:00:00");
    // These stay text: a postal code stored as a number would lose its leading zero, "08001"
    // becoming 8001.
    for (int c : {2, 3, 4, 5}) EXPECT_EQ(f[c].toArray()[0].toString(), "str") << c;
    EXPECT_EQ(f[2].toArray()[1].toString(), "12:30");
    EXPECT_EQ(f[3].toArray()[1].toString(), "08001");
    EXPECT_EQ(f[4].toArray()[1].toString(), "=1+1");
    EXPECT_EQ(f[5].toArray()[1].toString(), "Pérez & Cía");
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(Exportaciones, SpreadsheetHoldsEveryRowOfALargeGrid) {
    QTableWidget g;
    llena_rejilla(g, {"A", "B"}, 40000);
    const QString ruta = this->ruta("grande.xlsx");
    // An ASSERT inside the lambda leaves only the lambda; the test itself goes on to the checks
    // below.
    const auto r = mide_respuesta([&] { ASSERT_TRUE(exporta_rejilla_excel(ruta, &g)); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(r));
    const QByteArray salida = ejecuta(
        "python3", {"-c",
                    "import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1], read_only=True).active\n"
                    "rows = list(ws.iter_rows(values_only=True))\nprint(len(rows), rows[-1][1])",
                    ruta});
    // One heading row and 40000 data rows make 40001. In the filler's texts rows count from 1 and
    // columns from 0, so the last cell of column B is F40000C1.
    EXPECT_EQ(QString::fromUtf8(salida).trimmed(), "40001 F40000C1");

    // Stopped as it begins: the workbook written before stays whole, with nothing beside it.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    // Closed so that the same QFile can be opened again after the stop and read what the path
    // holds by then.
    f.close();
    {
        EscapeEnEjecucion escape(&g, 1);
        EXPECT_FALSE(exporta_rejilla_excel(ruta, &g));
    }
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Proceso cancelado. No se ha generado el fichero grande.xlsx."}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_FALSE(QFile::exists(ruta + ".parcial"));
}

TEST_F(Exportaciones, SpreadsheetRefusesAnEmptyPathAndReportsAFolderItCannotWrite) {
    QTableWidget g(1, 1);
    EXPECT_FALSE(exporta_rejilla_excel("", &g));
    EXPECT_EQ(msg.textos_mostrados(), QStringList({" Falta la ruta del archivo de Excel."}));

    // Clears the message of the first call, so that the count of one below belongs to the second
    // call alone.
    msg.limpia();
    EXPECT_FALSE(exporta_rejilla_excel(ruta("no/existe/rejilla.xlsx"), &g));
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("75 - "));
}

TEST_F(Exportaciones, WordProcessorTableIsMadeOffTheWindowAndAStopKeepsTheOldFile) {
    QTableWidget g;
    llena_rejilla(g, {"A", "B"}, 20000);
    // Characters that XML reserves, and accents: the parser below fails on a raw & or <, and must
    // give back this very text.
    g.item(0, 1)->setText("Pérez & <Cía>");
    const QString ruta = this->ruta("grande.odt");
    const auto r = mide_respuesta([&] { ASSERT_EQ(exporta_rejilla_odf(ruta, &g), ExportacionOdf::Hecha); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(r));
    // The table read back from the document: its rows, and the texts of the first and last.
    const QByteArray salida = ejecuta(
        "python3", {"-c",
                    "import sys, zipfile, xml.etree.ElementTree as ET\n"
                    "t = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'\n"
                    "p = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}p'\n"
                    "raiz = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))\n"
                    "texto = lambda c: ''.join(''.join(x.itertext()) for x in c.iter(p))\n"
                    "filas = [[texto(c) for c in f.iter(t + 'table-cell')] for f in raiz.iter(t + 'table-row')]\n"
                    "print(len(filas), filas[0], filas[1], filas[-1], sep='|')",
                    ruta});
    EXPECT_EQ(QString::fromUtf8(salida).trimmed(),
              "20001|['A', 'B']|['F0001C0', 'Pérez & <Cía>']|['F20000C0', 'F20000C1']");
    EXPECT_TRUE(msg.registro().empty());

    // Stopped as it begins: the document written before stays whole, with nothing beside it.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    {
        EscapeEnEjecucion escape(&g, 1);
        EXPECT_EQ(exporta_rejilla_odf(ruta, &g), ExportacionOdf::Cancelada);
    }
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Proceso cancelado. No se ha generado el fichero grande.odt."}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_FALSE(QFile::exists(ruta + ".parcial"));

    // A folder that is not there: a failure the caller tells, with nothing left behind.
    msg.limpia();
    // Unlike the workbook export, which shows a message for a missing folder, this one reports it
    // through its result and shows nothing.
    EXPECT_EQ(exporta_rejilla_odf(this->ruta("no/existe/grande.odt"), &g), ExportacionOdf::Fallida);
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(Exportaciones, TextFileQuotesFieldsThatWouldSplit) {
    QTableWidget g(2, 3);
    g.setHorizontalHeaderLabels({"Uno", "Dos", "Tres"});
    // One field for each thing that needs quoting: the separator itself, a double quote and a line
    // break.
    pon_fila(g, 0, {"con\ttab", "dice \"hola\"", "linea\r\nnueva"});
    pon_fila(g, 1, {"ñandú", "", "fin"});
    const QString ruta = this->ruta("rejilla.txt");
    ASSERT_TRUE(exporta_rejilla_texto(&g, ruta, "\t"));
    // newline='' keeps Python from turning the quoted \r\n into \n, which would spoil the
    // comparison of that field.
    const QByteArray salida = ejecuta(
        "python3", {"-c",
                    "import csv, json, sys\n"
                    "with open(sys.argv[1], encoding='cp1252', newline='') as f:\n"
                    "    print(json.dumps(list(csv.reader(f, delimiter='\\t'))))",
                    ruta});
    const QJsonArray filas = QJsonDocument::fromJson(salida).array();
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[0].toArray()[2].toString(), "Tres");
    EXPECT_EQ(filas[1].toArray()[0].toString(), "con\ttab");
    EXPECT_EQ(filas[1].toArray()[1].toString(), "dice \"hola\"");
    EXPECT_EQ(filas[1].toArray()[2].toString(), "linea\r\nnueva");
    EXPECT_EQ(filas[2].toArray()[0].toString(), "ñandú");
    // The empty middle field still holds its place between two tabs.
    EXPECT_EQ(filas[2].toArray().size(), 3);
    // The export leaves the current cell on the last one of the grid.
    EXPECT_EQ(g.currentRow(), 1);
    EXPECT_EQ(g.currentColumn(), 2);
}

TEST_F(Exportaciones, HtmlPageIsTheFixedLayoutWithEscapedTexts) {
    QTableWidget g(1, 2);
    g.setHorizontalHeaderLabels({"Codigo", "Nombre"});
    // Windows-1252 has no Ω, so the page must carry it as the numeric reference &#937;.
    pon_fila(g, 0, {"<b>&", "Ωmega"});
    const QString ruta = this->ruta("rejilla.htm");
    ASSERT_TRUE(exporta_rejilla_html(ruta, &g));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte by byte: a change of blanks, letter case or \r\n in the layout fails here.
    const QByteArray esperado =
        "<HTML><HEAD></HEAD><BODY BGCOLOR=#999999>\r\n"
        "<TABLE width=100% BORDER=0>\r\n"
        "<TR bgcolor=#0000FF> \r\n"
        " <TH><font color=#FFFFFF>Codigo</TH>\r\n"
        " <TH><font color=#FFFFFF>Nombre</TH>\r\n"
        "</TR>\r\n"
        "<TR bgcolor=#F9FADA > \r\n"
        " <td><font color=#000000>&lt;b&gt;&amp;</TD>\r\n"
        " <td><font color=#000000>&#937;mega</TD>\r\n"
        "</TR>\r\n"
        "</BODY></HTML>\r\n";
    EXPECT_EQ(f.readAll(), esperado);

    // HTMLParser turns the references back into characters, and the blank pieces between tags are
    // dropped, which leaves the four cell texts in order.
    const QByteArray salida = ejecuta(
        "python3", {"-c",
                    "import sys, json\nfrom html.parser import HTMLParser\n"
                    "class P(HTMLParser):\n"
                    "    def __init__(s):\n        super().__init__(); s.t=[]\n"
                    "    def handle_data(s, d):\n        d=d.strip()\n        d and s.t.append(d)\n"
                    "p=P(); p.feed(open(sys.argv[1], encoding='cp1252').read()); print(json.dumps(p.t))",
                    ruta});
    EXPECT_EQ(QJsonDocument::fromJson(salida).array().toVariantList(),
              QVariantList({"Codigo", "Nombre", "<b>&", "Ωmega"}));
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
}

}  // namespace
}  // namespace tarnex::pruebas
