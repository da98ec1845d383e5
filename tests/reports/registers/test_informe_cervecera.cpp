/*
 * Runs genera_ficheros_cervecera over the fixture's delivery notes and compares the two CSV files
 * it writes, sales (A) and points of sale (C), byte by byte or by their lines. Each call takes a
 * date range, supplier codes, a series and a dealer code, and reports through the returned paths
 * and error and through the caller's list of progress lines.
 */
#include "DatosCervecera.h"
#include "core/text/Formato.h"
#include "reports/registers/InformeCervecera.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace tarnex::pruebas {
namespace {

using Cervecera = PruebaCervecera;

TEST_F(Cervecera, BothFilesOfTheExample) {
    // The old entry shows that a run with data clears the list first; a run with nothing to write
    // leaves it as it was.
    QStringList lineas{"antes"};
    const auto r = informes::genera_ficheros_cervecera(
        *bd, {QDate(2024, 3, 1), QDate(2024, 3, 31), "5, 9, x", "24", "1234567"}, lineas);
    ASSERT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(r.ruta_ventas.endsWith("/uve/0334567A.CSV"));
    // The dealer code's last five digits go into the file name: 1234567 gives 34567 before the
    // letter. Numbers carry a space on each side, and a minus sign takes the place of the leading
    // one.
    EXPECT_EQ(lee(r.ruta_ventas), "202403;20240305;2400012;1234567;42;MH-0101; 24 ; 0 ; 0 ; 3,6 ; 3,6 \r\n");
    EXPECT_EQ(lee(r.ruta_puntos),
              "1234567; 42 ;Bar, Pepe;C/ Mayor 1;Bilbao;48001;Bar, Pepe;B95000000;C/ Mayor 1;48001;\r\n");
    EXPECT_EQ(lineas.first(), "Creando Informes.");
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(informes::numero_cervecera(redondeo_par(2.5)), " 2 ");
    EXPECT_EQ(informes::numero_cervecera(redondeo_par(3.5)), " 4 ");
    EXPECT_EQ(informes::numero_cervecera(-2), "-2 ");
}

TEST_F(Cervecera, NothingMatchingWritesNothing) {
    QStringList lineas{"antes"};
    const auto r = informes::genera_ficheros_cervecera(*bd, {QDate(2024, 3, 1), QDate(2024, 3, 31), "", "", "123"}, lineas);
    EXPECT_TRUE(r.ruta_ventas.isEmpty());
    EXPECT_EQ(lineas, QStringList({"antes"}));
}

// Points of sale come once each, in the order they first appear under the supplier codes; one
// that is not in the clients' file still gets its line.
TEST_F(Cervecera, APointOfSaleUnderTwoSupplierCodesIsWrittenOnce) {
    // Client 42 now buys under suppliers 5 and 9, and client 77 only under 9. That makes 3 sales
    // lines but 2 points of sale.
    bd->Execute("INSERT INTO [Articulos] ([Referencia],[Descripcion],[Proveedor 1],[Referencia Proveedor 1]) "
                "VALUES ('SM','San',9,'SM-1')");
    cabecera("Albaranes de Venta", 2400013, QDate(2024, 3, 6), 77);
    linea("Albaranes de Venta", 2400013, 1, "SM", "San", 2, 1, 0);
    linea("Albaranes de Venta", 2400012, 3, "SM", "San", 1, 1, 0);
    QStringList lineas;
    const auto r = informes::genera_ficheros_cervecera(*bd, {QDate(2024, 3, 1), QDate(2024, 3, 31), "5,9", "", "1234567"},
                                                       lineas);
    ASSERT_TRUE(r.error.isEmpty());
    const QList<QByteArray> puntos = lee(r.ruta_puntos).split('\n');
    ASSERT_EQ(puntos.size(), 3);   // two lines and the empty rest
    EXPECT_TRUE(puntos[0].startsWith("1234567; 42 ;Bar, Pepe;"));
    EXPECT_EQ(puntos[1], QByteArray("1234567; 77 ;") + QByteArray(" \xa1\xa1 NO EXISTE !! ;").repeated(8) + "\r");
    EXPECT_EQ(lee(r.ruta_ventas).count("\r\n"), 3);
}

// A dealer code becomes part of both names: whatever it holds, the files land in "uve".
TEST_F(Cervecera, DealerCodesNeverLeaveTheFolderAndTextIsWindows1252) {
    bd->Execute("UPDATE [Clientes] SET [Razon Social] = 'Caña €' WHERE [Codigo] = 42");
    const QString uve = QDir(carpeta()).filePath("uve");
    for (const QString codigo : {"../x", "..\\..\\y", "/etc/", "a:b*c", "..", ""}) {
        SCOPED_TRACE(codigo.toStdString());
        QStringList lineas;
        const auto r = informes::genera_ficheros_cervecera(
            *bd, {QDate(2024, 3, 1), QDate(2024, 3, 31), "5", "", codigo}, lineas);
        ASSERT_TRUE(r.error.isEmpty());
        // Canonical paths resolve any ".." and are empty for a file that does not exist, so this
        // also proves the file was written.
        EXPECT_EQ(QFileInfo(r.ruta_ventas).canonicalPath(), QFileInfo(uve).canonicalFilePath());
        EXPECT_EQ(QFileInfo(r.ruta_puntos).canonicalPath(), QFileInfo(uve).canonicalFilePath());
        // In Windows-1252 f1 is ñ and 80 is the euro sign. The literal is split because the a
        // after f1 would be read as another hex digit.
        EXPECT_TRUE(lee(r.ruta_puntos).contains(QByteArray(";Ca\xf1" "a \x80;")));
    }
    EXPECT_EQ(QDir(carpeta()).entryList(QStringList{"*.CSV"}, QDir::Files), QStringList());
}

// The folder or a file that cannot be made stops the run with the reason; nothing is handed on.
TEST_F(Cervecera, AFolderOrFileThatCannotBeMadeStopsTheRun) {
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
    };
    const QString uve = QDir(carpeta()).filePath("uve");
    const Caso casos[] = {
        {"a file where the folder goes", [&] {
             QFile f(uve);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }},
        {"a folder where the file goes", [&] { ASSERT_TRUE(QDir().mkpath(uve + "/0334567A.CSV")); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The case before may have left a folder or a plain file under this name, so both kinds
        // are removed.
        QDir(uve).removeRecursively();
        QFile::remove(uve);
        c.prepara();
        QStringList lineas;
        const auto r = informes::genera_ficheros_cervecera(
            *bd, {QDate(2024, 3, 1), QDate(2024, 3, 31), "5", "", "1234567"}, lineas);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.ruta_ventas.isEmpty());
        ASSERT_FALSE(lineas.isEmpty());
        EXPECT_TRUE(lineas.last().startsWith(" Error: ")) << lineas.last().toStdString();
        // A failure on the sales file also keeps the points of sale file from being written.
        EXPECT_FALSE(QFile::exists(uve + "/0334567C.CSV"));
    }
}

}  // namespace
}  // namespace tarnex::pruebas
