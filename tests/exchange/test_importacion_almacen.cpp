/*
 * Checks two imports, the warehouse file and the card readings, first as plain functions over a
 * database and then through their windows. Tests feed bytes to importa_almacen or importa_agua and
 * read the headers, lines and stock back with SQL. The fixture fixes the clock and starts from a
 * template company, which is why document numbers and dates can be written out in full. A file
 * goes in whole or not at all, so the failing and cancelled runs look for an unchanged database as
 * well as for the message. The last tests use files big enough to be watched and stopped while
 * they run.
 */
#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/config/Configuracion.h"
#include "core/platform/ModCmnDlg.h"
#include "exchange/almacen/FrmImportarAlmacen.h"
#include "exchange/almacen/ImportacionAlmacen.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace tarnex;

namespace {

// `bd` plays the open company. Tests that need a second one open it themselves and use `valor` and
// `stock` to show that this one did not change.
class ImportacionAlmacen : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        // The clock dates the purchase documents and picks their series: in 2024 the first number
        // is 2400001.
        reloj(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        bd = pruebas::empresa_de_plantilla();
        // Stock starts at 0, so the figure read after an import is the sum of that file's
        // movements.
        for (const char* a : {"ART001", "ART002", "ART003"})
            pruebas::inserta(*bd, "Articulos", {{"Referencia", a}, {"Descripcion", QString("Desc ") + a}, {"Stock", 0}});
        // Gives ART002 a second way to be named, which the shared file below uses in place of its
        // reference.
        pruebas::inserta(*bd, "Articulos por Codigos de Barras", {{"Articulo", "ART002"}, {"Codigo Barras", "8412345678901"}});
    }
    QVariant valor(const QString& sql) { return bd->valor_consulta(sql); }
    double stock(const QString& ref) {
        return bd->valor_consulta("SELECT Stock FROM Articulos WHERE Referencia = ?", {ref}).toDouble();
    }
    std::shared_ptr<BaseDatos> bd;
};

// The line ends are mixed on purpose: CRLF, a lone LF and a lone CR each end a line. Lines with 13
// open a document, 23 adds a row to it, and 21 and 22 move stock alone. "1.000" is read as a
// thousand, while "12.50" and "3,40" are decimals. The lower-case "fac" opens no document, and the
// row after it must not fall into the earlier invoice.
const QByteArray fichero =
    "13;Fac;27;A-17\r\n23ART001;5;12.50\r\n23 8412345678901 ;2;3,40\n21ART001;1.000\r22ART003;-2\r\n"
    "13;fac;28;X\r\n23ART001;1;1\r\n13;Alb;27;B-9\r\n23ZZZ;1;1\r\n";

TEST_F(ImportacionAlmacen, HeadersMakeDocumentsRowsMakeLinesAndStock) {
    importa_almacen(*bd, fichero, {});
    // One invoice and not two, since "fac" does not match the mark "Fac".
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]").toInt(), 1);
    EXPECT_EQ(valor("SELECT Numero || '|' || Proveedor || '|' || [Su Factura] || '|' || [Tipo Portes] || '|' || Fecha "
                    "FROM [Cabecera Facturas de Compra]").toString(),
              "2400001|27|A-17|D|2024-06-01");
    // The second line shows the barcode, written with spaces around it, stored as the reference
    // ART002. Lines are numbered in the order of the file.
    EXPECT_EQ(valor("SELECT group_concat(Linea || ':' || Articulo || ':' || printf('%g', Cantidad) || ':' || printf('%g', Precio) || ':' || Descripcion, ' ') "
                    "FROM (SELECT * FROM [Lineas Facturas de Compra] ORDER BY Linea)").toString(),
              "1:ART001:5:12.5:Desc ART001 2:ART002:2:3.4:Desc ART002");
    EXPECT_EQ(valor("SELECT Numero || '|' || [Su Albaran] FROM [Cabecera Albaranes de Compra]").toString(), "2400001|B-9");
    // An article that does not exist still makes a line, with its code as typed and no
    // description.
    EXPECT_EQ(valor("SELECT Articulo || '|' || COALESCE(Descripcion, '') FROM [Lineas Albaranes de Compra]").toString(), "ZZZ|");
    // 5 from the invoice row plus 1000 from the stock line. The row after the refused header would
    // have made it 1006.
    EXPECT_DOUBLE_EQ(stock("ART001"), 1005);
    EXPECT_DOUBLE_EQ(stock("ART002"), 2);
    EXPECT_DOUBLE_EQ(stock("ART003"), -2);

    // A second run that starts with a row line adds nothing to the earlier document.
    importa_almacen(*bd, "23ART001;1;1\r\n13;Fac;27;A-18\r\n", {});
    // The current document is not carried from one run to the next, so the leading row had nowhere
    // to go and the count stays at 2.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Lineas Facturas de Compra]").toInt(), 2);
    EXPECT_EQ(valor("SELECT MAX(Numero) FROM [Cabecera Facturas de Compra]").toInt(), 2400002);
}

TEST_F(ImportacionAlmacen, AnUnreadableLineWritesNothingAndIsNamed) {
    for (const QByteArray& malo : {QByteArray("13;Fac;27;A-17\r\n23ART001;x;1\r\n"), QByteArray("13;Fac;27;A-17\r\n23ART001;1\r\n")}) {
        try {
            importa_almacen(*bd, malo, {});
            // Reached only when the import did not throw; without it, a file wrongly accepted
            // would skip the check of the line number.
            ADD_FAILURE() << "no error";
        } catch (const ErrorTarnex& e) {
            EXPECT_TRUE(e.descripcion().contains("Línea 2")) << e.descripcion().toStdString();
        }
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]").toInt(), 0);
    }
}

// The error of a run that must fail, with nothing of the file stored.
ErrorTarnex fallo_de(const std::function<void()>& ejecuta) {
    // Only ErrorTarnex is caught, so another exception still reaches the test framework. The error
    // is returned by value because it must outlive the handler.
    try {
        ejecuta();
    } catch (const ErrorTarnex& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    // The function must return something. The failure is already recorded, and the empty text
    // fails the caller's comparisons too.
    return ErrorTarnex(0, {});
}

TEST_F(ImportacionAlmacen, NumbersTheFieldCannotHoldAreRefusedWithTheirLine) {
    // 400 digits are beyond the largest double, about 1.8e308, so the number cannot even be read.
    // The messages quote its first 40 characters and an ellipsis.
    const QByteArray enorme(400, '9');
    struct Caso {
        QByteArray fichero;
        QString mensaje;
    };
    // Two kinds of refusal: a number too big to read, and a number that is read but does not fit
    // its field. Thirty-nine nines are nearly 1e39, within a double but above the single-precision
    // limit of about 3.4e38. The supplier is a 32-bit whole number, so -2147483649 misses by one
    // and "12,5" fails for its fraction. In the last case a good stock line comes first and must
    // be undone.
    const Caso casos[] = {
        {"13;Fac;27;A\r\n23ART001;" + enorme + ";1\r\n",
         "Línea 2 del fichero: el número \"" + QString(40, '9') + "…\" es demasiado grande"},
        {"13;Fac;27;A\r\n23ART001;1;" + enorme + "\r\n",
         "Línea 2 del fichero: el número \"" + QString(40, '9') + "…\" es demasiado grande"},
        {"21ART001;" + enorme + "\r\n", "Línea 1 del fichero: el número \"" + QString(40, '9') + "…\" es demasiado grande"},
        // A double holds it; the single-precision quantity does not.
        {"13;Fac;27;A\r\n23ART001;" + QByteArray(39, '9') + ";1\r\n",
         "Línea 2 del fichero: el valor \"" + QString(39, '9') + "\" no cabe en el campo 'Cantidad'"},
        {"13;Fac;99999999999999;A\r\n23ART001;1;1\r\n",
         "Línea 1 del fichero: el valor \"99999999999999\" no cabe en el campo 'Proveedor'"},
        {"13;Alb;-2147483649;A\r\n", "Línea 1 del fichero: el valor \"-2147483649\" no cabe en el campo 'Proveedor'"},
        {"22ART001;1\r\n13;Fac;12,5;A\r\n", "Línea 2 del fichero: el valor \"12,5\" no cabe en el campo 'Proveedor'"},
    };
    for (const Caso& c : casos) {
        // The trace is cut to 60 bytes so that a 400-digit case does not flood the report.
        SCOPED_TRACE(c.fichero.left(60).toStdString());
        const ErrorTarnex e = fallo_de([&] { importa_almacen(*bd, c.fichero, {}); });
        EXPECT_EQ(e.descripcion(), c.mensaje);
        // The three counts are added up so that one zero answers for invoices, delivery notes and
        // invoice lines together.
        EXPECT_EQ(valor("SELECT (SELECT COUNT(*) FROM [Cabecera Facturas de Compra]) + "
                        "(SELECT COUNT(*) FROM [Cabecera Albaranes de Compra]) + "
                        "(SELECT COUNT(*) FROM [Lineas Facturas de Compra])").toInt(), 0);
        EXPECT_DOUBLE_EQ(stock("ART001"), 0);
    }
    // The largest supplier a 32-bit code holds goes in as it is.
    EXPECT_EQ(importa_almacen(*bd, "13;Fac;2.147.483.647;A\r\n", {}), 1);
    // The dots are thousands marks, so the value stored is 2147483647. It is read as a 64-bit
    // number, which would show a wider value instead of cutting it.
    EXPECT_EQ(valor("SELECT Proveedor FROM [Cabecera Facturas de Compra]").toLongLong(), 2147483647);
}

// A code with a NUL or another control character is refused with its line, whatever kind of row
// carries it, and the good lines before it go with it.
TEST_F(ImportacionAlmacen, ControlCharactersInACodeRefuseTheFileNamingTheLine) {
    struct Caso {
        QByteArray fichero;
        QString mensaje;
    };
    // The first file gives its length, 12 + 9 = 21 bytes, because a plain literal would end at the
    // NUL. The others are split after the escape, since in "\x01002" the digits would be taken as
    // part of the hexadecimal number. The four cases put the bad character in a stock line,
    // another kind of stock line, a document row and the header's own reference.
    const Caso casos[] = {
        {QByteArray("21ART001;1\r\n21A1\0;1\r\n", 21), "Línea 2 del fichero: el código \"A1\\x00\" contiene caracteres de control"},
        {"22ART001;1\r\n22ART\x01" "002;1\r\n", "Línea 2 del fichero: el código \"ART\\x01" "002\" contiene caracteres de control"},
        {"13;Fac;27;A\r\n23ART001;1;1\r\n23ART\t001;1;1\r\n",
         "Línea 3 del fichero: el código \"ART\\x09" "001\" contiene caracteres de control"},
        {"21ART001;1\r\n13;Fac;27;A\x1b" "7\r\n", "Línea 2 del fichero: el código \"A\\x1b" "7\" contiene caracteres de control"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        const ErrorTarnex e = fallo_de([&] { importa_almacen(*bd, c.fichero, {}); });
        EXPECT_EQ(e.descripcion(), c.mensaje);
        // The last count looks for articles besides the three of the fixture: `_` stands for
        // exactly one character, so ART001 to ART003 do not count.
        EXPECT_EQ(valor("SELECT (SELECT COUNT(*) FROM [Cabecera Facturas de Compra]) + "
                        "(SELECT COUNT(*) FROM [Lineas Facturas de Compra]) + "
                        "(SELECT COUNT(*) FROM Articulos WHERE Referencia NOT LIKE 'ART00_')").toInt(), 0);
        EXPECT_DOUBLE_EQ(stock("ART001"), 0);
    }
    // A thousand lines of one such code store nothing.
    QByteArray mil = "13;Fac;27;A\r\n";
    // 11 is the length of the row with its NUL and its CRLF; without it the literal would stop
    // after "23A1".
    for (int i = 0; i < 1000; ++i) mil += QByteArray("23A1\0;1;1\r\n", 11);
    EXPECT_TRUE(fallo_de([&] { importa_almacen(*bd, mil, {}); }).descripcion().startsWith("Línea 2 del fichero: "));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Lineas Facturas de Compra]").toInt(), 0);
}

TEST_F(ImportacionAlmacen, AFailingWriteNamesItsLine) {
    // A reference far wider than the field, on line 3.
    const QByteArray fichero = "13;Fac;27;A\r\n23ART001;1;1\r\n23" + QByteArray(10000, 'R') + ";1;1\r\n";
    // The local `fichero` hides the shared one. Its header and first row are good, so the failure
    // comes when part of the file has already been written.
    const ErrorTarnex e = fallo_de([&] { importa_almacen(*bd, fichero, {}); });
    // The error keeps a number besides its text, and the line is put in front of the description.
    EXPECT_EQ(e.numero(), 3163);
    EXPECT_TRUE(e.descripcion().startsWith("Línea 3 del fichero: ")) << e.descripcion().toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]").toInt(), 0);
    EXPECT_DOUBLE_EQ(stock("ART001"), 0);

    // A delivery note of a reading finds its series full.
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 5}, {"Campo Libre 1", "123"}});
    // 2499999 is the last number that still begins with 24 and has five digits after it, so the
    // next note of 2024 has no number to take.
    pruebas::inserta(*bd, "Cabecera Albaranes de Venta", {{"Numero", 2499999}, {"Cliente", 5}});
    const ErrorTarnex agua = fallo_de([&] {
        importa_agua(*bd, "\r\n" + QByteArray("20240305") + "12:30:00" + "01" + QByteArray("1").rightJustified(9, ' ') +
                              QByteArray("1").rightJustified(9, ' ') + "00000001" + QByteArray("123").rightJustified(20, '0'));
    });
    EXPECT_TRUE(agua.descripcion().startsWith("Línea 2 del fichero: ")) << agua.descripcion().toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta]").toInt(), 1);
}

TEST_F(ImportacionAlmacen, AFileWithoutAValidLineSaysSo) {
    QByteArray ruido;
    // Noise that is the same on every run. The multiplier is odd, so each block of 256 steps
    // passes through all the byte values once, line ends and NUL included.
    for (int i = 0; i < 4096; ++i) ruido.append(char((i * 7919 + 13) % 256));
    // Headers alone, or entry rows before any document, store nothing either.
    for (const QByteArray& c : {QByteArray(), QByteArray("\r\n\r\n"), ruido, QByteArray("hola\r\n"),
                                QByteArray("11\r\n12\r\n13;Xyz;27;A-18\r\n"), QByteArray("23ART001;1;1\r\n23ART002;2;1\r\n")})
        EXPECT_EQ(importa_almacen(*bd, c, {}), 0) << c.toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]").toInt(), 0);
    EXPECT_DOUBLE_EQ(stock("ART001"), 0);
    // For the readings an empty file or blank lines are also a count of 0 and not an error.
    EXPECT_EQ(importa_agua(*bd, {}), 0);
    EXPECT_EQ(importa_agua(*bd, "\r\n  \r\n"), 0);
    // Noise is a reading that cannot be read, told with its line.
    EXPECT_TRUE(fallo_de([&] { importa_agua(*bd, ruido); }).descripcion().startsWith("Línea "));

    FrmImportarAlmacen w;
    QFile f(ruta("RUIDO.DAT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ruido);
    // Closed before the window reads it, so the whole content is on disk.
    f.close();
    fija_dialogo_abrir_fichero([&](const PeticionAbrirFichero&) -> std::optional<EleccionFichero> {
        return EleccionFichero{ruta("RUIDO.DAT"), 0};
    });
    // The dialog's answer is in place before the click and removed right after it, so the lambda
    // is not left behind for later tests.
    w.CmdAbrirFichero_Click();
    fija_dialogo_abrir_fichero({});
    w.CmdProceso_Click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El fichero no tiene ninguna línea válida: no se ha importado nada."});
}

TEST_F(ImportacionAlmacen, OtherMarksAndSeparatorFromTheSettings) {
    // Starts from the defaults and changes the marks, the separator and the name for a delivery
    // note. `entradas` is set inside the lambda at the call, which passes on a copy.
    OpcionesAlmacen o;
    o.cabecera = "H";
    o.fila = "R";
    o.corte = "|";
    o.id_albaran = "ALB";
    importa_almacen(*bd, "HE|ALB|5|Z1\nRE ART003|2|1,5\n23ART001;5;1\n", [&] {
        o.entradas = "E";
        return o;
    }());
    // A line's mark is the kind followed by the movement: H and E make "HE" for a header, R and E
    // make "RE" for a row. So the note gets ART003 with 2 units.
    EXPECT_EQ(valor("SELECT Articulo || '|' || printf('%g', Cantidad) FROM [Lineas Albaranes de Compra]").toString(), "ART003|2");
    EXPECT_DOUBLE_EQ(stock("ART003"), 2);
    // "23" is no longer a mark once the options change, so the last line of the file moves
    // nothing.
    EXPECT_DOUBLE_EQ(stock("ART001"), 0);
}

TEST_F(ImportacionAlmacen, TheWindowRunsTheChosenFileAndKeepsItsSettings) {
    // The settings are written before the window is built, as it takes its fields from them. An
    // empty value counts as none and gives "Fac"; "#" is kept as written.
    SaveSetting("Opciones", "IdFactura", "");
    SaveSetting("Opciones", "AlmacenCorte", "#");
    {
        FrmImportarAlmacen w;
        EXPECT_EQ(w.windowTitle(), "Importar Almacen");
        EXPECT_EQ(w.findChild<QLineEdit*>("txtIdFactura")->text(), "Fac");   // an empty setting: the default
        EXPECT_EQ(w.opciones().corte, "#");
        auto* proceso = w.findChild<QPushButton*>("CmdProceso");
        // Without a file there is nothing to run; the button opens after the first choice.
        EXPECT_FALSE(proceso->isEnabled());

        QFile f(ruta("ENTRADA.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("13#Fac#27#A-17\r\n23ART001#5#12.50\r\n");
        f.close();
        // The title is checked inside the answer, the one place where the request can be seen.
        fija_dialogo_abrir_fichero([&](const PeticionAbrirFichero& p) -> std::optional<EleccionFichero> {
            EXPECT_EQ(p.titulo, "Abrir Archivo Almacen");
            return EleccionFichero{ruta("ENTRADA.TXT"), 0};
        });
        w.CmdAbrirFichero_Click();
        // Cancelling later keeps the file chosen.
        fija_dialogo_abrir_fichero([](const PeticionAbrirFichero&) { return std::optional<EleccionFichero>{}; });
        w.CmdAbrirFichero_Click();
        fija_dialogo_abrir_fichero({});
        // The second click answered with no choice, and the first file must still stand.
        EXPECT_TRUE(proceso->isEnabled());
        w.CmdProceso_Click();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso Completado"});
        EXPECT_DOUBLE_EQ(stock("ART001"), 5);

        // A failing run tells the line and writes nothing.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The same path is written again and not chosen again, so this run passes only if the
        // window reads the file when it runs and not when it is picked.
        f.write("13#Fac#27#A-18\r\n23ART001#x#1\r\n");
        f.close();
        msg.limpia();
        w.CmdProceso_Click();
        ASSERT_EQ(msg.textos_mostrados().size(), 1);
        EXPECT_TRUE(msg.textos_mostrados().first().startsWith("Se ha producido el error"));
        EXPECT_TRUE(msg.textos_mostrados().first().contains("Línea 2"));
        // The one invoice is that of the good run; the header A-18 must not have stayed.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]").toInt(), 1);

        // The separator is emptied and the window closed, so the checks below see what closing
        // keeps. The next window reads ";" because an empty separator gives way to the default.
        w.findChild<QLineEdit*>("txtCorte")->clear();
        w.close();
    }
    EXPECT_EQ(GetSetting("Opciones", "IdFactura"), "Fac");
    FrmImportarAlmacen otra;
    EXPECT_EQ(otra.opciones().corte, ";");
}

// Columns: date, time, code, quantity (9), price with tax (9), a number (8), card (20).
QByteArray lectura(const char* fecha, const char* cantidad, const char* precio, const char* tarjeta) {
    // The widths add up to 64 bytes: 8 + 8 + 2 + 9 + 9 + 8 + 20. Amounts are padded with spaces on
    // the left and the card with zeros, so "123" becomes 17 zeros and 123. A longer text is not
    // cut, and would push the later columns along.
    return QByteArray(fecha) + "12:30:00" + "01" + QByteArray(cantidad).rightJustified(9, ' ') +
           QByteArray(precio).rightJustified(9, ' ') + "00000001" + QByteArray(tarjeta).rightJustified(20, '0') + "\r\n";
}

TEST_F(ImportacionAlmacen, EachReadingIsADeliveryNoteForTheCardsClient) {
    // One client carries the card in Campo Libre 2 and the other in Campo Libre 1, so both fields
    // have to be searched.
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 5}, {"Razon Social", "Cinco SL"}, {"Telefono 1", "600"}, {"Campo Libre 2", "123"}});
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 6}, {"Razon Social", "Seis SL"}, {"Campo Libre 1", "123456789012"}});

    // No article "agua": rate 10 and the fixed description.
    importa_agua(*bd, lectura("20240305", "12.50", "1.10", "123") + lectura("20240306", "1", "2,20", "123456789012") +
                          lectura("20240307", "2", "1,1", "999") + "\r\n");
    // A card without a client does not fail the file: its reading is told and left out, and the
    // other two are stored.
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"No hay Clientes con la tarjeta: 999"});
    EXPECT_EQ(msg.ultimo().titulo, "Listados");
    // The date is that of the reading and not of the clock. Client 6 has no telephone, and neither
    // has a postal code, which comes out as 0.
    EXPECT_EQ(valor("SELECT group_concat(Numero || '|' || Fecha || '|' || Cliente || '|' || [Razon Social] || '|' || COALESCE(Telefono, '') || '|' || "
                    "[Codigo Postal] || '|' || COALESCE([Fecha Caducidad], 'nulo'), ' ') "
                    "FROM (SELECT * FROM [Cabecera Albaranes de Venta] ORDER BY Numero)").toString(),
              "2400001|2024-03-05|5|Cinco SL|600|0|nulo 2400002|2024-03-06|6|Seis SL||0|nulo");
    // The price in the file includes the tax and the one stored does not: 1.10 / 1.10 gives 1, and
    // 2.20 / 1.10 gives 2.
    EXPECT_EQ(valor("SELECT group_concat(Linea || '|' || Articulo || '|' || Descripcion || '|' || printf('%g', Cantidad) || '|' || "
                    "printf('%g', Precio) || '|' || printf('%g', Iva), ' ') FROM (SELECT * FROM [Lineas Albaranes de Venta] ORDER BY Numero)").toString(),
              "1|Agua|Prestacion de Servicios por Agua|12.5|1|10 1|Agua|Prestacion de Servicios por Agua|1|2|10");

    // The article "agua" gives its rate and description; no stock moves, and the notes get no
    // version or seal until they are next saved in their window.
    pruebas::inserta(*bd, "Tipos de Impuestos", {{"Codigo", 77}, {"IVA", 21}});
    // With the article's rate of 21 the same sum becomes 12.1 / 1.21 = 10. The tax code is 77 so
    // that the rate has to come from its table and not from the code.
    pruebas::inserta(*bd, "Articulos", {{"Referencia", "agua"}, {"Descripcion", "Agua de red"}, {"Tipo Impuesto", 77}, {"Stock", 0}});
    importa_agua(*bd, lectura("20240308", "1", "12,1", "123"));
    EXPECT_EQ(valor("SELECT Descripcion || '|' || printf('%g', Precio) || '|' || printf('%g', Iva) FROM [Lineas Albaranes de Venta] WHERE Numero = 2400003").toString(),
              "Agua de red|10|21");
    EXPECT_DOUBLE_EQ(stock("agua"), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE COALESCE([hash], '') <> ''").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Historico_Cabecera]").toInt(), 0);
}

// An import into a company that is not the open one: documents, lines and stock land in the file
// it was given, and the open company is left as it was.
TEST_F(ImportacionAlmacen, TheFileLandsInTheCompanyItIsGivenNotTheOpenOne) {
    ASSERT_TRUE(pruebas::copia_plantilla("02.MDB"));
    auto otra = BaseDatos::abre(ruta_programa("02.MDB"));
    // The same reference exists in both companies, with another description and a stock of 10, so
    // the checks can tell which file was read and which was written.
    pruebas::inserta(*otra, "Articulos", {{"Referencia", "ART001"}, {"Descripcion", "Otra ART001"}, {"Stock", 10}});
    // The open company's numbers are its own: the other file numbers from its own series.
    pruebas::inserta(*bd, "Cabecera Facturas de Compra", {{"Numero", 2400007}, {"Proveedor", 27}});
    importa_almacen(*otra, "13;Fac;27;A-17\r\n23ART001;5;12.50\r\n", {});
    // The number is 2400001; had the open company's series been used, after 2400007, it would be
    // 2400008.
    EXPECT_EQ(otra->valor_consulta("SELECT Numero || '|' || [Su Factura] FROM [Cabecera Facturas de Compra]").toString(),
              "2400001|A-17");
    EXPECT_EQ(otra->valor_consulta("SELECT Articulo || '|' || Descripcion FROM [Lineas Facturas de Compra]").toString(),
              "ART001|Otra ART001");
    // 10 that were there plus the 5 of the row.
    EXPECT_DOUBLE_EQ(otra->valor_consulta("SELECT Stock FROM Articulos WHERE Referencia = 'ART001'").toDouble(), 15);
    // The open company keeps its single invoice, the one inserted above.
    EXPECT_EQ(valor("SELECT group_concat(Numero) FROM [Cabecera Facturas de Compra]").toString(), "2400007");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Lineas Facturas de Compra]").toInt(), 0);
    EXPECT_DOUBLE_EQ(stock("ART001"), 0);

    // The readings' delivery notes the same: the other file's client, numbers and rows.
    pruebas::inserta(*otra, "Clientes", {{"Codigo", 5}, {"Razon Social", "Cinco de la otra"}, {"Campo Libre 2", "123"}});
    // This client and card exist only in the other file, so a search in the open company would
    // find nobody.
    importa_agua(*otra, lectura("20240305", "2", "1,10", "123"));
    EXPECT_EQ(otra->valor_consulta("SELECT Numero || '|' || [Razon Social] FROM [Cabecera Albaranes de Venta]").toString(),
              "2400001|Cinco de la otra");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta]").toInt(), 0);
}

// The writers read the options of the company written, not the open one's: the other file rounds
// quantities to whole units and updates sale prices from the purchase, the open one does neither.
TEST_F(ImportacionAlmacen, AnImportIntoAnotherCompanyFollowsThatCompanysOptions) {
    ASSERT_TRUE(pruebas::copia_plantilla("02.MDB"));
    auto otra = BaseDatos::abre(ruta_programa("02.MDB"));
    // The two companies get opposite options, so using the wrong one changes both the stock and
    // the price.
    otra->Execute("UPDATE [Datos Empresa] SET [Decimales Cantidades] = 0, [Actualizar PVP] = 1");
    bd->Execute("UPDATE [Datos Empresa] SET [Decimales Cantidades] = 3, [Actualizar PVP] = 0");
    // The open company's options also live in memory, so they are set here to agree with its
    // table.
    estado().DecCantidades = 3;
    estado().PvpAutomatico = false;
    for (BaseDatos* b : {otra.get(), bd.get()}) {
        // The fixture has already put ART001 into `bd`. Deleting it first lets both companies hold
        // the same row, with stock 10, profit 50 and price 1.
        b->Execute("DELETE FROM Articulos WHERE Referencia = 'ART001'");
        pruebas::inserta(*b, "Articulos", {{"Referencia", "ART001"}, {"Descripcion", "ART001"}, {"Stock", 10},
                                           {"Beneficio PVP 1", 50}, {"PVP 1", 1}, {"No Actualizar Stock", false}});
    }
    const QByteArray factura = "13;Fac;27;A-17\r\n23ART001;1,4;10\r\n";
    importa_almacen(*otra, factura, {});
    // With no decimals the quantity 1.4 becomes 1, and 10 + 1 = 11.
    EXPECT_DOUBLE_EQ(otra->valor_consulta("SELECT Stock FROM Articulos WHERE Referencia = 'ART001'").toDouble(), 11);
    // The purchase price of 10 plus its 50 per cent profit gives 15.
    EXPECT_DOUBLE_EQ(otra->valor_consulta("SELECT [PVP 1] FROM Articulos WHERE Referencia = 'ART001'").toDouble(), 15);
    // The open company's options are as they were, and its own import follows them.
    EXPECT_EQ(estado().DecCantidades, 3);
    EXPECT_FALSE(estado().PvpAutomatico);
    importa_almacen(*bd, factura, {});
    // With three decimals 1.4 stays whole, and the sale price keeps its 1.
    EXPECT_DOUBLE_EQ(stock("ART001"), 11.4);
    EXPECT_DOUBLE_EQ(valor("SELECT [PVP 1] FROM Articulos WHERE Referencia = 'ART001'").toDouble(), 1);
}

TEST_F(ImportacionAlmacen, AnUnreadableReadingRollsTheFileBack) {
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 5}, {"Campo Libre 2", "123"}});
    // A month 13 with day 99, a quantity that is not a number, and a line that ends after the
    // date.
    for (const QByteArray& mala : {lectura("20241399", "1", "1", "123"), lectura("20240305", "x", "1", "123"),
                                   QByteArray("20240305\r\n")}) {
        try {
            importa_agua(*bd, lectura("20240305", "1", "1", "123") + mala);
            ADD_FAILURE() << "no error";
        } catch (const ErrorTarnex& e) {
            EXPECT_TRUE(e.descripcion().contains("Línea 2")) << e.descripcion().toStdString();
        }
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta]").toInt(), 0);
}

// A big file for each window, chosen in it as the user does.
struct ImportacionGrande {
    // What the two windows need to go through the same tests. `ventana` builds a new window on
    // each call, and `cuenta` must give a single number, compared with `esperado` or with its
    // value before the run.
    const char* nombre;
    std::function<std::unique_ptr<QWidget>()> ventana;
    QByteArray contenido;
    const char* cuenta;   // what the whole file stores
    int esperado;
};

class ImportacionAlmacenGrande : public ImportacionAlmacen {
protected:
    void SetUp() override {
        ImportacionAlmacen::SetUp();
        // The large readings file uses card 123 throughout, and without this client none of its
        // readings would make a note.
        pruebas::inserta(*bd, "Clientes", {{"Codigo", 5}, {"Razon Social", "Cinco SL"}, {"Campo Libre 2", "123"}});
    }
    std::vector<ImportacionGrande> casos() {
        QByteArray inventario, lecturas;
        // 20000 lines of one unit take the stock of ART001 from 0 to 20000, so the stock itself
        // counts the lines stored.
        for (int i = 0; i < 20000; ++i) inventario += "21ART001;1\r\n";
        for (int i = 0; i < 3000; ++i) lecturas += lectura("20240305", "1", "1,1", "123");
        return {{"almacén", [] { return std::make_unique<FrmImportarAlmacen>(); }, inventario,
                 "SELECT Stock FROM Articulos WHERE Referencia = 'ART001'", 20000},
                {"agua", [] { return std::make_unique<FrmImportarAgua>(); }, lecturas,
                 "SELECT COUNT(*) FROM [Cabecera Albaranes de Venta]", 3000}};
    }
    // The window with the file chosen.
    std::unique_ptr<QWidget> prepara(const ImportacionGrande& c) {
        // The file is written and closed first, then picked through the window's own slot. Each
        // case overwrites the one before.
        QFile f(ruta("GRANDE.TXT"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenido);
        f.close();
        auto w = c.ventana();
        w->show();
        fija_dialogo_abrir_fichero([&](const PeticionAbrirFichero&) -> std::optional<EleccionFichero> {
            return EleccionFichero{ruta("GRANDE.TXT"), 0};
        });
        // The windows are of different classes, seen here as QWidget, so the slot is called by
        // name. On the same thread the call is direct and done before the dialog's answer is
        // removed.
        QMetaObject::invokeMethod(w.get(), "CmdAbrirFichero_Click");
        fija_dialogo_abrir_fichero({});
        return w;
    }
};

TEST_F(ImportacionAlmacenGrande, TheFileIsImportedOffTheInterfaceUnderThePanel) {
    for (const ImportacionGrande& c : casos()) {
        SCOPED_TRACE(c.nombre);
        msg.limpia();
        auto w = prepara(c);
        auto* proceso = w->findChild<QPushButton*>("CmdProceso");
        // The bar is passed as a function because it exists only during the run; the last check of
        // the loop finds it gone.
        pruebas::comprueba_ejecucion_viva([&] { proceso->click(); },
                                          [&] { return w->findChild<QProgressBar*>("pbProgreso"); },
                                          [&] { return proceso; });
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso Completado"});
        // Both cases share one database, but one counts stock and the other delivery notes, so the
        // first does not disturb the second.
        EXPECT_EQ(valor(c.cuenta).toInt(), c.esperado);
        EXPECT_TRUE(proceso->isEnabled());
        EXPECT_EQ(w->findChild<QProgressBar*>("pbProgreso"), nullptr);
    }
}

TEST_F(ImportacionAlmacenGrande, EscapeStopsBeforeALineAndNothingOfTheFileStays) {
    for (const ImportacionGrande& c : casos()) {
        SCOPED_TRACE(c.nombre);
        msg.limpia();
        // The figure is compared with what was there before, not with a fixed number.
        const int antes = valor(c.cuenta).toInt();
        auto w = prepara(c);
        int visto = -1;
        QTimer escape;
        // The click below does not return until the run ends, so the stop comes from a timer that
        // the event loop serves meanwhile. It waits for the bar to exist and reach 1, which means
        // the run is under way.
        QObject::connect(&escape, &QTimer::timeout, [&] {
            auto* barra = w->findChild<QProgressBar*>("pbProgreso");
            if (!barra || barra->value() < 1) return;
            visto = barra->value();
            // Stopped before the key is sent, so a later tick cannot send a second Escape.
            escape.stop();
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // The event goes straight to the window; the next test sends the key by way of the
            // shortcuts.
            QApplication::sendEvent(w.get(), &k);
        });
        escape.start(1);
        w->findChild<QPushButton*>("CmdProceso")->click();
        // `visto` is still -1 if the timer never saw progress, and then the checks below would
        // prove nothing about a stop.
        EXPECT_GE(visto, 1);
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso cancelado. No se ha importado ninguna línea del fichero."});
        EXPECT_EQ(msg.ultimo().titulo, w->windowTitle());
        EXPECT_EQ(valor(c.cuenta).toInt(), antes);
        EXPECT_TRUE(w->findChild<QPushButton*>("CmdProceso")->isEnabled());
    }
}

// The user's Escape, through the window's shortcuts: in a run it stops the run and leaves the
// window open; after it, Escape closes the window, and so does «Salir».
TEST_F(ImportacionAlmacenGrande, EscapeOrSalirCloseTheWindowButEscapeInARunOnlyStopsIt) {
    for (const ImportacionGrande& c : casos()) {
        SCOPED_TRACE(c.nombre);
        msg.limpia();
        auto w = prepara(c);
        // Shortcuts answer only in the active window, so the test waits until this one is.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QTimer escape;
        QObject::connect(&escape, &QTimer::timeout, [&] {
            auto* barra = w->findChild<QProgressBar*>("pbProgreso");
            if (!barra || barra->value() < 1) return;
            escape.stop();
            // The widget with the focus may be none during a run, and then the key goes to the
            // window.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
        });
        escape.start(1);
        w->findChild<QPushButton*>("CmdProceso")->click();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"Proceso cancelado. No se ha importado ninguna línea del fichero."});
        // The click has returned, so the run is over, and the Escape that ended it must not have
        // closed the window too.
        EXPECT_TRUE(w->isVisible());

        // The same key with no run going: now it closes the window.
        QTest::keyClick(w->findChild<QPushButton*>("CmdProceso"), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        // Closing only hid it, since the test still owns the object, so it can be shown again to
        // try the other way out.
        w->show();
        auto* salir = w->findChild<QPushButton*>("CmdSalir");
        ASSERT_NE(salir, nullptr);
        EXPECT_EQ(salir->text(), "&Salir");
        salir->click();
        EXPECT_FALSE(w->isVisible());
    }
}

}  // namespace
