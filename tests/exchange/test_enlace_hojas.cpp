// The spreadsheet accounting links over a real company: every file read back with openpyxl, its
// values and the type of each cell, and the two windows driven offscreen.

#include "PruebaEnlace.h"
#include "RespuestaInterfaz.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "exchange/spreadsheet_link/ExportacionesHojas.h"
#include "exchange/spreadsheet_link/VentanaEnlaceHojas.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTableView>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <cmath>
#include <iostream>
#include <set>
#include <tuple>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// A sheet as openpyxl reads it: [row][column] from 1, each cell its value and data_type.
struct Libro {
    QJsonArray filas;
    int filas_n() const { return static_cast<int>(filas.size()); }
    // The width is taken from the first row, which is enough because openpyxl's iter_rows yields
    // rows of equal length, padding short ones with empty cells.
    int columnas() const { return filas.isEmpty() ? 0 : static_cast<int>(filas.at(0).toArray().size()); }
    QJsonArray celda(int r, int c) const { return filas.at(r - 1).toArray().at(c - 1).toArray(); }
    QJsonValue v(int r, int c) const { return celda(r, c).at(0); }
    QString tipo(int r, int c) const { return celda(r, c).at(1).toString(); }
    QString texto(int r, int c) const { return v(r, c).toString(); }
    double numero(int r, int c) const { return v(r, c).toDouble(); }
    // True just for a cell that exists and holds nothing, which Python's None turns into a JSON
    // null. A position outside the sheet gives an undefined value, which is not null, so a wrong
    // column number makes this false instead of passing unnoticed.
    bool vacia(int r, int c) const { return v(r, c).isNull(); }
    QStringList fila_titulos() const {
        QStringList t;
        for (const QJsonValue& x : filas.at(0).toArray()) t << x.toArray().at(0).toString();
        return t;
    }
};

// Runs a short Python script that prints the first worksheet as JSON: rows, then cells, then the
// pair of value and data_type. Dates travel as ISO text because JSON has no date type, so a test
// must look at the type "d" to tell a real date cell from text. Non-ASCII letters are escaped by
// json.dumps, which keeps names such as García independent of the console's encoding.
Libro lee_xlsx(const QString& fichero) {
    static const char* guion =
        "import sys, json, datetime, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "def v(c):\n"
        "    x = c.value\n"
        "    return x.date().isoformat() if isinstance(x, datetime.datetime) else x\n"
        "print(json.dumps([[[v(c), c.data_type] for c in r] for r in ws.iter_rows()]))\n";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(guion), fichero});
    Libro l;
    // A failure is recorded without leaving the test, since gtest's fatal assertions need a
    // function returning void. The caller then gets an empty sheet, so tests that index rows first
    // assert the row count.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read " << fichero.toStdString() << ": " << p.readAllStandardError().toStdString();
        return l;
    }
    l.filas = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    return l;
}

// Gives the tests a company with a folder for the generated files and short helpers for the usual
// cycle: add rows, open a window aimed at that folder, press a button, read the workbook back.
class EnlaceHojas : public PruebaEnlace {
protected:
    void SetUp() override {
        PruebaEnlace::SetUp();
        QDir().mkpath(carpeta_enlace());
        // Each entry is type number, rate and surcharge. The surcharge pairs used in the invoices
        // below, such as 21 with 5.2 and 10 with 1.4, come from this table.
        tipos_impuestos({{1, 21, 5.2}, {2, 10, 1.4}, {3, 4, 0.5}, {4, 0, 0}});
    }
    template <class V>
    V* ventana() {
        auto* v = new V;
        // Field 0 is the output folder. It must be set before any export, because fichero() and
        // lee() look in this same folder.
        v->campo(0)->setText(carpeta_enlace());
        return v;
    }
    QString fichero(const QString& nombre) const { return QDir(carpeta_enlace()).filePath(nombre); }
    Libro lee(const QString& nombre) const { return lee_xlsx(fichero(nombre)); }
    // Presses a button by object name. click() runs the connected code before it returns, and the
    // tests read the files on the next line, so they rely on an export having ended by then even
    // when its work runs on another thread. The assertion on a missing button leaves just this
    // helper, not the calling test.
    static void pulsa(QWidget* v, const char* boton) {
        auto* b = v->findChild<QPushButton*>(QLatin1String(boton));
        ASSERT_NE(b, nullptr) << boton;
        b->click();
    }
    void cliente(qint32 codigo, const QString& razon) {
        // The NIF is derived from the code, so client 12 carries B12, the value the output VAT
        // book is later expected to show.
        fila("Clientes", {{"Codigo", codigo}, {"Razon Social", razon}, {"NIF", QStringLiteral("B%1").arg(codigo)}});
    }
    void proveedor(qint32 codigo, const QString& razon) {
        fila("Proveedores", {{"Codigo", codigo}, {"Razon Social", razon}, {"NIF", QStringLiteral("A%1").arg(codigo)},
                             {"Codigo Postal", QStringLiteral("08001")}});
    }
    // Sets both ends of the range that the journal and the VAT books filter by. An untouched
    // window starts with both on the same day, which would miss the invoices of 2024.
    void fechas(VentanaEnlaceHojas* v, QDate desde, QDate hasta) {
        v->findChild<QDateEdit*>(QStringLiteral("txtFechaInicio"))->setDate(desde);
        v->findChild<QDateEdit*>(QStringLiteral("txtFechaFin"))->setDate(hasta);
    }
};

TEST(CodigosSubcuenta, FilledToTheLevelOrRefused) {
    struct Caso {
        const char *prefijo, *codigo, *nivel, *calsubcu, *rellenarsub;
    };
    // Zeros go between prefix and code until the level is reached. The prefix counts with its real
    // length here, so 43 and 5 at level 8 give 43000005. The two functions part in two cases:
    // calSubcu refuses 430 with 123456, nine digits for a level of eight, where rellenarSub lets
    // it through; and calSubcu accepts the level "8x" as 8, where rellenarSub refuses it.
    const Caso casos[] = {
        {"430", "12", "8", "43000012", "43000012"},  {"430", "12345", "8", "43012345", "43012345"},
        {"430", "", "8", "43000000", "43000000"},    {"43", "5", "8", "43000005", "43000005"},
        {"430", "123456", "8", nullptr, "430123456"}, {"430", "12", "8x", "43000012", nullptr},
        {"430", "12", "", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.prefijo) + "/" + c.codigo + "/" + c.nivel);
        const QString p = QString::fromLatin1(c.prefijo), k = QString::fromLatin1(c.codigo), n = QString::fromLatin1(c.nivel);
        if (c.calsubcu)
            EXPECT_EQ(calSubcu(p, k, n), QLatin1String(c.calsubcu));
        else
            EXPECT_THROW(calSubcu(p, k, n), ErrorTarnex);
        if (c.rellenarsub)
            EXPECT_EQ(rellenarSub(p, k, n), QLatin1String(c.rellenarsub));
        else
            EXPECT_THROW(rellenarSub(p, k, n), ErrorTarnex);
    }
}

TEST_F(EnlaceHojas, ClientsFileKeepsEveryCellsTypeAndItsFixedLayout) {
    // The values are picked to break under a careless writer: a name longer than its column
    // allows, a company name that looks like a formula, and bank and telephone digits with leading
    // zeros that a numeric cell would lose.
    fila("Clientes", {{"Codigo", 12}, {"Titular", QString(150, QLatin1Char('T'))}, {"Razon Social", QStringLiteral("=1+1")},
                      {"NIF", QStringLiteral("B12345678")}, {"Codigo Postal", QStringLiteral("8001")},
                      {"Entidad", QStringLiteral("0049")}, {"Sucursal", QStringLiteral("0001")}, {"DC", QStringLiteral("05")},
                      {"Cuenta", QStringLiteral("0200051332")}, {"Telefono 1", QStringLiteral("012345678")},
                      {"Pais", QStringLiteral("Francia")}, {"BIC", QStringLiteral("BSCHESMMXXX")}});
    cliente(7, QStringLiteral("Sin datos"));
    auto* v = ventana<frm_Contasol>();
    pulsa(v, "CmdGenerarCliente");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();
    const Libro l = lee(QStringLiteral("CLI.xlsx"));
    ASSERT_EQ(l.filas_n(), 3);
    EXPECT_EQ(l.fila_titulos().join('|'),
              "CODIGO|NOMBRE|CIF|D|DOMICILIO|F|CP|POBLACION|PROVINCIA|TELEFONO|FAX|MOVIL|BANCO|ENTIDAD|OFICINA|DC|CUENTA|R|S|"
              "PAIS|PERSONA CONTACTO|E-MAIL|W|X|Y|Z|AA|AB|AC|AD|NOMBRE COMERCIAL|AF|AG|AH|IBAN|AJ|AK|AL|AM|AN|AO|AP|AQ|AR");
    // The order of the two clients is not assumed: the row is found by its sub-account, 430 plus
    // 12 filled to eight digits. The other client is then at 5 - r, since the data rows are 2 and
    // 3.
    const int r = l.numero(2, 1) == 43000012 ? 2 : 3;
    EXPECT_EQ(l.tipo(r, 1), "n");
    EXPECT_EQ(l.numero(r, 1), 43000012);
    EXPECT_EQ(l.texto(r, 2).size(), 100);
    // These must be text cells. "=1+1" would come back with type "f" had it been stored as a
    // formula, and the postal code 8001 is expected filled to five digits as 08001. The BIC sits
    // in column 44, whose title is just AR.
    const std::pair<int, const char*> textos[] = {{3, "B12345678"}, {7, "08001"}, {10, "012345678"}, {14, "0049"},
                                                  {15, "0001"},      {16, "05"},   {17, "0200051332"}, {31, "=1+1"},
                                                  {44, "BSCHESMMXXX"}};
    for (const auto& [c, t] : textos) {
        EXPECT_EQ(l.tipo(r, c), "s") << c;
        EXPECT_EQ(l.texto(r, c), t) << c;
    }
    EXPECT_TRUE(l.vacia(r, 20)) << "the client's country is not written";
    // These columns hold fixed numbers, and the zeros among them must be written as numeric cells,
    // not left empty.
    const std::pair<int, double> numeros[] = {{19, 0}, {34, 0}, {37, 1}, {38, 0}, {39, 1}, {40, 1}, {41, 0}, {42, 0}, {43, 0}};
    for (const auto& [c, n] : numeros) {
        EXPECT_EQ(l.tipo(r, c), "n") << c;
        EXPECT_EQ(l.numero(r, c), n) << c;
    }
    // Empty stays empty.
    EXPECT_TRUE(l.vacia(5 - r, 17));

    // A3: the same rows cut to 42 columns.
    auto* a = ventana<frm_a3>();
    // Both windows write to the same file name, so the first file is removed to make sure that the
    // sheet read next comes from the A3 window.
    QFile::remove(fichero(QStringLiteral("CLI.xlsx")));
    pulsa(a, "CmdGenerarCliente");
    const Libro l3 = lee(QStringLiteral("CLI.xlsx"));
    EXPECT_EQ(l3.columnas(), 42);
    EXPECT_EQ(l3.fila_titulos().last(), "AP");
}

TEST_F(EnlaceHojas, CodeTooLongForTheLevel) {
    cliente(12, QStringLiteral("Cabe"));
    // With prefix 430 this code needs nine digits and the level is eight. The clients' export
    // drops that one row without a message, while the other two exports give up as a whole.
    cliente(123456, QStringLiteral("No cabe"));
    proveedor(123456, QStringLiteral("No cabe"));
    auto* v = ventana<frm_Contasol>();
    pulsa(v, "CmdGenerarCliente");
    const Libro l = lee(QStringLiteral("CLI.xlsx"));
    ASSERT_EQ(l.filas_n(), 2) << "the client that does not fit is left out";
    EXPECT_EQ(l.numero(2, 1), 43000012);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());

    // Suppliers and masters stop with the standard message and no file.
    for (const char* boton : {"CmdGenerarProveedores", "cmdGenerarMaestros"}) {
        SCOPED_TRACE(boton);
        // The messages are cleared on each round so that the count of one belongs to the button
        // just pressed.
        msg.limpia();
        pulsa(v, boton);
        ASSERT_EQ(msg.textos_mostrados().size(), 1);
        EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 6.")) << msg.ultimo().texto.toStdString();
    }
    EXPECT_FALSE(QFile::exists(fichero(QStringLiteral("PRO.xlsx"))));
    EXPECT_FALSE(QFile::exists(fichero(QStringLiteral("MAE.xlsx"))));
}

TEST_F(EnlaceHojas, SuppliersAndMastersFiles) {
    cliente(3, QStringLiteral("C tres"));
    cliente(1, QStringLiteral("C uno"));
    cliente(2, QStringLiteral("C dos"));
    auto* v = ventana<frm_Contasol>();
    pulsa(v, "cmdGenerarMaestros");
    Libro m = lee(QStringLiteral("MAE.xlsx"));
    // Header plus three clients. This case comes before any supplier is added, because an empty
    // supplier list must not end the export early.
    EXPECT_EQ(m.filas_n(), 4) << "with no suppliers the clients' masters are still written";

    fila("Proveedores", {{"Codigo", 7}, {"Titular", QString(150, QLatin1Char('P'))}, {"Razon Social", QStringLiteral("P siete")},
                         {"Codigo Postal", QStringLiteral("8001")}, {"Pais", QStringLiteral("Portugal")},
                         {"Entidad", QStringLiteral("0081")}});
    proveedor(8, QStringLiteral("P ocho"));
    pulsa(v, "cmdGenerarMaestros");
    m = lee(QStringLiteral("MAE.xlsx"));
    ASSERT_EQ(m.filas_n(), 6);
    EXPECT_EQ(m.fila_titulos().join('|'), "CODIGO|NOMBRE");
    // The clients form the first block and the suppliers the second, whatever the order within
    // each. The code is turned into text without decimals so that its first three digits show the
    // prefix.
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(QString::number(m.numero(r, 1), 'f', 0).left(3), "430") << r;
    for (int r = 5; r <= 6; ++r) EXPECT_EQ(QString::number(m.numero(r, 1), 'f', 0).left(3), "400") << r;
    EXPECT_EQ(m.tipo(2, 2), "s");

    pulsa(v, "CmdGenerarProveedores");
    const Libro p = lee(QStringLiteral("PRO.xlsx"));
    ASSERT_EQ(p.columnas(), 43);
    EXPECT_EQ(p.fila_titulos().last(), "BIC");
    const int r = p.numero(2, 1) == 40000007 ? 2 : 3;
    EXPECT_EQ(p.numero(r, 1), 40000007);
    EXPECT_EQ(p.texto(r, 2).size(), 150) << "a supplier's name goes whole";
    // Unlike the clients' file, this one passes the postal code on as stored, so 8001 gets no
    // leading zero.
    EXPECT_EQ(p.texto(r, 7), "8001");
    EXPECT_EQ(p.texto(r, 15), "Portugal");
    EXPECT_EQ(p.texto(r, 24), "0081");
    EXPECT_EQ(p.numero(r, 14), 0);
    EXPECT_EQ(p.numero(r, 32), 0);
    EXPECT_TRUE(p.vacia(r, 43));
}

TEST_F(EnlaceHojas, ReceivablesAndPayables) {
    cliente(12, QStringLiteral("García SL"));
    proveedor(15, QString(60, QLatin1Char('R')));
    fila("Recibos de Clientes", {{"Numero", 501}, {"Cliente", 12}, {"Descripcion", QStringLiteral("Recibo 1 de 2")},
                                 {"Factura", 2400015}, {"Vencimiento", QDate(2024, 4, 5)}, {"Importe", 1234.5},
                                 {"Estado", QStringLiteral("Pagado")}});
    // This receipt has no due date and names a client that does not exist. It must still appear,
    // with an empty date and a placeholder for the name.
    fila("Recibos de Clientes", {{"Numero", 502}, {"Cliente", 99}, {"Importe", 10}});
    fila("Pagos a Proveedores", {{"Numero", 701}, {"Proveedor", 15}, {"Vencimiento", QDate(2024, 5, 6)}, {"Importe", 50}});
    auto* v = ventana<frm_Contasol>();
    pulsa(v, "CmdGenerarEfeaCobrar");
    pulsa(v, "CmdGenerarEfeaPagar");
    const Libro c = lee(QStringLiteral("EFC.xlsx"));
    ASSERT_EQ(c.filas_n(), 3);
    EXPECT_EQ(c.fila_titulos().join(""), "ABCDEFGHIJKLMNOPQR");
    const int r = c.numero(2, 1) == 501 ? 2 : 3;
    EXPECT_EQ(c.tipo(r, 2), "d");
    EXPECT_EQ(c.texto(r, 2), "2024-04-05");
    EXPECT_EQ(c.texto(r, 9), "2024-04-05");
    EXPECT_EQ(c.numero(r, 3), 43000012);
    EXPECT_EQ(c.texto(r, 4), "García SL");
    EXPECT_EQ(c.texto(r, 5), "Recibo 1 de 2");
    EXPECT_EQ(c.numero(r, 6), 2400015);
    // Column 7 holds the counterpart account: sales for what is to be collected here, and 57000001
    // in the payables file below.
    EXPECT_EQ(c.numero(r, 7), 70000001);
    EXPECT_EQ(c.tipo(r, 10), "n");
    EXPECT_EQ(c.numero(r, 10), 1234.5);
    // This date is not taken from the receipt. It is the same day that the window's date fields
    // show by default in a later test, the current date as the tests see it.
    EXPECT_EQ(c.texto(r, 13), "2026-06-15");
    for (int col : {8, 11, 12, 14, 18}) EXPECT_TRUE(c.vacia(r, col)) << col;
    // The missing client still gets a sub-account, 430 plus 99 filled to 43000099, because the
    // code is built from the receipt and does not need the client's record.
    EXPECT_EQ(c.texto(5 - r, 4), " ¡¡ NO EXISTE !! ");
    EXPECT_EQ(c.numero(5 - r, 3), 43000099);
    EXPECT_TRUE(c.vacia(5 - r, 2));

    const Libro p = lee(QStringLiteral("EFP.xlsx"));
    ASSERT_EQ(p.filas_n(), 2);
    EXPECT_EQ(p.numero(2, 3), 40000015);
    // The supplier's name has 60 letters and is cut to 50 in this sheet, although the suppliers'
    // file carries names whole.
    EXPECT_EQ(p.texto(2, 4).size(), 50);
    EXPECT_EQ(p.numero(2, 7), 57000001);
}

// The receivables leave out a receipt still owed of an invoice that does not count (cancelled at
// its agency): the accountant's program would book a debt nobody owes. Paid, it stays paid.
TEST_F(EnlaceHojas, ReceivablesLeaveOutWhatACancelledInvoiceStillOwes) {
    cliente(12, QStringLiteral("García SL"));
    // Receipts 501 and 503 belong to this cancelled invoice and 502 to the live one. Only 501 is
    // both unpaid and tied to the cancelled invoice, so 502 and 503 must remain.
    factura(Ventas, 2400015, {{"Cliente", 12}, {"Anulada", "4"}}, {{1, 100, 0, 21, 0}});
    factura(Ventas, 2400016, {{"Cliente", 12}}, {{1, 100, 0, 21, 0}});
    for (const auto& [n, f, estado] : {std::tuple{501, 2400015, "Pendiente"}, std::tuple{502, 2400016, "Pendiente"},
                                       std::tuple{503, 2400015, "Pagado"}})
        fila("Recibos de Clientes", {{"Numero", n}, {"Cliente", 12}, {"Factura", f}, {"Vencimiento", QDate(2024, 4, 5)},
                                     {"Importe", 121}, {"Estado", QString::fromLatin1(estado)}});
    auto* v = ventana<frm_Contasol>();
    pulsa(v, "CmdGenerarEfeaCobrar");
    const Libro c = lee(QStringLiteral("EFC.xlsx"));
    // A set is compared because the order of the rows is not part of what is promised.
    std::set<qint64> recibos;
    for (int r = 2; r <= c.filas_n(); ++r) recibos.insert(static_cast<qint64>(c.numero(r, 1)));
    EXPECT_EQ(recibos, (std::set<qint64>{502, 503}));
}

TEST_F(EnlaceHojas, JournalOfInvoices) {
    cliente(12, QStringLiteral("García SL"));
    proveedor(15, QStringLiteral("Norte"));
    factura(Ventas, 2400015, {{"Cliente", 12}, {"Fecha", QDate(2024, 3, 5)}}, {{1, 100, 0, 21, 0}});
    factura(Ventas, 2400016, {{"Cliente", 12}, {"Fecha", QDate(2024, 3, 6)}}, {{1, 100, 0, 21, 5.2}});
    factura(Compras, 901, {{"Proveedor", 15}, {"Fecha", QDate(2024, 3, 7)}, {"Retencion", 15}}, {{1, 100, 0, 21, 0}});
    factura(Ventas, 2400099, {{"Cliente", 12}, {"Fecha", QDate(2024, 4, 1)}}, {{1, 100, 0, 21, 0}});
    auto* v = ventana<frm_Contasol>();
    fechas(v, QDate(2024, 3, 1), QDate(2024, 3, 31));
    pulsa(v, "CmdGenerarFacturasEmitidas");
    const Libro l = lee(QStringLiteral("APU.xlsx"));
    // The header, three rows for the plain sale, four for the sale with surcharge and four for the
    // purchase with withholding. The invoice dated 1 April is outside the range and adds none.
    ASSERT_EQ(l.filas_n(), 1 + 3 + 4 + 4);
    EXPECT_EQ(l.fila_titulos().join('|'),
              "DIARIO|FECHA|ASIENTO|ORDEN|CUENTA|F|COMENTARIO|DOCUMENTO|IMPORTE DEBE|IMPORTE HABER|MONEDA|PUNTEO");
    // Sales first, in the order the database gives them.
    const int a = l.numero(2, 8) == 2400015 ? 2 : 5, b = a == 2 ? 5 : 2;
    const QJsonArray primera = l.filas.at(a - 1).toArray();
    const QJsonValue esperados[] = {1, "2024-03-05", 0, 1, 43000012, QJsonValue(), "Ntra. Fra. Num:2400015", 2400015, 121, 0, "E", 0};
    // Comparing JSON values checks kind as well as content: a number written as text would fail,
    // and column 6 must be truly empty, not an empty string.
    for (int c = 0; c < 12; ++c) EXPECT_EQ(primera.at(c).toArray().at(0), esperados[c]) << c + 1;
    EXPECT_EQ(l.tipo(a, 2), "d");
    EXPECT_EQ(l.numero(a + 1, 5), 47700001);
    EXPECT_EQ(l.numero(a + 1, 10), 21);
    EXPECT_EQ(l.numero(a + 2, 5), 70000001);
    EXPECT_EQ(l.numero(a + 2, 10), 100);
    // With surcharge: four rows, the surcharge on the VAT sub-account.
    EXPECT_EQ(l.numero(b + 2, 4), 3);
    EXPECT_EQ(l.numero(b + 2, 5), 47700001);
    EXPECT_EQ(l.numero(b + 2, 10), 5.2);
    EXPECT_EQ(l.numero(b + 3, 5), 70000001);
    // The purchase with withholding.
    EXPECT_EQ(l.texto(9, 7), "Su Fra. Num: 901");
    EXPECT_EQ(l.numero(9, 5), 40000015);
    // The supplier is credited 100 + 21 - 15 = 106. Tax and base are debited for 121, and the 15
    // withheld is credited on its own row, so 106 + 15 closes the entry. The purchase starts at
    // row 9 because the header and seven sales rows come before it.
    EXPECT_EQ(l.numero(9, 10), 106);
    EXPECT_EQ(l.numero(10, 5), 47200001);
    EXPECT_EQ(l.numero(10, 9), 21);
    EXPECT_EQ(l.numero(11, 5), 60000001);
    EXPECT_EQ(l.numero(12, 4), 4);
    EXPECT_EQ(l.numero(12, 5), 47510001);
    // The comment on the withholding row has no space after the colon, unlike the one on the
    // supplier's row. The difference is part of the expected text.
    EXPECT_EQ(l.texto(12, 7), "Su Fra. Num:901");
    EXPECT_EQ(l.numero(12, 10), 15);

    // A3 writes the surcharge row the same way.
    auto* a3 = ventana<frm_a3>();
    // A range of one day takes in just the sale with surcharge, so its four rows start at row 2.
    fechas(a3, QDate(2024, 3, 6), QDate(2024, 3, 6));
    pulsa(a3, "CmdGenerarFacturasEmitidas");
    const Libro l3 = lee(QStringLiteral("APU.xlsx"));
    ASSERT_EQ(l3.filas_n(), 1 + 4);
    EXPECT_EQ(l3.numero(4, 4), 3);
    EXPECT_EQ(l3.numero(4, 5), 47700001);
    EXPECT_EQ(l3.numero(4, 10), 5.2);
    EXPECT_EQ(l3.numero(5, 4), 4);
    EXPECT_EQ(l3.numero(5, 5), 70000001);
}

// Every entry of either link's journal balances: debit and credit summed over its rows, the
// amounts read as each link writes them.
TEST_F(EnlaceHojas, EveryJournalEntryBalancesInBothLinks) {
    cliente(12, QStringLiteral("García SL"));
    proveedor(15, QStringLiteral("Norte"));
    const QDate dia(2024, 3, 5);
    // With surcharge, with withholding, and the rectifying invoices of both.
    factura(Ventas, 2400015, {{"Cliente", 12}, {"Fecha", dia}}, {{3, 33.33, 0, 21, 5.2}, {1, 10, 0, 10, 1.4}});
    factura(Compras, 901, {{"Proveedor", 15}, {"Fecha", dia}, {"Retencion", 15}}, {{3, 33.33, 0, 21, 0}});
    // Negative quantities make the rectifying invoices. Their amounts stay in the same columns
    // with a minus sign, and the balance must hold for them too.
    factura(Ventas, 2400016, {{"Cliente", 12}, {"Fecha", dia}}, {{-3, 33.33, 0, 21, 5.2}});
    factura(Compras, 902, {{"Proveedor", 15}, {"Fecha", dia}, {"Retencion", 15}}, {{-3, 33.33, 0, 21, 0}});
    // A purchase from a supplier under the equivalence surcharge, and one that also withholds.
    factura(Compras, 903, {{"Proveedor", 15}, {"Fecha", dia}}, {{3, 33.33, 0, 21, 5.2}, {1, 10, 0, 10, 1.4}});
    factura(Compras, 904, {{"Proveedor", 15}, {"Fecha", dia}, {"Retencion", 7}}, {{2, 45.5, 0, 21, 5.2}});
    // A sale withheld by the client.
    factura(Ventas, 2400017, {{"Cliente", 12}, {"Fecha", dia}, {"Retencion", 15}}, {{1, 228.69, 0, 21, 0}});
    // Carriage and expenses, with a withholding and a surcharge, and a credit that gives carriage back.
    factura(Ventas, 2400018, {{"Cliente", 12}, {"Fecha", dia}, {"Retencion", 15}, {"Portes", 12.5}, {"Gastos", 3.4}},
            {{2, 33.33, 0, 21, 5.2}, {1, 10, 0, 10, 0}});
    factura(Compras, 905, {{"Proveedor", 15}, {"Fecha", dia}, {"Portes", -12.5}}, {{-1, 33.33, 0, 21, 0}});
    // An amount may be a number or Spanish-formatted text. In text the thousands dots go first and
    // the comma then becomes the decimal point: "1.234,50" turns into 1234.50. In the opposite
    // order the new decimal point would be removed as well.
    const auto importe = [](const QJsonValue& v) {
        if (!v.isString()) return v.toDouble();
        return QString(v.toString()).remove('.').replace(',', '.').toDouble();
    };
    for (const bool a3 : {false, true}) {
        SCOPED_TRACE(a3 ? "A3" : "ContaSol");
        // Both branches are cast to the common base because the conditional operator cannot find a
        // shared type for two unrelated derived pointers by itself.
        VentanaEnlaceHojas* v = a3 ? static_cast<VentanaEnlaceHojas*>(ventana<frm_a3>())
                                   : static_cast<VentanaEnlaceHojas*>(ventana<frm_Contasol>());
        fechas(v, dia, dia);
        pulsa(v, "CmdGenerarFacturasEmitidas");
        const Libro l = lee(QStringLiteral("APU.xlsx"));
        // Rows per invoice in the order they were added above. Several rates share one tax row and
        // one surcharge row, so the first sale needs four rows. Purchase 904 has five, with its
        // surcharge and its withholding, and sale 2400018 has six because carriage and expenses
        // add one more.
        EXPECT_EQ(l.filas_n(), 1 + 4 + 4 + 4 + 4 + 4 + 5 + 4 + 6 + 4);
        // An entry is the run of rows from ORDEN 1 on.
        QStringList descuadres;
        int asientos = 0;
        for (int r = 2; r <= l.filas_n();) {
            double debe = 0, haber = 0;
            const QString documento = QString::number(l.numero(r, 8), 'f', 0);
            int fin = r;
            // The first row is taken before ORDEN is looked at, since it is the one that holds 1.
            // This also guarantees that each pass moves forward. The entry ends at the next 1 or
            // at the end of the sheet.
            do {
                debe += importe(l.v(fin, 9));
                haber += importe(l.v(fin, 10));
                ++fin;
            } while (fin <= l.filas_n() && l.numero(fin, 4) != 1);
            ++asientos;
            // The limit lies under half a cent: it forgives binary rounding in the sums, but a
            // difference of one cent is still reported.
            if (std::abs(debe - haber) > 0.004)
                descuadres << QStringLiteral("%1: %2 / %3").arg(documento).arg(debe).arg(haber);
            r = fin;
        }
        EXPECT_EQ(asientos, 9);
        EXPECT_TRUE(descuadres.isEmpty()) << descuadres.join(QStringLiteral("; ")).toStdString();
        // Where the two added rows go: the sale's withholding debited to 473, the purchase's
        // surcharge debited on the input VAT sub-account.
        int retenida = 0, recargo = 0;
        for (int r = 2; r <= l.filas_n(); ++r) {
            // 15 % of 228.69 is 34.3035, booked as 34.30. It is a debit because the client keeps
            // that part, so it completes the reduced amount debited to the client.
            if (l.numero(r, 8) == 2400017 && l.numero(r, 5) == 47300001 && importe(l.v(r, 9)) == 34.30) ++retenida;
            if (l.numero(r, 8) == 903 && l.numero(r, 4) == 3 && l.numero(r, 5) == 47200001) {
                ++recargo;
                EXPECT_NEAR(importe(l.v(r, 9)), 5.34, 0.005);   // 5,2 % of 99,99 and 1,4 % of 10
            }
        }
        EXPECT_EQ(retenida, 1);
        EXPECT_EQ(recargo, 1);
        // Carriage and expenses on a row of their own, right after the base's and on its account.
        int portes = 0;
        // Each row is compared with the one before it, so the walk starts at the second data row.
        // Two neighbours on the same account are the candidates for a base followed by its
        // carriage.
        for (int r = 3; r <= l.filas_n(); ++r) {
            if (l.numero(r, 5) != l.numero(r - 1, 5)) continue;
            // The base is 2 × 33.33 + 10 = 76.66, and carriage with expenses is 12.5 + 3.4 = 15.9,
            // both credits. The credit purchase below shows the same pair as negative debits,
            // -33.33 and -12.5. One match from each invoice gives the expected two.
            if (l.numero(r, 8) == 2400018 && std::abs(importe(l.v(r - 1, 10)) - 76.66) < 0.005 &&
                std::abs(importe(l.v(r, 10)) - 15.9) < 0.005)
                ++portes;
            if (l.numero(r, 8) == 905 && std::abs(importe(l.v(r - 1, 9)) + 33.33) < 0.005 &&
                std::abs(importe(l.v(r, 9)) + 12.5) < 0.005)
                ++portes;
        }
        EXPECT_EQ(portes, 2);
    }
}


TEST_F(EnlaceHojas, OutputVatBook) {
    cliente(12, QStringLiteral("García SL"));
    factura(Ventas, 2400012, {{"Cliente", 12}, {"Razon Social", QStringLiteral("García SL")}}, {{1, 100, 0, 21, 0}});
    auto* v = ventana<frm_Contasol>();
    fechas(v, QDate(2024, 3, 1), QDate(2024, 3, 31));
    pulsa(v, "CmdGenerarIVARepercutido");
    Libro l = lee(QStringLiteral("IVR.xlsx"));
    ASSERT_EQ(l.filas_n(), 2);
    EXPECT_EQ(l.columnas(), 61);
    // Title lists count from 0 while the cell helpers count from 1, so mid(17, 3) covers columns
    // 18 to 20 and index 47 is column 48. The repeated IMPIVA1 is the expected title and must not
    // be made unique.
    EXPECT_EQ(l.fila_titulos().mid(17, 3).join('|'), "IMPIVA1|IMPIVA2|IMPIVA1");
    EXPECT_EQ(l.fila_titulos()[47], "IVAFECHA.FAC");
    const std::pair<int, double> numeros[] = {{1, 1},  {2, 1},  {4, 43000012}, {5, 2400012}, {8, 0},  {9, 100},
                                              {10, 0}, {12, 21}, {13, 0},      {15, 0},      {18, 21}, {19, 0},
                                              {24, 121}, {43, 1}, {50, 0},     {51, 1}};
    for (const auto& [c, n] : numeros) {
        EXPECT_EQ(l.tipo(2, c), "n") << c;
        EXPECT_EQ(l.numero(2, c), n) << c;
    }
    // The invoice was added without a date and shows 15 March 2024, which is why the March range
    // finds it.
    EXPECT_EQ(l.texto(2, 3), "2024-03-15");
    EXPECT_EQ(l.tipo(2, 48), "d");
    EXPECT_EQ(l.texto(2, 6), "García SL");
    EXPECT_EQ(l.texto(2, 7), "B12");

    // The alternative code is the counter of the number.
    v->findChild<QCheckBox*>(QStringLiteral("chkCodigoAlternativo"))->setChecked(true);
    pulsa(v, "CmdGenerarIVARepercutido");
    // The first column changes from the row's running number to the last part of the invoice
    // number: 2400012 gives 12.
    EXPECT_EQ(lee(QStringLiteral("IVR.xlsx")).numero(2, 1), 12);

    // A3: zero and free-slot cells stay empty.
    auto* a3 = ventana<frm_a3>();
    fechas(a3, QDate(2024, 3, 1), QDate(2024, 3, 31));
    pulsa(a3, "CmdGenerarIVARepercutido");
    l = lee(QStringLiteral("IVR.xlsx"));
    EXPECT_EQ(l.numero(2, 9), 100);
    // The same invoice leaves these columns empty in the A3 book, where ContaSol's book had a
    // numeric 0. The two programs' sheets must not be merged into one way of writing zero.
    for (int c : {10, 13, 15, 19}) EXPECT_TRUE(l.vacia(2, c)) << c;
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

// In a company that issues into series the output VAT holds the invoices issued, never a draft; one
// that never issued books its invoices as they are stored.
TEST_F(EnlaceHojas, OutputVatBookLeavesADraftOutOnceTheCompanyIssues) {
    cliente(12, QStringLiteral("García SL"));
    for (const qint32 n : {2400012, 2400013})
        factura(Ventas, n, {{"Cliente", 12}, {"Razon Social", QStringLiteral("García SL")}}, {{1, 100, 0, 21, 0}});
    auto* v = ventana<frm_Contasol>();
    fechas(v, QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Each call generates the book again and collects the invoice numbers in column 5, so the same
    // range can be compared before and after a new invoice is added.
    const auto numeros = [&] {
        pulsa(v, "CmdGenerarIVARepercutido");
        const Libro l = lee(QStringLiteral("IVR.xlsx"));
        std::set<qint64> r;
        for (int f = 2; f <= l.filas_n(); ++f) r.insert(static_cast<qint64>(l.numero(f, 5)));
        return r;
    };
    EXPECT_EQ(numeros(), (std::set<qint64>{2400012, 2400013}));
    factura(Ventas, 2400014, {{"Cliente", 12}, {"Razon Social", QStringLiteral("García SL")}, {"SerieE", "F24"}, {"NumeroE", 1}},
            {{1, 100, 0, 21, 0}});
    // The range and the first two invoices are unchanged. Adding one invoice with a series and
    // number of its own is enough to turn the others into drafts that the book leaves out.
    EXPECT_EQ(numeros(), (std::set<qint64>{2400014}));
}

TEST_F(EnlaceHojas, VatBookSlotsAndWhatTheyLeaveOut) {
    cliente(12, QStringLiteral("García SL"));
    // Exempt first line; a surcharge; four rates.
    factura(Ventas, 1, {{"Cliente", 12}}, {{1, 50, 0, 0, 0}, {1, 100, 0, 21, 0}});
    factura(Ventas, 2, {{"Cliente", 12}}, {{1, 100, 0, 21, 5.2}, {1, 100, 0, 10, 0}, {1, 100, 0, 4, 0}});
    // The sheet has room for three rates, and this invoice has four. The 5 % one finds no slot and
    // must be named in the notice.
    factura(Ventas, 3, {{"Cliente", 12}}, {{1, 100, 0, 21, 0}, {1, 100, 0, 10, 0}, {1, 100, 0, 4, 0}, {1, 100, 0, 5, 0}});
    auto* v = ventana<frm_Contasol>();
    fechas(v, QDate(2024, 3, 1), QDate(2024, 3, 31));
    pulsa(v, "CmdGenerarIVARepercutido");
    const Libro l = lee(QStringLiteral("IVR.xlsx"));
    ASSERT_EQ(l.filas_n(), 4);
    for (int r = 2; r <= 4; ++r) {
        const int n = static_cast<int>(l.numero(r, 5));
        SCOPED_TRACE(n);
        // Holds for the three invoices, also for number 1, whose first line is exempt: an exempt
        // base takes no slot, so the 21 % rate still comes first.
        EXPECT_EQ(l.numero(r, 9), 100);
        EXPECT_EQ(l.numero(r, 12), 21);
        if (n == 1) {
            // The total stays that of the whole invoice, 50 + 100 + 21 = 171, although the exempt
            // 50 appears in no slot. Invoice 3 likewise keeps 400 + 40 = 440 with its fourth rate
            // left out, so the total can exceed the sum of the slots.
            EXPECT_EQ(l.numero(r, 24), 171);
        } else if (n == 2) {
            EXPECT_EQ(l.numero(r, 15), 5.2);
            EXPECT_EQ(l.numero(r, 20), 4) << "the second IMPIVA1 holds the third slot";
        } else {
            EXPECT_EQ(l.numero(r, 14), 4);
            EXPECT_EQ(l.numero(r, 24), 440);
        }
    }
    // What was left out of several invoices is gathered in a single message. Invoice 2 fills the
    // three slots exactly and is not mentioned.
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    const QString aviso = msg.ultimo().texto;
    EXPECT_TRUE(aviso.contains("Factura 1: base exenta 50,00")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("Factura 3: tipo 5 %, base 100,00, cuota 5,00")) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains("Factura 2"));
}

TEST_F(EnlaceHojas, InputVatBookAndAnEmptyRange) {
    proveedor(15, QStringLiteral("Norte"));
    factura(Compras, 901, {{"Proveedor", 15}, {"Retencion", 15}}, {{1, 100, 0, 21, 0}});
    factura(Compras, 902, {{"Proveedor", 99}}, {{1, 10, 0, 21, 0}});
    auto* v = ventana<frm_Contasol>();
    fechas(v, QDate(2024, 3, 1), QDate(2024, 3, 31));
    pulsa(v, "CmdGenerarIVASoportado");
    const Libro l = lee(QStringLiteral("IVS.xlsx"));
    ASSERT_EQ(l.filas_n(), 3);
    // These are again positions from 0: index 45 is column 46, which holds the 15 checked below.
    // The misspelt titles are the expected text.
    EXPECT_EQ(l.fila_titulos()[45], "% RETENCION");
    EXPECT_EQ(l.fila_titulos()[53], "CALAVE_OP");
    const int r = l.numero(2, 5) == 901 ? 2 : 3;
    EXPECT_EQ(l.numero(r, 4), 40000015);
    EXPECT_EQ(l.texto(r, 6), "Norte");
    EXPECT_TRUE(l.vacia(r, 9));
    // In this book the base, the rate and the total stand one column further right than in the
    // output book: 10, 13 and 25 instead of 9, 12 and 24. The total is what is paid, 121 - 15 =
    // 106.
    EXPECT_EQ(l.numero(r, 10), 100);
    EXPECT_EQ(l.numero(r, 13), 21);
    EXPECT_EQ(l.numero(r, 25), 106);
    EXPECT_EQ(l.numero(r, 45), 1);
    EXPECT_EQ(l.numero(r, 46), 15);
    EXPECT_EQ(l.numero(r, 47), 15);
    EXPECT_EQ(l.tipo(r, 50), "d");
    EXPECT_EQ(l.numero(r, 54), 0);
    EXPECT_EQ(l.numero(r, 55), 1);
    EXPECT_EQ(l.numero(5 - r, 46), 0) << "no withholding counts 0";
    EXPECT_EQ(l.texto(5 - r, 6), " ¡¡ NO EXISTE !! ");

    // No invoice in the range: the file of an earlier run stays as it was.
    const QByteArray antes = huella(fichero(QStringLiteral("IVS.xlsx")));
    fechas(v, QDate(2025, 1, 1), QDate(2025, 1, 31));
    pulsa(v, "CmdGenerarIVASoportado");
    EXPECT_EQ(huella(fichero(QStringLiteral("IVS.xlsx"))), antes);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

TEST_F(EnlaceHojas, A3RegisterNumberPassesSixteenBits) {
    cliente(12, QStringLiteral("García SL"));
    BaseDatos& bd = base_datos_empresa();
    {
        // The 40,000 inserts share one transaction, so they are written together and become
        // permanent at confirma(). The count is chosen to pass 32,767, the largest signed 16-bit
        // number.
        Transaccion t(bd);
        for (int n = 1; n <= 40000; ++n)
            bd.Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda) "
                                      "VALUES (?, ?, 12, 2)"),
                       {n, QDate(2024, 3, 15)});
        t.confirma();
    }
    // The sheet is built from a plain settings object, without a window or a workbook. Both ends
    // of the range are the same day, so the range must include its limits for any row to appear.
    DatosEnlace d;
    d.programa = ProgramaEnlace::A3;
    d.campo[DatosEnlace::CuentaClientes] = QStringLiteral("430");
    d.campo[DatosEnlace::NivelSubcuenta] = QStringLiteral("8");
    d.inicio = d.fin = QDate(2024, 3, 15);
    const auto h = hoja_libro_iva(d, true);
    ASSERT_TRUE(h.has_value());
    ASSERT_EQ(h->filas.size(), 40000u);
    EXPECT_EQ(h->filas.back()[0].numero, 40000);
}

TEST_F(EnlaceHojas, A3Listings) {
    cliente(12, QStringLiteral("García SL"));
    proveedor(15, QStringLiteral("Norte"));
    factura(Compras, 901, {{"Proveedor", 15}, {"Retencion", 15}, {"Su Factura", QStringLiteral("12-03")}},
            {{1, 100, 0, 21, 0}});
    factura(Ventas, 2400015, {{"Cliente", 12}, {"Codigo Postal", 8001}, {"Razon Social", QStringLiteral("García SL")}},
            {{1, 100, 0, 21, 0}, {1, 50, 0, 10, 0}});
    auto* v = ventana<frm_a3>();
    v->opcion(0)->click();
    v->opcion(1)->click();
    // Fields 11 and 12 are the first and last sales invoice, and 13 and 14 do the same for
    // purchases. The range 1 to 999 takes in purchase 901.
    v->campo(11)->setText(QStringLiteral("2400015"));
    v->campo(12)->setText(QStringLiteral("2400015"));
    v->campo(13)->setText(QStringLiteral("1"));
    v->campo(14)->setText(QStringLiteral("999"));
    pulsa(v, "CmdGenerar");
    const Libro c = lee(QStringLiteral("compras.xlsx"));
    ASSERT_EQ(c.filas_n(), 2);
    EXPECT_EQ(c.fila_titulos()[9], " %RETENION ");
    // A supplier's own number such as 12-03 looks like a date to a spreadsheet, so the cell must
    // hold it as text.
    EXPECT_EQ(c.texto(2, 3), "12-03");
    EXPECT_EQ(c.tipo(2, 3), "s");
    EXPECT_EQ(c.texto(2, 5), "8001");
    const double fila[] = {100, 21, 21, 15, 15, 106};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.numero(2, 7 + i), fila[i]) << 7 + i;

    const Libro s = lee(QStringLiteral("ventas.xlsx"));
    // Sales get one row per tax rate, two here under the header. Both rows repeat the whole
    // invoice's total, 150 + 21 + 5 = 176, so adding up that column would count the invoice twice.
    ASSERT_EQ(s.filas_n(), 3);
    EXPECT_EQ(s.fila_titulos()[0], "FECHA   ");
    EXPECT_EQ(s.texto(2, 4), "8001");
    EXPECT_EQ(s.numero(2, 6), 43000012);
    EXPECT_EQ(s.numero(2, 10), 176);
    EXPECT_EQ(s.numero(3, 10), 176);
    EXPECT_EQ(s.numero(3, 8), 10);

    // Empty range fields: no file.
    QFile::remove(fichero(QStringLiteral("ventas.xlsx")));
    v->campo(11)->clear();
    // The handler is called directly to try just the sales listing. With the start of the range
    // empty it must return without writing a file, which is why the earlier one was removed first.
    v->cmdListadosVentas_Click();
    EXPECT_FALSE(QFile::exists(fichero(QStringLiteral("ventas.xlsx"))));
}

TEST_F(EnlaceHojas, ContaSolWindowDefaultsStoredSettingsAndTheRunOfNothing) {
    // Stored before the window is created, because the window reads its settings as it opens. The
    // field must show "0" while the ones with nothing stored show their defaults.
    SaveSetting("ContaSol", "Clientes", "0");
    auto* v = static_cast<frm_Contasol*>(crea_ventana(QStringLiteral("frm_Contasol")));
    ASSERT_NE(v, nullptr);
    v->show();
    EXPECT_EQ(v->windowTitle(), "Enlace Contasol");
    // The first entry is null because field 0, the folder, is compared separately on the next
    // line. The rest follow the field numbers 1 to 10.
    const char* esperados[] = {nullptr, "0", "400", "477", "472", "475", "8", "70000001", "60000001", "57000001", "47510001"};
    EXPECT_EQ(v->campo(0)->text(), QDir::toNativeSeparators(carpeta()));
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(v->campo(i)->text(), QLatin1String(esperados[i])) << i;
    EXPECT_EQ(v->findChild<QDateEdit*>(QStringLiteral("txtFechaInicio"))->date(), QDate(2026, 6, 15));
    EXPECT_EQ(v->findChild<QDateEdit*>(QStringLiteral("txtFechaFin"))->date(), QDate(2026, 6, 15));
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(v->opcion(i)->isChecked()) << i;
    EXPECT_EQ(v->opcion(5)->text(), "I.V.A. Repercudito");

    v->campo(0)->setText(carpeta_enlace());
    auto* progreso = v->findChild<QProgressBar*>(QStringLiteral("Progreso"));
    auto* mensaje = v->findChild<QLabel*>(QStringLiteral("lblMensaje"));
    QStringList pasos;
    // The label is read at the moment the bar moves, so this also fixes an order: the text of a
    // step must be set before the bar's value changes. Otherwise each number would be paired with
    // the previous step's text.
    QObject::connect(progreso, &QProgressBar::valueChanged, [&](int n) { pasos << QString::number(n) + mensaje->text(); });
    // No export is ticked, yet the run still announces the six steps one after another. The folder
    // must be empty afterwards.
    pulsa(v, "CmdGenerar");
    EXPECT_EQ(pasos, QStringList({"1Generando Clientes...", "2Generando Proveedores...", "3Generando Apuntes...",
                                  "4Generando Maestros...", "5Generando IVA Soportado...", "6Generando IVA Repercutido..."}));
    EXPECT_EQ(mensaje->text(), "Proceso terminado");
    EXPECT_TRUE(v->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->isVisible());
    EXPECT_FALSE(progreso->isVisible());
    EXPECT_TRUE(QDir(carpeta_enlace()).isEmpty());
    pulsa(v, "cmdAceptar");
    EXPECT_FALSE(v->findChild<QWidget*>(QStringLiteral("FrmAviso"))->isVisible());

    // Every close stores the fields and the box.
    v->campo(6)->setText(QStringLiteral("10"));
    v->findChild<QCheckBox*>(QStringLiteral("chkCodigoAlternativo"))->setChecked(true);
    v->close();
    EXPECT_EQ(GetSetting("ContaSol", "Nivel"), "10");
    EXPECT_EQ(GetSetting("ContaSol", "chkCodigoAlternativo"), "1");
    EXPECT_EQ(GetSetting("ContaSol", "Directorio"), carpeta_enlace());
    // Each window stores under its own section, so closing this one must leave A3's level unset.
    EXPECT_TRUE(GetSetting("a3", "Nivel").isEmpty());
}

TEST_F(EnlaceHojas, GenerateRunsOffTheInterfaceAndEscapeStopsBetweenTwoExports) {
    cliente(1, QStringLiteral("C uno"));
    proveedor(7, QStringLiteral("P siete"));
    auto* v = ventana<frm_Contasol>();
    v->show();
    for (int i : {0, 1, 3}) v->opcion(i)->setChecked(true);
    const QStringList escritos{QStringLiteral("CLI.xlsx"), QStringLiteral("PRO.xlsx"), QStringLiteral("MAE.xlsx")};
    const auto r = mide_respuesta([&] { pulsa(v, "CmdGenerar"); });
    EXPECT_EQ(r.ejecuciones, 1);
    // The export must run once and not on the interface thread. The check after this one asks that
    // the interface stayed alive meanwhile.
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(r));
    // Removing the files proves that they were written and also clears the folder, so the checks
    // after the cancelled run see just what that run produced.
    for (const QString& f : escritos) EXPECT_TRUE(QFile::remove(fichero(f))) << f.toStdString();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());

    // Escape while the second export is announced: that one ends, the third never starts.
    auto* progreso = v->findChild<QProgressBar*>(QStringLiteral("Progreso"));
    // The key is sent from inside the progress signal, at the moment the bar reaches 2, so the
    // stop falls at the same point on every run without depending on timing. The connection is
    // dropped afterwards to keep it away from later runs.
    const auto escape = QObject::connect(progreso, &QProgressBar::valueChanged, v, [v](int n) {
        if (n != 2) return;
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(v, &k);
    });
    pulsa(v, "CmdGenerar");
    QObject::disconnect(escape);
    EXPECT_TRUE(QFile::exists(fichero(escritos[0])));
    EXPECT_TRUE(QFile::exists(fichero(escritos[1])));
    EXPECT_FALSE(QFile::exists(fichero(escritos[2])));
    // The message counts finished files against those ticked, 2 of 3, not against the six possible
    // exports.
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso cancelado. Generados 2 de 3 ficheros."});
    EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblMensaje"))->text(), "Proceso cancelado");
    EXPECT_TRUE(v->findChild<QPushButton*>(QStringLiteral("CmdGenerar"))->isEnabled());
    EXPECT_TRUE(QDir(carpeta_enlace()).entryList({QStringLiteral("*.parcial")}, QDir::Files).isEmpty());
}

TEST_F(EnlaceHojas, GridViewShowsTheRowsAndWritesNothing) {
    cliente(12, QStringLiteral("García SL"));
    auto* v = ventana<frm_Contasol>();
    v->show();
    // The height is kept because opening the grid by the label makes the window grow, and closing
    // it must bring back exactly this value.
    const int alto = v->height();
    auto* etiqueta = v->findChild<QLabel*>(QStringLiteral("etiCampo0"));
    ASSERT_EQ(etiqueta->text(), "Nivel Subcuenta:");
    auto* rejilla = v->findChild<QTableView*>(QStringLiteral("gridExcel"));
    QTest::mouseClick(etiqueta, Qt::LeftButton);
    EXPECT_TRUE(v->VerRejilla());
    EXPECT_TRUE(rejilla->isVisible());
    EXPECT_GT(v->height(), alto);
    pulsa(v, "CmdGenerarCliente");
    // While the grid is on, the same button fills the grid instead of writing. The grid has one
    // row because titles go to its header, not to a data row.
    EXPECT_FALSE(QFile::exists(fichero(QStringLiteral("CLI.xlsx"))));
    ASSERT_EQ(rejilla->model()->rowCount(), 1);
    EXPECT_EQ(rejilla->model()->headerData(0, Qt::Horizontal).toString(), "CODIGO");
    EXPECT_EQ(rejilla->model()->index(0, 0).data().toString(), "43000012");
    QTest::mouseClick(v->findChild<QLabel*>(QStringLiteral("etiCampo3")), Qt::LeftButton);
    EXPECT_TRUE(v->VerRejilla()) << "another label does nothing";
    QTest::mouseClick(etiqueta, Qt::LeftButton);
    EXPECT_FALSE(v->VerRejilla());
    EXPECT_FALSE(rejilla->isVisible());
    EXPECT_EQ(v->height(), alto);

    auto* pestanas = v->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    // A double click on the tab bar is a second way to show the grid, with other effects: the
    // window keeps its height and VerRejilla() stays false. The grid being visible is therefore
    // not the same as exports being sent to it.
    QTest::mouseDClick(pestanas->tabBar(), Qt::LeftButton, {}, pestanas->tabBar()->tabRect(0).center());
    EXPECT_TRUE(rejilla->isVisible());
    EXPECT_EQ(v->height(), alto);
    EXPECT_FALSE(v->VerRejilla());
    QTest::mouseDClick(pestanas->tabBar(), Qt::LeftButton, {}, pestanas->tabBar()->tabRect(0).center());
    EXPECT_FALSE(rejilla->isVisible());
    EXPECT_EQ(v->height(), alto);
}

TEST_F(EnlaceHojas, A3WindowRangesAndItsRun) {
    auto* v = static_cast<frm_a3*>(crea_ventana(QStringLiteral("frm_a3")));
    ASSERT_NE(v, nullptr);
    v->show();
    EXPECT_EQ(v->windowTitle(), "Enlace A3");
    EXPECT_EQ(v->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->tabText(1), "Configuración");
    // The window's own version supplies the level from its field and, like the free function, lets
    // a code that is too long pass at nine digits.
    EXPECT_EQ(v->rellenarSub(QStringLiteral("430"), QStringLiteral("123456")), "430123456");
    auto* ventas = v->findChild<QGroupBox*>(QStringLiteral("fraVentas"));
    EXPECT_EQ(ventas->title(), "Facturas Ventas: ");
    EXPECT_FALSE(ventas->isVisible());
    v->opcion(0)->click();
    EXPECT_TRUE(ventas->isVisible());
    v->campo(11)->setText(QStringLiteral("77"));
    v->opcion(0)->click();
    EXPECT_FALSE(ventas->isVisible());
    // The box hides the range without clearing it, so what was typed is there when it is shown
    // again.
    EXPECT_EQ(v->campo(11)->text(), "77");

    // Leaving a range field on a number no invoice has.
    v->opcion(0)->click();
    // The event is sent straight to the field, which avoids depending on real keyboard focus in an
    // offscreen run. An unknown invoice must give a label with blank date and total and client 0,
    // not an error.
    QFocusEvent sale(QEvent::FocusOut);
    QCoreApplication::sendEvent(v->campo(11), &sale);
    const QString e = v->etiqueta_nombre(11)->text();
    EXPECT_TRUE(e.startsWith("Fecha:  Total: ")) << e.toStdString();
    EXPECT_TRUE(e.endsWith(" Cliente: 0 -  ¡¡ NO EXISTE !! ")) << e.toStdString();

    // Ticks the sales box off again, so that the run below starts with nothing chosen. It still
    // announces both listings and writes no file.
    v->opcion(0)->click();
    v->campo(0)->setText(carpeta_enlace());
    auto* progreso = v->findChild<QProgressBar*>(QStringLiteral("Progreso"));
    auto* mensaje = v->findChild<QLabel*>(QStringLiteral("lblMensaje"));
    QStringList pasos;
    QObject::connect(progreso, &QProgressBar::valueChanged, [&](int n) { pasos << QString::number(n) + mensaje->text(); });
    pulsa(v, "CmdGenerar");
    EXPECT_EQ(pasos, QStringList({"1Listado Ventas...", "2Listado Compras..."}));
    EXPECT_EQ(mensaje->text(), "Proceso terminado");
    EXPECT_TRUE(QDir(carpeta_enlace()).isEmpty());
}

TEST_F(EnlaceHojas, AFolderThatDoesNotExist) {
    cliente(12, QStringLiteral("García SL"));
    auto* v = ventana<frm_Contasol>();
    const QString falta = ruta(QStringLiteral("NoEsta"));
    v->campo(0)->setText(falta);
    v->opcion(0)->setChecked(true);
    v->opcion(3)->setChecked(true);
    pulsa(v, "CmdGenerar");
    // One message for the clients and one for the masters, the two boxes ticked. The missing
    // folder is not created, and no temporary file may be left in the folder above it.
    ASSERT_EQ(msg.textos_mostrados().size(), 2) << "a failing export does not stop the next";
    EXPECT_TRUE(msg.textos_mostrados()[0].startsWith("75 - ")) << msg.textos_mostrados()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(falta));
    EXPECT_TRUE(QDir(carpeta()).entryList({QStringLiteral("*.parcial")}, QDir::Files).isEmpty());
}

// An invoice whose totals cannot be worked out (a damaged line) is in no file: the user is told
// why in the program's words, the journal and the VAT book are not written, nothing half-made is
// left, and the rest of the run goes on.
TEST_F(EnlaceHojas, AnInvoiceWhoseTotalsCannotBeComputedIsInNoFile) {
    cliente(12, QStringLiteral("García SL"));
    factura(Ventas, 2400015, {{"Cliente", 12}, {"Fecha", QDate(2024, 3, 5)}}, {{1, 100, 0, 21, 0}});
    factura(Ventas, 2400016, {{"Cliente", 12}, {"Fecha", QDate(2024, 3, 6)}}, {{1, 100, 0, 21, 0}, {2, 10, 0, 10, 0}});
    // Puts text into the price of the second line, past what the program's own forms would store,
    // so that reading this invoice's amounts fails with a type error.
    base_datos_empresa().Execute("UPDATE [Lineas Facturas de Venta] SET [Precio] = 'diez' WHERE [Numero] = 2400016 AND [Linea] = 2");
    auto* v = ventana<frm_Contasol>();
    fechas(v, QDate(2024, 3, 1), QDate(2024, 3, 31));
    v->opcion(0)->setChecked(true);
    v->opcion(2)->setChecked(true);
    v->opcion(5)->setChecked(true);
    pulsa(v, "CmdGenerar");
    // The journal and the VAT book fail once each. Invoice 2400015 is sound, but it is not written
    // either: one bad invoice discards the whole file. The clients' file does not depend on
    // invoice lines and must exist.
    ASSERT_EQ(msg.textos_mostrados().size(), 2) << msg.textos_mostrados().join('\n').toStdString();
    for (const QString& m : msg.textos_mostrados())
        EXPECT_EQ(m, "Se ha producido el error nº 13.\nNo coinciden los tipos.");
    EXPECT_FALSE(QFile::exists(fichero(QStringLiteral("APU.xlsx"))));
    EXPECT_FALSE(QFile::exists(fichero(QStringLiteral("IVR.xlsx"))));
    EXPECT_TRUE(QFile::exists(fichero(QStringLiteral("CLI.xlsx"))));
    EXPECT_TRUE(QDir(carpeta_enlace()).entryList({QStringLiteral("*.parcial")}, QDir::Files).isEmpty());
}

// Run in a child process by the test below: writes a receivables sheet of 100,000 rows.
TEST(DISABLED_HijoEnlaceHojas, EscribeEfectos) {
    // The parent passes the target path through the environment. Without it, as when someone runs
    // the disabled tests by hand, there is nothing to write and the test is skipped.
    const QString ruta = qEnvironmentVariable("TARNEX_EFC_HIJO");
    if (ruta.isEmpty()) GTEST_SKIP();
    HojaExportacion h = HojaExportacion::de_cabecera(QStringLiteral("A|B|C|D|E|F|G|H|I|J|K|L|M|N|O|P|Q|R"));
    // The number of rows makes the writing last long enough to be interrupted. A row gives just
    // ten cells under eighteen titles, and the empty braces leave the eighth cell blank.
    for (int n = 1; n <= 100000; ++n)
        h.filas.push_back({Celda::de_numero(n), Celda::de_fecha(QDate(2024, 4, 5)), Celda::de_numero(43000012),
                           Celda::de_texto(QStringLiteral("García SL")), Celda::de_texto(QStringLiteral("Recibo")),
                           Celda::de_numero(n / 2), Celda::de_numero(70000001), {}, Celda::de_fecha(QDate(2024, 4, 5)),
                           Celda::de_numero(1234.5)});
    escribe_hoja_xlsx(ruta, h);
}

TEST_F(EnlaceHojas, KilledWhileWritingLeavesTheOldFileOrTheWholeNewOne) {
    const QString efc = fichero(QStringLiteral("EFC.xlsx"));
    HojaExportacion vieja = HojaExportacion::de_cabecera(QStringLiteral("A|B"));
    vieja.filas.push_back({Celda::de_numero(1), Celda::de_texto(QStringLiteral("vieja"))});
    escribe_hoja_xlsx(efc, vieja);
    QByteArray antes = huella(efc);
    // Whether a file is a whole workbook, and its last row.
    static const char* guion =
        "import sys, zipfile, openpyxl\n"
        "assert zipfile.ZipFile(sys.argv[1]).testzip() is None\n"
        "print(openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0].max_row)\n";
    int enteras = 0, viejas = 0;
    // A whole run first, then runs killed (SIGKILL) at fractions of its length, the later ones
    // while the workbook is being written.
    qint64 duracion = 0;
    // The round with -1 is not killed and measures the full time. The others wait that many tenths
    // of it before killing the child, so the first round must stay first: without it the wait
    // would be zero.
    for (int decimo : {-1, 1, 3, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(decimo);
        QElapsedTimer reloj;
        reloj.start();
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TARNEX_EFC_HIJO"), efc);
        hijo.setProcessEnvironment(entorno);
        // Starts this same test program again, filtered to the disabled writer. Killing a separate
        // process is the way to cut the writing short without taking the test down with it.
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=DISABLED_HijoEnlaceHojas.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        if (decimo >= 0) {
            QThread::msleep(static_cast<unsigned long>(duracion * decimo / 10));
            hijo.kill();
        }
        ASSERT_TRUE(hijo.waitForFinished(120000));
        // The measured time includes starting the child, as the later waits do, so the tenths fall
        // on comparable moments.
        if (decimo < 0) duracion = reloj.elapsed();
        // An unchanged fingerprint means that the old file survived, and the round ends there. Any
        // other content has to be a complete workbook, because a half-written one is the outcome
        // being ruled out.
        if (huella(efc) == antes) {
            ++viejas;
            continue;
        }
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(guion), efc});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // 100,000 rows plus the header. A readable workbook with fewer rows would still be a
        // partial result.
        EXPECT_EQ(p.readAllStandardOutput().trimmed(), "100001");
        ++enteras;
        // The next rounds start again from the old file.
        escribe_hoja_xlsx(efc, vieja);
        // The fingerprint is taken again because the rewritten file need not be byte for byte the
        // same as the first one.
        antes = huella(efc);
    }
    EXPECT_GE(enteras, 1) << "the run that was not killed writes the whole file";
    // A killed child has no chance to tidy up, so its temporary file may remain beside the target.
    // It is removed here.
    QFile::remove(efc + QStringLiteral(".parcial"));
    std::cout << "killed runs that left the old file: " << viejas << ", whole new files: " << enteras << "\n";
}
}  // namespace

namespace {

// One export of many clients runs off the interface under the panel, whose bar follows the rows
// written; a stop while it reads or while it writes leaves the old file as it was.
TEST_F(EnlaceHojas, OneExportRunsOffTheInterfaceAndAStopLeavesTheOldFile) {
    {
        // One transaction around the 20,000 clients keeps the preparation short. The number is
        // large enough for the bar to move several times before the export ends.
        Transaccion t(base_datos_empresa());
        for (int c = 1; c <= 20000; ++c) cliente(c, QStringLiteral("Cliente %1").arg(c));
        t.confirma();
    }
    QFile viejo(fichero(QStringLiteral("CLI.xlsx")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    // Not a workbook on purpose: the tests after a stop compare these bytes, so even a valid but
    // new file would be noticed.
    viejo.write("anterior");
    viejo.close();
    // A file that cannot be opened reads as empty, so a stop that deleted the old file fails the
    // comparison too.
    const auto contenido = [&] {
        QFile f(fichero(QStringLiteral("CLI.xlsx")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto* v = ventana<frm_Contasol>();
    v->show();
    // Returns a function that searches anew on each call, because the panel is visible just while
    // an export runs. A pointer looked up beforehand would find nothing, and null tells the caller
    // that the panel is not there yet.
    const auto panel = [](const char* nombre) {
        return [nombre]() -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmProgreso" && w->isVisible()) return w->findChild<QWidget*>(nombre);
            return nullptr;
        };
    };
    const QString detenida = "Proceso cancelado. No se ha generado el fichero CLI.xlsx.";
    // Stopped once the bar has moved: while the rows are written.
    EXPECT_GE(cancela_al_avanzar([&] { pulsa(v, "CmdGenerarCliente"); },
                                 [&] { return qobject_cast<QPushButton*>(panel("cmdCancelar")()); },
                                 [&] { return qobject_cast<QProgressBar*>(panel("pbProgreso")()); }),
              1);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{detenida});
    EXPECT_EQ(contenido(), "anterior");
    // Stopped before its reading is through.
    msg.limpia();
    {
        // The object acts while it is in scope, so the braces limit the Escape to this one export.
        // Here the stop comes during the reading, before any row is written, and the message must
        // be the same as for a stop while writing.
        EscapeEnEjecucion escape(nullptr, 1);
        pulsa(v, "CmdGenerarCliente");
    }
    EXPECT_EQ(msg.textos_mostrados(), QStringList{detenida});
    EXPECT_EQ(contenido(), "anterior");
    EXPECT_TRUE(QDir(carpeta_enlace()).entryList({QStringLiteral("*.parcial")}, QDir::Files).isEmpty());

    msg.limpia();
    const auto r = mide_respuesta([&] { pulsa(v, "CmdGenerarCliente"); });
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(interfaz_viva(r));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();
    // After two stopped runs a normal one must still work and replace the old bytes: 20,000
    // clients and the header.
    EXPECT_EQ(lee(QStringLiteral("CLI.xlsx")).filas_n(), 20001);
}

}  // namespace
