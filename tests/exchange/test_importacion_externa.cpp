// Workbooks read and imported into the masters through a column mapping.

#include "OtroPrograma.h"
#include "PruebaImportacion.h"

#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "exchange/importaciones/ImportacionExterna.h"
#include "exchange/importaciones/LibroHojas.h"
#include "exchange/importaciones/frmImportarExternos.h"
#include "core/platform/ModCmnDlg.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QPushButton>
#include <QTableView>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace tarnex;

namespace {

// Turns workbooks made by a Python script into rows of text, imports them into the company's
// tables, and checks the returned counts, the error text, the messages shown and what the database
// holds afterwards. In the usual path libro writes the file, lee_hoja reads one sheet with its
// headings as row 0, peticion pairs fields with headings, and importa_externos does the run. Some
// tests pass hand-written rows to peticion, and others drive the import window as a user would.
// The message recorder keeps the latest text in msg.ultimo(), so each check on it has to come
// before the next run.
class ImportacionExterna : public pruebas::PruebaImportacion {
protected:
    // A workbook written by tests/exchange/datos/libro.py in the program folder.
    QString libro(const QString& modo, const QString& nombre, const QStringList& mas = {}) {
        const QString destino = ruta(nombre);
        QProcess p;
        // The script gets the mode, then the output path, then whatever extra arguments the mode
        // takes. The fixed interpreter path goes first, and the PATH is searched only when that
        // file does not exist.
        p.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                QStringList{QStringLiteral(TARNEX_DATOS_EXCHANGE "/libro.py"), modo, destino} + mas);
        // These are EXPECT and not ASSERT because the method returns a value, and ASSERT works
        // only in a void function. After a failure the path is still returned, so the caller goes
        // on and may fail again on the missing workbook.
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return destino;
    }
    PeticionExterna peticion(const QString& tabla, FilasHoja filas,
                             std::vector<std::pair<QString, QString>> asignacion) {
        PeticionExterna p;
        // The rows travel in filas, so this name needs no file behind it: the bar code test
        // imports without writing any workbook.
        p.fichero = ruta("libro.xlsx");
        p.hoja = "Clientes";
        p.tabla = tabla;
        p.filas = std::move(filas);
        // Each pair is the table's field first and the sheet's heading second. The overwrite mode
        // is left at its default, under which an existing client is overwritten without a
        // question.
        p.asignacion = std::move(asignacion);
        p.titulo = "Importación de Datos Externos";
        return p;
    }
};

TEST_F(ImportacionExterna, BothWorkbookFormatsGiveTheSameRows) {
    // Every cell arrives as text in Spanish form: day/month/year dates, a comma for decimals, Si
    // and No for Booleans. The 60-character name and the postcode "abc" are there for the import
    // tests, which use them for truncation and for a refused value.
    const FilasHoja esperadas = {
        {"Codigo", "Nombre", "CP", "Alta", "Riesgo", "Activo"},
        {"12", QString(60, 'x'), "abc", "05/03/2026", "1,5", "Si"},
        {"13", "Luis", "28001", "31/12/2025", "2000", "No"},
    };
    for (const char* nombre : {"libro.xlsx", "libro.xls"}) {
        SCOPED_TRACE(nombre);
        const QString f = libro("normal", nombre);
        EXPECT_EQ(hojas_libro(f), QStringList({"Clientes", "Otra"}));
        FilasHoja filas = lee_hoja(f, "Clientes");
        // Only column 5 is translated, and only from the exact number expected in that row: "1"
        // for the first client, "0" for the second. Any other wrong text stays as read and fails
        // the comparison below.
        if (QString(nombre).endsWith(".xls")) {
            // BIFF keeps Booleans as numbers.
            filas[1][5] = filas[1][5] == "1" ? "Si" : filas[1][5];
            filas[2][5] = filas[2][5] == "0" ? "No" : filas[2][5];
        }
        EXPECT_EQ(filas, esperadas);
        // A sheet name the book does not have must throw; an empty result could be taken for an
        // empty sheet.
        EXPECT_THROW(lee_hoja(f, "Falta"), ErrorTarnex);
    }
}

// The second text has 3 digits before the comma and 12 after it, fifteen in all. Its value lies
// half-way between endings 562 and 563, so rounding half to even would give 562 and fail here. The
// empty text at the end still takes its place in the row.
TEST_F(ImportacionExterna, CellTextsOfAWrittenOutSheet) {
    // A place written twice keeps its last cell, whichever kind each is; a number half-way at
    // fifteen digits rounds up; phonetic runs and a shared string out of range give nothing.
    EXPECT_EQ(lee_hoja(libro("celdas", "celdas.xlsx"), "Clientes"),
              FilasHoja({{"7", "354,988891601563", "1e-07", "0,1", "a&b c", "uno", ""}}));
}

TEST_F(ImportacionExterna, OversizedWorkbooksAreRefused) {
    // Both files must fail with the program's own exception type, which is what callers can catch
    // and show, and not with a failed allocation or some other exception.
    for (const char* modo : {"bomba", "filas"}) {
        const QString f = libro(modo, QString(modo) + ".xlsx");
        EXPECT_THROW(lee_hoja(f, "Clientes"), ErrorTarnex) << modo;
        QFile::remove(f);
    }
    // The text begins with the two letters that open a zip file, so a look at the start alone
    // would accept it; the refusal has to come from reading the structure.
    QFile basura(ruta("roto.xlsx"));
    // Without the file on disk the throw below could be due to its absence and prove nothing about
    // its content.
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("PK no es un zip");
    basura.close();
    EXPECT_THROW(hojas_libro(ruta("roto.xlsx")), ErrorTarnex);
}

// Row 3 comes before row 5 although it is written later, and the empty row 4 leaves nothing. An
// index into the result is therefore not the sheet's row number, and since short rows are not
// padded, a column index taken from the headings can lie past a row's end.
TEST_F(ImportacionExterna, RowsKeepTheirOwnLengthAndOnlyRowsWithCells) {
    // Rows 1, 5, 3, an empty 4 and 5 again: sheet order, no gaps, a row given twice keeps both.
    EXPECT_EQ(lee_hoja(libro("dispersa", "dispersa.xlsx"), "Clientes"),
              FilasHoja({{"a", "b", "c"}, {"1"}, {"9", "2"}}));
}

// A workbook read by a child process that tells what it got and its own peak memory.
TEST_F(ImportacionExterna, HostileWorkbooksAreRefusedInLittleMemory) {
    // bytes_maximos is the largest size the file may have on disk, with 0 for no check; resultado
    // is the exact first line the child process prints.
    struct Caso {
        const char* modo;
        qint64 bytes_maximos;
        QString resultado;
    };
    const Caso casos[] = {
        {"lejanas", 2048,
         "error El libro 'lejanas.xlsx' tiene demasiadas celdas: una hoja puede tener como mucho 2500000."},
        {"vacios", 400 * 1024,
         "error El libro 'vacios.xlsx' tiene demasiados textos compartidos: puede tener como mucho 2000000."},
        // A real sheet of that size is within the caps.
        {"amplia", 0, "filas 160000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        const QString f = libro(c.modo, QString(c.modo) + ".xlsx");
        // The size check keeps the case meaningful: at most 2048 bytes must lead to the cell limit
        // and at most 409600 bytes to the shared text limit. A larger file would no longer show
        // that little input can ask for a lot of memory.
        if (c.bytes_maximos) EXPECT_LE(QFileInfo(f).size(), c.bytes_maximos);
        // Peak memory belongs to a whole process and never goes down, so each workbook is read in
        // a new one; inside the test program, earlier tests and cases would count too.
        QProcess p;
        p.start(QStringLiteral(TARNEX_LEE_LIBRO_MEDIDO), {f, "Clientes"});
        ASSERT_TRUE(p.waitForFinished(300000));
        // A refused workbook also ends with exit code 0, because the child reports the refusal as
        // text. Another code means that the reader itself broke down.
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lineas.size(), 2);
        EXPECT_EQ(lineas[0], c.resultado);
        ASSERT_TRUE(lineas[1].startsWith("memoria "));
        // "memoria " is 8 characters long, so mid(8) leaves the number. It is in KB, and the limit
        // of 200 * 1024 is 204800 KB, or 200 MB.
        EXPECT_LT(lineas[1].mid(8).toLongLong(), 200 * 1024) << "KB";
        QFile::remove(f);
    }
}

TEST_F(ImportacionExterna, ClientsFromASheetWithARefusedValue) {
    const FilasHoja filas = lee_hoja(libro("normal", "libro.xlsx"), "Clientes");
    // One column may feed several fields: Nombre goes to both Razon Social and Campo Libre 1. CP
    // is not mapped, so the text "abc" in it cannot refuse a row in this first run.
    auto p = peticion("Clientes", filas, {{"Codigo", "Codigo"}, {"Razon Social", "Nombre"}, {"Fecha Alta", "Alta"},
                                          {"Riesgo", "Riesgo"}, {"Inactivo", "Activo"}, {"Campo Libre 1", "Nombre"}});
    ResultadoExterna r = importa_externos(p);
    ASSERT_TRUE(r.hecho);
    EXPECT_EQ(msg.ultimo().texto, "Importación finalizada correctamente.\nTotal de Clientes importados: 2");
    EXPECT_EQ(r.errores, "");
    // Text(50) takes the first 50 characters, with no entry.
    EXPECT_EQ(valor("SELECT [Campo Libre 1] FROM Clientes WHERE Codigo = 12").toString(), QString(50, 'x'));
    // The same 60 characters are kept whole here, so the cut seen above depends on the field's
    // size and not on the sheet's column.
    EXPECT_EQ(valor("SELECT [Razon Social] FROM Clientes WHERE Codigo = 12").toString(), QString(60, 'x'));
    // The stored forms differ from the sheet's: "05/03/2026" becomes 2026-03-05, "1,5" becomes 1.5
    // and "Si" becomes 1.
    EXPECT_EQ(valor("SELECT [Fecha Alta] || '/' || Riesgo || '/' || Inactivo FROM Clientes WHERE Codigo = 12").toString(),
              "2026-03-05/1.5/1");
    // A finished run remembers the sheet's name in the settings.
    EXPECT_EQ(GetSetting("Opciones", "HojaImportarDatosExternos"), "Clientes");
    // The search index took the rows inside the import.
    EXPECT_EQ(valor("SELECT count(*) FROM \"Clientes.busqueda_pendientes\"").toInt(), 0);
    // The stored name is one word of sixty x's, so finding "xxx" also shows that the index matches
    // inside a word.
    EXPECT_EQ(valor("SELECT count(*) FROM \"Clientes.busqueda\" WHERE \"Razon Social\" MATCH '\"xxx\"'").toInt(), 1);

    // A postcode that is no number: its row is listed and left as it was, the other one written.
    p.asignacion = {{"Codigo", "Codigo"}, {"Razon Social", "Nombre"}, {"Codigo Postal", "CP"}};
    // Both clients get the same marker, so afterwards a row the import left alone can be told from
    // one it overwrote.
    destino->Execute("UPDATE Clientes SET [Razon Social] = 'Antes'");
    r = importa_externos(p);
    EXPECT_EQ(msg.ultimo().texto, "Importación finalizada con errores: 1 fila no se ha importado; la lista de errores "
                                  "dice por qué.\nTotal de Clientes importados: 1");
    EXPECT_EQ(msg.ultimo().icono, Icono::Exclamacion);
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(r.rechazadas, 1);
    // An entry starts with the row's code on its own line; the error follows, indented, and then
    // the field, the column and the value as the sheet had it.
    EXPECT_TRUE(r.errores.startsWith("Código 12\r\n      Error número 3421. ")) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.endsWith(
        "\r\n           En el campo 'Codigo Postal' no se pudo insertar el campo 'CP' con valor abc\r\n"))
        << r.errores.toStdString();
    EXPECT_EQ(r.errores.count("Código "), 1);
    // The name is still 'Antes' although its own value was good: one refused value holds back the
    // whole row. COALESCE is needed because joining a null postcode with || would make the whole
    // result null.
    EXPECT_EQ(valor("SELECT [Razon Social] || '/' || COALESCE([Codigo Postal], 0) FROM Clientes WHERE Codigo = 12")
                  .toString(),
              "Antes/0");
    EXPECT_EQ(valor("SELECT [Razon Social] || '/' || [Codigo Postal] FROM Clientes WHERE Codigo = 13").toString(),
              "Luis/28001");

    // "No" leaves existing codes alone and counts nothing.
    p.modo = Sobreescribir::No;
    // Both codes are in the table by now, so with this mode there is nothing left to write.
    EXPECT_EQ(importa_externos(p).importados, 0);
}

// A code that cannot be read is listed and its row is not stored: no client lands under the next
// free code, and the corrected sheet adds each client once.
TEST_F(ImportacionExterna, ARowWhoseCodeCannotBeReadIsNotStored) {
    // Each text fails in its own way: a hexadecimal form, a number beyond a double, twenty digits
    // that overflow 64 bits, digits followed by letters, and a sign alone. A lenient conversion
    // could take 12abc as 12 or the lone sign as 0.
    const QStringList malos = {"0x10", "1e999", "99999999999999999999", "12abc", "-"};
    // The code 20 goes first and is the only good one, so the expected result is one client
    // imported and five refused.
    const FilasHoja filas = lee_hoja(libro("codigos", "malos.xlsx", QStringList{"20"} + malos), "Clientes");
    auto p = peticion("Clientes", filas, {{"Codigo", "Codigo"}, {"Razon Social", "Nombre"}});
    const ResultadoExterna r = importa_externos(p);
    ASSERT_TRUE(r.hecho);
    EXPECT_EQ(msg.ultimo().texto, QStringLiteral("Importación finalizada con errores: %1 filas no se han importado; la "
                                                 "lista de errores dice por qué.\nTotal de Clientes importados: 1")
                                      .arg(malos.size()));
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(r.rechazadas, malos.size());
    for (const QString& m : malos)
        EXPECT_TRUE(r.errores.contains("En el campo 'Codigo' no se pudo insertar el campo 'Codigo' con valor " + m +
                                       "\r\n"))
            << m.toStdString() << "\n" << r.errores.toStdString();
    // If an unreadable code were replaced by the next free one, a client 21 would show up here.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT([Codigo] || ' ' || [Razon Social]) FROM Clientes").toString(), "20 Cliente 1");

    QStringList buenos{"20"};
    // Gives 21 to 25 for the five bad codes, so the corrected sheet holds six clients, 20 to 25.
    for (int i = 0; i < malos.size(); ++i) buenos << QString::number(21 + i);
    p.filas = lee_hoja(libro("codigos", "buenos.xlsx", buenos), "Clientes");
    // Client 20 is already stored and is overwritten, and an overwritten row counts as imported:
    // the total is 6, not 5.
    EXPECT_EQ(importa_externos(p).importados, buenos.size());
    EXPECT_EQ(msg.ultimo().texto, QStringLiteral("Importación finalizada correctamente.\nTotal de Clientes importados: %1")
                                      .arg(buenos.size()));
    EXPECT_EQ(cuenta("Clientes"), buenos.size());
    // Six rows with six different names: no client was stored twice under two codes.
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT [Razon Social]) FROM Clientes").toInt(), buenos.size());
}

// A cell whose formula has no value kept (a workbook written by a program that computes none)
// is no empty cell: its row is not imported, and the end says so.
TEST_F(ImportacionExterna, AFormulaWithNoValueKeptIsListedAndItsRowNotImported) {
    CeldasSinValor sin_valor;
    const FilasHoja filas = lee_hoja(libro("formulas", "formulas.xlsx"), "Clientes", &sin_valor);
    EXPECT_EQ(filas, FilasHoja({{"Codigo", "Nombre", "Descuento"}, {"31", "Uno", "5"}, {"", "Dos", "5"}, {"33", "Tres", ""}}));
    // Each pair is row and column, both from zero with the headings as row 0: {2, 0} is the code
    // of "Dos" and {3, 2} the discount of "Tres". In filas both are empty texts, so only this list
    // tells them from blank cells.
    EXPECT_EQ(sin_valor, (CeldasSinValor{{2, 0}, {3, 2}}));
    auto p = peticion("Clientes", filas, {{"Codigo", "Codigo"}, {"Razon Social", "Nombre"}, {"Descuento", "Descuento"}});
    // The list must go with the rows it was read with. Left out, the run would see just two empty
    // texts and have no reason to refuse them.
    p.sin_valor = sin_valor;
    const ResultadoExterna r = importa_externos(p);
    ASSERT_TRUE(r.hecho);
    EXPECT_EQ(msg.ultimo().texto, "Importación finalizada con errores: 2 filas no se han importado; la lista de errores "
                                  "dice por qué.\nTotal de Clientes importados: 1");
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(r.rechazadas, 2);
    EXPECT_EQ(r.errores.count("fórmula cuyo valor no está guardado"), 2) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains("En el campo 'Codigo' no se pudo insertar el campo 'Codigo'")) << r.errores.toStdString();
    // The row of "Tres" has a readable code, so its entry is headed by it, while the row of "Dos"
    // can only be told by the field that failed.
    EXPECT_TRUE(r.errores.contains("Código 33\r\n")) << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains("En el campo 'Descuento' no se pudo insertar el campo 'Descuento'"));
    EXPECT_EQ(valor("SELECT GROUP_CONCAT([Codigo] || ' ' || [Descuento]) FROM Clientes").toString(), "31 5.0");
}

// A value outside what its field holds (a single's range, a percentage's 0 to 100) is refused and
// listed like a text that is no number; a row with data and no code is told.
TEST_F(ImportacionExterna, AValueOutsideItsFieldsRangeIsRefusedAndListed) {
    const FilasHoja filas = lee_hoja(libro("rangos", "rangos.xlsx"), "Clientes");
    auto p = peticion("Clientes", filas, {{"Codigo", "Codigo"}, {"Razon Social", "Nombre"}, {"Descuento", "Descuento"},
                                          {"Riesgo", "Riesgo"}});
    const ResultadoExterna r = importa_externos(p);
    ASSERT_TRUE(r.hecho);
    // The six refused rows are codes 41 to 45, checked one by one below, plus one row that has
    // data but no code.
    EXPECT_EQ(msg.ultimo().texto, "Importación finalizada con errores: 6 filas no se han importado; la lista de errores "
                                  "dice por qué.\nTotal de Clientes importados: 2");
    EXPECT_EQ(r.rechazadas, 6);
    struct Caso {
        const char* codigo;
        const char* error;
    } casos[] = {{"41", "Error número 3349. "}, {"42", "Error número 3349. "}, {"43", "Error número 3349. "},
                 {"44", "Error número 3421. "}, {"45", "Error número 3421. "}};
    // The code and the error number are looked for as one text, so an error listed under another
    // row's code does not pass.
    for (const Caso& c : casos)
        EXPECT_TRUE(r.errores.contains(QStringLiteral("Código %1\r\n      %2").arg(c.codigo, c.error)))
            << c.codigo << "\n" << r.errores.toStdString();
    EXPECT_TRUE(r.errores.contains("La fila no tiene código")) << r.errores.toStdString();
    // A double holds 1e308; 100 % is a percentage.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT([Codigo] || ' ' || [Descuento] || ' ' || ([Riesgo] > 1e307)) FROM "
                    "(SELECT * FROM Clientes ORDER BY Codigo)").toString(),
              "46 12.5 1,47 100.0 0");
}

TEST_F(ImportacionExterna, BarCodesTakeTheArticlesNextLineAndDuplicatesAreListed) {
    en_destino("Articulos por Codigos de Barras", {{"Articulo", "A"}, {"Linea", 1}, {"Codigo Barras", "100"}});
    auto p = peticion("Articulos por Codigos de Barras", {{"Art", "Barras"}, {"A", "111"}, {"A", "222"}, {"B", "333"}},
                      {{"Articulo", "Art"}, {"Codigo Barras", "Barras"}});
    EXPECT_EQ(importa_externos(p).importados, 3);
    // The inner SELECT does the ordering so that the joined text comes out by article and line.
    EXPECT_EQ(valor("SELECT group_concat(Articulo || Linea || '=' || [Codigo Barras]) FROM "
                    "(SELECT * FROM [Articulos por Codigos de Barras] ORDER BY Articulo, Linea)").toString(),
              "A1=100,A2=111,A3=222,B1=333");

    // With the line mapped, a line the article has already is refused and not counted.
    auto q = peticion("Articulos por Codigos de Barras", {{"Art", "L", "Barras"}, {"B", "1", "999"}, {"C", "1", "5"}},
                      {{"Articulo", "Art"}, {"Linea", "L"}, {"Codigo Barras", "Barras"}});
    const ResultadoExterna r = importa_externos(q);
    EXPECT_EQ(r.importados, 1);
    EXPECT_TRUE(r.errores.startsWith("Código B\r\n      Error número 3022. ")) << r.errores.toStdString();
    // The refused row asked for 999; the stored bar code is unchanged.
    EXPECT_EQ(valor("SELECT [Codigo Barras] FROM [Articulos por Codigos de Barras] WHERE Articulo = 'B'").toString(), "333");
}

TEST_F(ImportacionExterna, PriceOnlyRunListsArticlesTheCompanyLacks) {
    en_destino("Articulos", {{"Referencia", "A"}, {"Descripcion", "viejo"}, {"PVP 1", 1}});
    auto p = peticion("Articulos", {{"Ref", "Desc", "Precio"}, {"A", "nuevo", "2,5"}, {"Z", "otro", "3"}},
                      {{"Referencia", "Ref"}, {"Descripcion", "Desc"}, {"PVP 1", "Precio"}});
    // With this flag the price is written and the description is not, although both are mapped:
    // the article ends as viejo with 2.5.
    p.solo_precios = true;
    const ResultadoExterna r = importa_externos(p);
    EXPECT_EQ(r.importados, 1);
    EXPECT_TRUE(r.errores.startsWith("Código Z\r\n")) << r.errores.toStdString();
    EXPECT_EQ(valor("SELECT Descripcion || '/' || [PVP 1] FROM Articulos").toString(), "viejo/2.5");
    // Article Z is listed as an error and not created, so the table still has one row.
    EXPECT_EQ(cuenta("Articulos"), 1);
}

TEST_F(ImportacionExterna, ChecksBeforeTheRun) {
    // An empty heading means that no column has been chosen for the field. The tests of this block
    // put right one thing at a time, so each run gets as far as the next check.
    auto p = peticion("Clientes", {{"Codigo", "Nombre"}, {"1", "Uno"}}, {{"Codigo", ""}, {"Razon Social", "Nombre"}});
    EXPECT_FALSE(importa_externos(p).hecho);
    EXPECT_EQ(msg.ultimo().texto, "Debe de elegir alguna columna del fichero de origen como campo Codigo");
    p.asignacion[0].second = "Codigo";
    p.fichero.clear();
    EXPECT_FALSE(importa_externos(p).hecho);
    EXPECT_EQ(msg.ultimo().texto, "Debe elegir alguna fichero externo de origen para importar.");
    // No file of this name is written, and the run still reaches its confirmation question.
    // Answering No ends it with hecho false and nothing stored.
    p.fichero = "x.xlsx";
    msg.responde(Respuesta::No);
    EXPECT_FALSE(importa_externos(p).hecho);
    EXPECT_EQ(cuenta("Clientes"), 0);
    // The sheet's name is remembered only by a run that goes ahead; none of the three stopped runs
    // may leave it in the settings.
    EXPECT_TRUE(GetSetting("Opciones", "HojaImportarDatosExternos").isEmpty());
}

TEST_F(ImportacionExterna, WindowLoadsTheSheetMapsAndShowsTheErrors) {
    const QString f = libro("normal", "libro.xlsx");
    QString filtro;
    // The lambda answers in place of the open-file dialog: it notes the filters offered and
    // returns the workbook just written. It captures f and filtro by reference, so both are
    // declared before it.
    auto dialogo = pruebas::dialogo_abrir_fichero([&](const PeticionAbrirFichero& p) {
        filtro = p.filtros.join('|');
        return std::optional<EleccionFichero>(EleccionFichero{f, 0});
    });
    frmImportarExternos w;
    w.show();
    w.findChild<QComboBox*>("comFichero")->setCurrentText("Clientes");
    w.btnExaminar_Click();
    EXPECT_TRUE(filtro.contains("*.xlsx")) << filtro.toStdString();
    EXPECT_EQ(w.findChild<QComboBox*>("cmdHojas")->currentText(), "Clientes");
    EXPECT_EQ(w.columnas(), QStringList({"Codigo", "Nombre", "CP", "Alta", "Riesgo", "Activo"}));
    // Three rows because the grid shows the headings as a row too, followed by the two clients.
    EXPECT_EQ(w.findChild<QTableView*>("gridListados")->model()->rowCount(), 3);
    w.asigna("Codigo", "Codigo");
    // Mapping the postcode brings in the value "abc", which refuses client 12 and gives the window
    // an error to show.
    w.asigna("Codigo Postal", "CP");
    w.findChild<QPushButton*>("btnProcesar")->click();
    EXPECT_EQ(msg.ultimo().texto, "Importación finalizada con errores: 1 fila no se ha importado; la lista de errores "
                                  "dice por qué.\nTotal de Clientes importados: 1");
    auto* t = w.findChild<QPlainTextEdit*>("t");
    EXPECT_TRUE(t->isVisible());
    EXPECT_TRUE(t->toPlainText().contains("con valor abc"));
    // With the error list on screen, closing hides the list first and leaves the window open.
    w.btnCerrar_Click();
    EXPECT_FALSE(t->isVisible());
    EXPECT_TRUE(w.isVisible());
}

// The question about an existing code comes before the company is held for writing: while the
// user reads it another workstation saves at once; the answers are kept as given.
TEST_F(ImportacionExterna, TheOverwriteQuestionLeavesTheFileFreeForTheOthers) {
    // Codes 12 and 13 exist and 14 does not, so the run must ask exactly twice.
    destino->Execute("INSERT INTO Clientes ([Codigo], [Razon Social]) VALUES (12, 'Antes'), (13, 'Antes')");
    struct Pregunta : pruebas::MensajesGuionizados {
        QString fichero;
        QStringList otro;
        Respuesta mensaje(const QString& texto, Botones b, Icono i, const QString& titulo) override {
            // The base class is called first so that the text is recorded and the scripted answer
            // used; that answer stands for every question not about an existing code.
            const Respuesta r = MensajesGuionizados::mensaje(texto, b, i, titulo);
            if (!texto.contains("ya existe")) return r;
            // The other program writes while the question is still unanswered, which is the moment
            // when a write lock held by the import would make it wait.
            otro << QString::fromLatin1(pruebas::otro_programa_escribe(fichero));
            return texto.contains("12") ? Respuesta::Si : Respuesta::No;
        }
    } mensajes;
    mensajes.fichero = ruta("01.MDB");
    mensajes.responde(Respuesta::Si);  // «¿Confirma el inicio del proceso?»
    // The replacement is a local object, so msg has to be put back before the test ends; otherwise
    // later messages would go to an object that no longer exists.
    fija_interfaz_mensajes(&mensajes);
    auto p = peticion("Clientes", {{"Codigo", "Nombre"}, {"12", "Nuevo"}, {"13", "Nuevo"}, {"14", "Nuevo"}},
                      {{"Codigo", "Codigo"}, {"Razon Social", "Nombre"}});
    p.modo = Sobreescribir::Preguntar;
    const ResultadoExterna r = importa_externos(p);
    fija_interfaz_mensajes(&msg);
    EXPECT_TRUE(r.hecho);
    // Two writes mean that both questions were asked. The loop below would pass on an empty list,
    // so this has to hold first.
    ASSERT_EQ(mensajes.otro.size(), 2);
    for (const QString& o : mensajes.otro) EXPECT_TRUE(o.contains("escribe") && !o.contains("espera")) << o.toStdString();
    // Each code shows one outcome: 12 was answered Si and is overwritten, 13 was answered No and
    // is kept, 14 is new and is added without a question.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT([Codigo] || ' ' || [Razon Social], ', ') FROM "
                    "(SELECT * FROM Clientes WHERE [Codigo] BETWEEN 12 AND 14 ORDER BY [Codigo])")
                  .toString(),
              "12 Nuevo, 13 Antes, 14 Nuevo");
}

// The window hands the run the cells whose formula has no value kept, as it read them.
TEST_F(ImportacionExterna, TheWindowTellsTheRowsOfFormulasWithNoValue) {
    const QString f = libro("formulas", "formulas.xlsx");
    auto dialogo = pruebas::dialogo_abrir_fichero(
        [&](const PeticionAbrirFichero&) { return std::optional<EleccionFichero>(EleccionFichero{f, 0}); });
    frmImportarExternos w;
    w.show();
    w.findChild<QComboBox*>("comFichero")->setCurrentText("Clientes");
    w.btnExaminar_Click();
    w.asigna("Codigo", "Codigo");
    w.asigna("Razon Social", "Nombre");
    w.asigna("Descuento", "Descuento");
    w.findChild<QPushButton*>("btnProcesar")->click();
    // The counts equal those of the direct import of this workbook. If the window dropped the list
    // of cells without a value, the two rows could not be told from rows with blank cells.
    EXPECT_EQ(msg.ultimo().texto, "Importación finalizada con errores: 2 filas no se han importado; la lista de errores "
                                  "dice por qué.\nTotal de Clientes importados: 1");
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("t")->toPlainText().count("fórmula cuyo valor no está guardado"), 2);
    EXPECT_EQ(cuenta("Clientes"), 1);
}

// Escape while the run asks about an existing code: the import stops at the next row, nothing
// of it stays, and the pointer is the normal one again.
TEST_F(ImportacionExterna, AStoppedImportFromTheWindowGivesBackTheNormalPointer) {
    const QString f = libro("normal", "libro.xlsx");
    auto dialogo = pruebas::dialogo_abrir_fichero(
        [&](const PeticionAbrirFichero&) { return std::optional<EleccionFichero>(EleccionFichero{f, 0}); });
    // Client 12 is the first row of the sheet, so the question, and with it the Escape, comes
    // before anything else is handled.
    destino->Execute("INSERT INTO Clientes ([Codigo], [Razon Social]) VALUES (12, 'Antes')");
    frmImportarExternos w;
    // The question comes from the run; while it is on screen the user presses Escape.
    struct EscapeEnLaPregunta : pruebas::MensajesGuionizados {
        QWidget* ventana = nullptr;
        Respuesta mensaje(const QString& texto, Botones b, Icono i, const QString& titulo) override {
            // The key goes to the window before the answer is returned, so it arrives while the
            // run is still waiting inside this call.
            if (texto.contains("ya existe")) QTest::keyClick(ventana, Qt::Key_Escape);
            return MensajesGuionizados::mensaje(texto, b, i, titulo);
        }
    } mensajes_ventana;
    mensajes_ventana.ventana = &w;
    w.show();
    w.findChild<QComboBox*>("comFichero")->setCurrentText("Clientes");
    w.btnExaminar_Click();
    w.asigna("Codigo", "Codigo");
    w.asigna("Razon Social", "Nombre");
    w.findChild<QComboBox*>("comSobreescribir")->setCurrentText("Preguntar");
    // Set only after the file has been loaded, so the texts compared below are those of the run
    // alone.
    fija_interfaz_mensajes(&mensajes_ventana);
    w.findChild<QPushButton*>("btnProcesar")->click();
    fija_interfaz_mensajes(&msg);
    // The whole list is compared: after the cancelled question there is only the final notice,
    // with no total of imported clients.
    EXPECT_EQ(mensajes_ventana.textos_mostrados(),
              QStringList({"¿Confirma el inicio del proceso?",
                           "El registro con código 12 ya existe.\n¿Lo desea sobreescribir?",
                           "Proceso cancelado. No se ha importado ningún registro."}));
    EXPECT_EQ(mensajes_ventana.puntero_actual(), Puntero::Normal);
    // Client 12 keeps its old name and client 13, which the sheet would have added, is absent.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT([Codigo] || ' ' || [Razon Social]) FROM Clientes").toString(), "12 Antes");
}

}  // namespace
