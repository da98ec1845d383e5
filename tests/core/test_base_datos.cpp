/*
 * Exercises the database layer on real SQLite files: opening and locking, recordsets, text
 * comparison, table definitions, changes of structure, transactions, attached files and the
 * helpers that fill widgets. Nearly every test creates its own company or bare file in the test
 * folder, acts through a BaseDatos handle and reads the result back with a recordset or a short
 * query. Failures are expected as numbered errors, which numero_error turns into values that can
 * be compared. Several tests also look at the file from outside the handle, through a second
 * connection or another program, because a handle that agrees with itself does not prove what was
 * stored. Changes of structure are checked by comparing rows and indexes before and after.
 */
#include "ErroresPrueba.h"
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "SqliteDirecta.h"
#include "OtroPrograma.h"
#include "core/widgets/ControlesDatos.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/base/EstadoPrograma.h"

#include <sqlite3.h>
#include <QComboBox>
#include <QFile>
#include <QTableWidget>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// Reads one field from the first record to the last. The early return is needed because MoveFirst
// raises an error when there are no records. The recordset is left at its end, so callers have to
// move or seek before reading again.
QStringList columna(Recordset& rs, const QString& campo) {
    QStringList r;
    if (rs.RecordCount() == 0) return r;
    rs.MoveFirst();
    while (!rs.Eof()) {
        r << rs.valor(campo).toString();
        rs.MoveNext();
    }
    return r;
}

// Collects the first column of a query in the order the query gives. A Null becomes an empty text
// here, which is why the tests that must tell the two apart wrap the column in coalesce or ifnull.
QStringList columna_sql(BaseDatos& bd, const QString& sql) {
    auto rs = bd.OpenRecordset(sql);
    QStringList r;
    for (long i = 0; i < rs->RecordCount(); ++i, rs->MoveNext()) r << rs->valor(0).toString();
    return r;
}

}  // namespace

class BaseDatosCapa : public PruebaTarnex {};

TEST_F(BaseDatosCapa, MissingDamagedAndForeignFilesAreRefusedAndLeftAsTheyWere) {
    // A missing file and a missing folder are told apart by their error numbers, and a file that
    // is not a database has a third one. version_access reports the same troubles as the text
    // "Error" and does not throw.
    EXPECT_EQ(numero_error([] { BaseDatos::abre("02.MDB"); }), errores::FicheroNoEncontrado);
    EXPECT_FALSE(QFile::exists(ruta("02.MDB")));  // nothing created

    QFile f(ruta("03.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray basura(4096, 'x');
    f.write(basura);
    f.close();
    EXPECT_EQ(numero_error([] { BaseDatos::abre("03.MDB"); }), errores::BaseDatosNoValida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), basura);
    f.close();

    EXPECT_EQ(numero_error([] { BaseDatos::abre("no/existe/04.MDB"); }), errores::RutaNoValida);
    EXPECT_EQ(version_access("03.MDB"), "Error");
    EXPECT_EQ(version_access("02.MDB"), "Error");
}

TEST_F(BaseDatosCapa, FilesAreFoundWhateverTheLetterCaseAndShareOneConnection) {
    auto bd = crea_empresa("01.MDB");
    auto otra = BaseDatos::abre("01.mdb");
    EXPECT_EQ(otra->Name(), ruta("01.MDB"));
    // One connection: the second handle sees the first one's transaction.
    bd->BeginTrans();
    // The row is inserted through bd but counted through otra before any commit. Two handles on
    // one file therefore share the transaction level too, and a Rollback on either side takes the
    // other's work with it.
    inserta(*bd, "Clientes", {{"Codigo", 7}, {"Razon Social", "Siete"}});
    EXPECT_EQ(otra->nivel_transaccion(), 1);
    EXPECT_EQ(otra->valor_consulta("SELECT count(*) FROM Clientes").toInt(), 1);
    bd->Rollback();
    EXPECT_EQ(otra->valor_consulta("SELECT count(*) FROM Clientes").toInt(), 0);
    EXPECT_EQ(version_access("01.mdb"), "2003");
    EXPECT_EQ(otra->valor_consulta("PRAGMA journal_mode").toString(), "delete");
}

// Another SQLite tool may leave a company file in WAL mode: it opens, for writing or only to be
// read, and goes back to the rollback journal with nothing left beside it.
TEST_F(BaseDatosCapa, AFileLeftInWalModeOpensAndGoesBackToTheRollbackJournal) {
    for (bool solo_lectura : {false, true}) {
        SCOPED_TRACE(solo_lectura ? "read-only" : "read-write");
        EmpresaPrueba::normal(2, "ACME").crea(ruta("02.MDB"));
        {
            // WAL mode is recorded in the database file, so it survives the end of this
            // connection. The block closes otro first, and the file is then opened as one that
            // another tool left behind.
            SqliteDirecta otro(ruta("02.MDB"), true);
            otro.ejecuta("PRAGMA journal_mode=WAL");
            otro.ejecuta("UPDATE [Datos Empresa] SET [Nombre] = 'EN WAL'");
        }
        {
            auto bd = BaseDatos::abre("02.MDB", solo_lectura);
            EXPECT_EQ(bd->valor_consulta("SELECT [Nombre] FROM [Datos Empresa]").toString(), "EN WAL");
            if (!solo_lectura) bd->Execute("UPDATE [Datos Empresa] SET [Nombre] = 'SIGUE'");
        }
        // The mode is asked through a fresh direct connection after bd is gone, so the answer
        // comes from the file and not from a setting of the program's own connection.
        EXPECT_EQ(SqliteDirecta(ruta("02.MDB")).valor("PRAGMA journal_mode").toString(), "delete");
        EXPECT_FALSE(QFile::exists(ruta("02.MDB-wal"))) << solo_lectura;
        EXPECT_FALSE(QFile::exists(ruta("02.MDB-shm"))) << solo_lectura;
        // The company is removed so that the second round starts from a new file and not from the
        // one already converted back.
        QFile::remove(ruta("02.MDB"));
    }
}

TEST_F(BaseDatosCapa, AFileLockedByAnotherProgramIsReportedAfterTheWait) {
    crea_base("05.MDB")->Close();
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(ruta("05.MDB").toUtf8().constData(), &otro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto espera = pruebas::espera_bloqueo(50);
    EXPECT_EQ(numero_error([] { BaseDatos::abre("05.MDB"); }), errores::BaseDatosBloqueada);
    // The flag is passed in and out: it enters as true and must come back false when the file
    // could not be had for exclusive use. The same variable is then used for the opening that
    // succeeds.
    bool exclusivo = true;
    EXPECT_EQ(numero_error([&] { AbrirBaseDatos("05.MDB", exclusivo, false, ";PWD=x"); }),
              errores::BaseDatosBloqueada);
    EXPECT_FALSE(exclusivo);
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    espera.restaura();
    EXPECT_NO_THROW(AbrirBaseDatos("05.MDB", exclusivo, false, ";PWD=clave"));
}

TEST_F(BaseDatosCapa, TableRecordsetsMoveInFirstIndexOrderAndSeek) {
    auto bd = crea_empresa();
    // The references go in unsorted and one is in lower case, so the expected walk A1, b2, C3, D4,
    // E5 can only come from an index that ignores case. A plain byte order would put b2 last.
    for (const char* ref : {"C3", "A1", "b2", "E5", "D4"})
        inserta(*bd, "Articulos", {{"Referencia", ref}, {"Descripcion", QString("Desc ") + ref}});
    auto rs = bd->OpenRecordset("Articulos", TipoRecordset::Tabla);
    EXPECT_EQ(rs->Index(), "PrimaryKey");
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(columna(*rs, "Referencia"), QStringList({"A1", "b2", "C3", "D4", "E5"}));
    rs->MoveLast();
    rs->MovePrevious();
    EXPECT_EQ(rs->valor("Referencia").toString(), "D4");

    // Each case is one Seek and the record it must stop on. "=" needs the whole key, so "C" finds
    // nothing, while ">=" takes the first key not below it, C3. "<=" takes the last key not above,
    // so "C9" also gives C3, and "<" with the lowest key, A1, has nowhere to go.
    struct Caso {
        const char* cmp;
        const char* clave;
        const char* encontrado;  // nullptr: no match
    } casos[] = {
        {"=", "c3", "C3"},  // letter case ignored
        {"=", "C", nullptr}, {">=", "C", "C3"},  {">=", "B2", "b2"},   {">=", "F", nullptr},
        {">", "C3", "D4"},   {"<=", "C9", "C3"}, {"<", "A1", nullptr},
    };
    for (const Caso& c : casos) {
        rs->Seek(c.cmp, QString(c.clave));
        EXPECT_EQ(rs->NoMatch(), c.encontrado == nullptr) << c.cmp << c.clave;
        if (c.encontrado) {
            EXPECT_EQ(rs->valor("Referencia").toString(), c.encontrado) << c.cmp << c.clave;
        }
    }
    // After a Seek the walk goes on in index order.
    rs->Seek(">=", QString("C"));
    rs->MoveNext();
    EXPECT_EQ(rs->valor("Referencia").toString(), "D4");
    // A miss leaves no current record.
    rs->Seek("=", QString("ZZ"));
    EXPECT_EQ(numero_error([&] { rs->valor("Referencia"); }), errores::SinRegistroActual);

    // Another index: its own order, and a compound key compared field by field.
    rs->setIndex("Descripcion");
    EXPECT_EQ(columna(*rs, "Referencia").first(), "A1");
    // An unknown index name is refused with an error, so the recordset never falls silently into
    // some other order.
    EXPECT_EQ(numero_error([&] { rs->setIndex("NoHay"); }), 3015);

    inserta(*bd, "Lineas Facturas de Venta",
            {{"Numero", 2400001}, {"Linea", 2}, {"Articulo", "X"}});
    inserta(*bd, "Lineas Facturas de Venta",
            {{"Numero", 2400001}, {"Linea", 1}, {"Articulo", "Y"}});
    inserta(*bd, "Lineas Facturas de Venta",
            {{"Numero", 2400002}, {"Linea", 1}, {"Articulo", "Z"}});
    auto lin = bd->OpenRecordset("Lineas Facturas de Venta", TipoRecordset::Tabla);
    EXPECT_EQ(columna(*lin, "Articulo"), QStringList({"Y", "X", "Z"}));
    lin->Seek(">=", QVariantList{2400001, 2});
    EXPECT_EQ(lin->valor("Articulo").toString(), "X");
    lin->Seek("=", QVariant(2400002));  // the first field alone
    EXPECT_EQ(lin->valor("Articulo").toString(), "Z");
    // A key that cannot be turned into the field's type is a miss and not an error, so the caller
    // has to look at NoMatch.
    lin->Seek("=", QVariant("no es un número"));
    EXPECT_TRUE(lin->NoMatch());

    auto vacia = bd->OpenRecordset("Clientes", TipoRecordset::Tabla);
    EXPECT_TRUE(vacia->Eof());
    EXPECT_TRUE(vacia->Bof());
    EXPECT_EQ(vacia->RecordCount(), 0);
    EXPECT_EQ(
        numero_error([] { base_datos_empresa().OpenRecordset("NoHay", TipoRecordset::Tabla); }),
        errores::TablaNoEncontrada);
}

TEST_F(BaseDatosCapa, EditsThroughATableRecordsetKeepThePlaceInTheWalk) {
    auto bd = crea_empresa();
    for (int n : {1, 2, 3, 4})
        inserta(*bd, "Clientes", {{"Codigo", n}, {"Razon Social", QString::number(n)}});
    auto rs = bd->OpenRecordset("Clientes", TipoRecordset::Tabla);
    rs->MoveFirst();
    rs->MoveNext();  // 2
    // Deleting takes the record away but keeps the place: reading fails until the next move, and
    // MoveNext goes from the deleted 2 to 3 without skipping it.
    rs->Delete();
    EXPECT_EQ(numero_error([&] { rs->valor("Codigo"); }), errores::SinRegistroActual);
    rs->MoveNext();
    EXPECT_EQ(rs->valor("Codigo").toInt(), 3);
    rs->Edit();
    rs->fija("Razon Social", "Tres");
    rs->Update();
    EXPECT_EQ(rs->valor("Razon Social").toString(), "Tres");
    // A new key keeps the record current: it reads back, and the next edit lands on it.
    rs->Edit();
    rs->fija("Codigo", 30);
    rs->Update();
    EXPECT_EQ(rs->valor("Codigo").toInt(), 30);
    rs->Edit();
    rs->fija("Codigo", 3);
    rs->Update();
    EXPECT_EQ(rs->valor("Codigo").toInt(), 3);
    rs->MoveNext();
    EXPECT_EQ(rs->valor("Codigo").toInt(), 4);
    // The walk goes from 4 back to 3 and forward again, which shows that changing the key to 30
    // and back did not leave a stale position behind.
    rs->MovePrevious();
    rs->MoveNext();
    EXPECT_EQ(rs->valor("Codigo").toInt(), 4);
    EXPECT_EQ(numero_error([&] { rs->fija("Codigo", 9); }), errores::ActualizarSinEditar);
    rs->AddNew();
    // Key 1 is still in the table, so the new record is refused at Update. CancelUpdate drops it,
    // and the count is 3: four inserted less the one deleted.
    rs->fija("Codigo", 1);
    EXPECT_EQ(numero_error([&] { rs->Update(); }), errores::ClaveDuplicada);
    rs->CancelUpdate();
    EXPECT_EQ(rs->RecordCount(), 3);

    // A record deleted by someone else meanwhile is never reported as saved.
    auto dinamico = bd->OpenRecordset("SELECT * FROM Clientes WHERE Codigo = 4");
    rs->MoveFirst();
    bd->Execute("DELETE FROM Clientes");
    // Both kinds of recordset are tried: rs stands on code 1 and dinamico on code 4, and a direct
    // DELETE has removed both rows. Edit and fija still work, and it is Update that reports the
    // loss. The final count of 0 shows that it did not put the row back.
    for (Recordset* r : {rs.get(), dinamico.get()}) {
        r->Edit();
        r->fija("Razon Social", "Cambiado");
        EXPECT_EQ(numero_error([&] { r->Update(); }), errores::RegistroEliminado);
        r->CancelUpdate();
    }
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM Clientes").toInt(), 0);
}

TEST_F(BaseDatosCapa, SqlRecordsetsCountEverythingReadTypedValuesAndEditOneTable) {
    auto bd = crea_empresa();
    // One transaction covers the 250 inserts. They are kept only because confirma() is called;
    // otherwise the object would undo them when it is destroyed.
    Transaccion carga(*bd);
    for (int n = 1; n <= 250; ++n)
        inserta(*bd, "Cabecera Facturas de Venta",
                {{"Numero", 2400000 + n},
                 {"Fecha", QDate(2024, 1, 1).addDays(n)},
                 {"Total", n * 1.5},
                 {"Facturado", n % 2 == 0},
                 {"Cliente", n % 3}});
    carga.confirma();
    auto rs = bd->OpenRecordset(
        "SELECT * FROM [Cabecera Facturas de Venta] WHERE Numero > ? ORDER BY Numero DESC",
        TipoRecordset::Dinamico, {2400050});
    // Numbers 2400051 to 2400250 pass the filter, 250 - 50 = 200 rows. The count has to be right
    // without walking to the end first, since loops in these tests use it as their limit.
    EXPECT_EQ(rs->RecordCount(), 200);  // complete right after the open
    EXPECT_TRUE(rs->Actualizable());
    // The values come back in the type of the declared field, not in the way SQLite stores them: a
    // Yes/No reads as a Bool and a date as a QDate. The first row is n = 250, an even number, so
    // Facturado is true, and 250 days after 1 January in a leap year is 7 September.
    const QVariant numero = rs->valor("Numero"), fecha = rs->valor("Fecha"),
                   total = rs->valor("Total"), fact = rs->valor("Facturado"),
                   doc = rs->valor("Documento");
    EXPECT_EQ(numero.typeId(), QMetaType::Int);
    EXPECT_EQ(numero.toInt(), 2400250);
    EXPECT_EQ(fecha.typeId(), QMetaType::QDate);
    EXPECT_EQ(fecha.toDate(), QDate(2024, 9, 7));
    EXPECT_EQ(total.typeId(), QMetaType::Double);
    EXPECT_EQ(fact.typeId(), QMetaType::Bool);
    EXPECT_TRUE(fact.toBool());
    EXPECT_TRUE(doc.isNull());

    rs->Edit();
    rs->fija("Documento", "Incluido en Factura nº 00001");
    rs->fija("Fecha", QString());  // an empty date is Null
    rs->Update();
    rs->Edit();
    rs->fija("Numero", 2400999);  // a new key: the record is still the one on screen
    rs->Update();
    EXPECT_EQ(rs->valor("Numero").toInt(), 2400999);
    rs->Edit();
    // The old number is restored because the deletion further down is expected to hit this record,
    // with 2400249 as the next one.
    rs->fija("Numero", 2400250);
    rs->Update();
    EXPECT_EQ(rs->valor("Numero").toInt(), 2400250);
    EXPECT_EQ(rs->valor("Documento").toString(), "Incluido en Factura nº 00001");
    rs->Edit();
    rs->fija("Documento", 1234.5);  // a number kept as text reads back in the program's format
    rs->Update();
    EXPECT_EQ(rs->valor("Documento").toString(), "1234,5");
    rs->AddNew();
    rs->fija("Numero", 2500001);
    rs->fija("Fecha", QDateTime(QDate(2025, 1, 2), QTime(10, 30)));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 201);
    // The added record stands at the end although its number is the highest and the query sorts
    // downwards. The order is fixed when the recordset is opened, and new records are appended to
    // it.
    rs->MoveLast();
    EXPECT_EQ(rs->valor("Numero").toInt(), 2500001);
    EXPECT_FALSE(rs->valor("Facturado").toBool());  // default No
    rs->MoveFirst();
    rs->Delete();
    rs->MoveNext();
    EXPECT_EQ(rs->valor("Numero").toInt(), 2400249);

    EXPECT_TRUE(
        bd->valor_consulta("SELECT Fecha FROM [Cabecera Facturas de Venta] WHERE Numero=2400250")
            .isNull());
    // 250 loaded, one added and one deleted leave 250 in the table, so the edits through the
    // recordset reached the file.
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 250);
    const QVariant momento =
        bd->valor_consulta("SELECT Fecha FROM [Cabecera Facturas de Venta] WHERE Numero=2500001");
    EXPECT_EQ(momento.toDateTime(), QDateTime(QDate(2025, 1, 2), QTime(10, 30)));
    // A bound QDate has to be written in the same form as the stored dates, or this equality would
    // find no row. The match is n = 1, the day after 1 January.
    EXPECT_EQ(bd->valor_consulta("SELECT Fecha FROM [Cabecera Facturas de Venta] WHERE Fecha = ?",
                                 {QDate(2024, 1, 2)})
                  .toDate(),
              QDate(2024, 1, 2));

    // Results that are not one table's rows are read-only.
    for (const char* sql :
         {"SELECT Cliente, count(*) FROM [Cabecera Facturas de Venta] GROUP BY Cliente",
          "SELECT c.Numero, l.Articulo FROM [Cabecera Facturas de Venta] c JOIN "
          "[Lineas Facturas de Venta] l ON l.Numero = c.Numero",
          "SELECT Numero * 2 AS Doble FROM [Cabecera Facturas de Venta]"}) {
        auto ro = bd->OpenRecordset(sql);
        EXPECT_FALSE(ro->Actualizable()) << sql;
        EXPECT_EQ(numero_error([&] { ro->AddNew(); }), errores::SoloLectura) << sql;
    }
    auto agr = bd->OpenRecordset(
        "SELECT Cliente, count(*) FROM [Cabecera Facturas de Venta] GROUP BY Cliente");
    EXPECT_EQ(agr->RecordCount(), 4);  // 0, 1, 2 and the Null of the row added above

    // AbrirRecordset answers a failed query with a null pointer and shows no message, unlike
    // OpenRecordset, which raises the error. Its callers must test the pointer before use.
    EXPECT_EQ(AbrirRecordset(*bd, "SELECT * FROM NoHay", 2), nullptr);
    EXPECT_TRUE(msg.registro().empty());
    auto vacio = bd->OpenRecordset("SELECT * FROM Clientes");
    EXPECT_TRUE(vacio->Eof() && vacio->Bof());
    EXPECT_EQ(numero_error([&] { vacio->MoveFirst(); }), errores::SinRegistroActual);
}

// LIKE folds a text a character at a time: every character folds alone as it does in a string.
TEST(PliegueTexto, EachCharacterFoldsAsInAString) {
    int distintos = 0;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        // Surrogates are halves of a UTF-16 pair and not characters on their own, so they are left
        // out: 1114111 code points less 2048 make 1112063 comparisons. The differences are counted
        // and asserted once, which avoids an assertion for every character.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char32_t m = QChar::toCaseFolded(c);
        if (QString::fromUcs4(&c, 1).toCaseFolded() != QString::fromUcs4(&m, 1)) ++distintos;
    }
    EXPECT_EQ(distintos, 0);
}

TEST_F(BaseDatosCapa, TextComparesWithoutLetterCaseAndValuesTravelBound) {
    auto bd = crea_empresa();
    inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "O'Donnell Hermanos"}});
    // Execute returns the number of rows changed. The apostrophe in the name needs no doubling
    // because the value is bound and never becomes part of the SQL text.
    EXPECT_EQ(bd->Execute("UPDATE Clientes SET NIF = ? WHERE [Razon Social] = ?",
                          {"X1", "o'donnell HERMANOS"}),
              1);
    EXPECT_EQ(
        bd->valor_consulta("SELECT NIF FROM Clientes WHERE [Razon Social] LIKE ?", {"%DONNELL%"})
            .toString(),
        "X1");
    EXPECT_EQ(numero_error([&] { bd->Execute("INSERT INTO Clientes (Codigo) VALUES (?)", {1}); }),
              errores::ClaveDuplicada);

    // Every letter, not only ASCII: "Ñ" and "ñ", "Á" and "á" are the same letter.
    inserta(*bd, "Clientes", {{"Codigo", 2}, {"Razon Social", "PEÑA ÁLVAREZ"}});
    inserta(*bd, "Clientes", {{"Codigo", 3}, {"Razon Social", "peñalver"}});
    EXPECT_EQ(bd->valor_consulta("SELECT Codigo FROM Clientes WHERE [Razon Social] = ?",
                                 {"peña álvarez"}).toInt(), 2);
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM Clientes WHERE [Razon Social] LIKE ?",
                                 {"PEÑ%"}).toInt(), 2);
    // The underscore stands for exactly one character, here the E. "peñalver" continues with ÑAL
    // and matches, while "PEÑA ÁLVAREZ" has a space after ÑA and does not.
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM Clientes WHERE [Razon Social] LIKE ?",
                                 {"P_ÑAL%"}).toInt(), 1);
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM Clientes WHERE [Razon Social] LIKE ? "
                                 "ESCAPE '!'", {"%!%%"}).toInt(), 0);
    // "Contains" by the same rule, ASCII or not on either side, with escaped wildcards.
    inserta(*bd, "Clientes", {{"Codigo", 4}, {"Razon Social", "Ferretería 5€X, 50% menos"}});
    inserta(*bd, "Clientes", {{"Codigo", 5}, {"Razon Social", "FERRETERIA 50_MENOS"}});
    // Each pattern is listed with the codes it must find, in order. Case is ignored but accents
    // count, so "%ERÍA%" finds only 4 and "%eria%" only 5. An escaped sign is literal: "%50\\%%"
    // needs a real percent sign. In "%5__m%" the two underscores take the "0_" of "50_MENOS",
    // while "50% menos" has three characters before the m.
    const struct {
        const char* patron;
        const char* codigos;
    } contiene[] = {{"%ñ%", "2,3"},       {"%Ñal%", "3"},          {"%5€x%", "4"},        {"%ERÍA%", "4"},
                    {"%eria%", "5"},      {"%50\\%%", "4"},        {"%50\\_%", "5"},      {"%e%", "1,2,3,4,5"},
                    {"%%", "1,2,3,4,5"},  {"%x%%", "4"},           {"%hermanos%", "1"},   {"%€%", "4"},
                    {"%zz%", ""},         {"%5__m%", "5"},          {"%menos", "4,5"}};
    for (const auto& c : contiene) {
        QStringList hallados;
        auto rs = bd->OpenRecordset(
            "SELECT Codigo FROM Clientes WHERE [Razon Social] LIKE ? ESCAPE '\\' ORDER BY Codigo",
            TipoRecordset::Dinamico, {QString::fromUtf8(c.patron)});
        for (; !rs->Eof(); rs->MoveNext()) hallados << rs->valor(0).toString();
        EXPECT_EQ(hallados.join(',').toStdString(), c.codigos) << c.patron;
    }
    // A sign that folds to an ASCII letter matches it, as the letter itself does.
    inserta(*bd, "Clientes", {{"Codigo", 6}, {"Razon Social", QString::fromUtf8("\u212Aelvin")}});
    EXPECT_EQ(bd->valor_consulta("SELECT Codigo FROM Clientes WHERE [Razon Social] LIKE ?", {"%KEL%"}).toInt(), 6);
    // The index is built with the connection's own NOCASE, so integrity_check is a test that its
    // order agrees with that comparison. INDEXED BY makes the query fail if the index cannot serve
    // it, so finding "PEÑA ÁLVAREZ" proves that the search by index folds accented letters as
    // well.
    bd->Execute("CREATE INDEX IdxRazon ON Clientes ([Razon Social] COLLATE NOCASE)");
    EXPECT_EQ(bd->valor_consulta("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(bd->valor_consulta("SELECT Codigo FROM Clientes INDEXED BY IdxRazon "
                                 "WHERE [Razon Social] = ?", {"Peña Álvarez"}).toInt(), 2);

    EXPECT_EQ(numero_error([&] { bd->Execute("UPDATE NoHay SET a=1"); }),
              errores::TablaNoEncontrada);
    // Sixteen characters are too many for NIF. SQLite does not enforce a declared text length by
    // itself, so the limit has to come from the layer's own rules.
    EXPECT_EQ(numero_error([&] { bd->Execute("UPDATE Clientes SET NIF = ?", {QString(16, 'x')}); }),
              errores::CampoDemasiadoPequeno);
    auto ro = BaseDatos::abre("01.MDB", true);
    EXPECT_EQ(numero_error([&] { ro->Execute("DELETE FROM Clientes"); }), errores::SoloLectura);
}

// A double-quoted name is a name: one that does not exist is an error, never a text that gives
// every row (or none) as if the query were right.
TEST_F(BaseDatosCapa, AMissingColumnInDoubleQuotesFailsInsteadOfReadingAsText) {
    auto bd = crea_empresa();
    inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}});
    // SQLite can take an unknown name in double quotes as a text. The first statement would then
    // give the word NoHay for every row, the second would work by accident and the third would
    // write an X into every client. All of them must fail instead, with the number for a missing
    // element.
    for (const char* sql : {"SELECT \"NoHay\" FROM Clientes",
                            "SELECT Codigo FROM Clientes WHERE \"Razon Social\" = \"Uno\"",
                            "UPDATE Clientes SET NIF = \"X\""}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(numero_error([&] { bd->OpenRecordset(sql); }), errores::ElementoNoEncontrado);
    }
    // The same rule is checked in the text of a table definition, because SQLite controls
    // double-quoted texts separately for definitions and for ordinary statements.
    EXPECT_EQ(numero_error([&] {
                  bd->Execute("CREATE TABLE Prueba (a VARCHAR(5), CHECK (a <> \"b\"))");
              }),
              errores::ElementoNoEncontrado);
    // Another connection of the process (an attached or read-only file) follows the same rule.
    auto ro = BaseDatos::abre("01.MDB", true);
    EXPECT_EQ(numero_error([&] { ro->OpenRecordset("SELECT \"NoHay\" FROM Clientes"); }),
              errores::ElementoNoEncontrado);
    EXPECT_EQ(bd->valor_consulta("SELECT \"Razon Social\" FROM Clientes").toString(), "Uno");
}

// Table names are found whatever their letter case, as field names are.
TEST_F(BaseDatosCapa, TableNamesMatchWhateverTheirLetterCase) {
    auto bd = crea_empresa();
    inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}});
    EXPECT_TRUE(bd->existe_tabla("CLIENTES"));
    EXPECT_TRUE(bd->existe_tabla("lineas facturas de venta"));
    EXPECT_FALSE(bd->existe_tabla("Clientes2"));
    // The definition gives the name as it was stored, not as it was asked for.
    EXPECT_EQ(bd->definicion_tabla("clientes").Nombre, "Clientes");
    auto rs = bd->OpenRecordset("cLIENTES", TipoRecordset::Tabla);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->valor("razon social").toString(), "Uno");
    rs->Edit();
    rs->fija("NIF", "X1");
    rs->Update();
    // An SQL recordset also has to find the table behind its query in order to be editable, here
    // through a name in capitals. The "X1Dos" below joins the edit made by the table recordset
    // with the one made by this one.
    auto sql = bd->OpenRecordset("SELECT * FROM CLIENTES WHERE Codigo = 1");
    sql->Edit();
    sql->fija("Razon Social", "Dos");
    sql->Update();
    EXPECT_EQ(bd->valor_consulta("SELECT NIF || [Razon Social] FROM Clientes").toString(), "X1Dos");
    bd->agrega_campo("CLIENTES", DefCampo("Extra", TipoCampo::Texto, 10));
    bd->crea_indice("clientes", DefIndice("PorExtra", {"Extra"}));
    bd->mueve_campo("CLIENTES", "extra", 0);
    const DefTabla t = bd->definicion_tabla("Clientes");
    EXPECT_EQ(t.Campos.front().Nombre, "Extra");
    EXPECT_GE(t.posicion_indice("PorExtra"), 0);
    bd->borra_indice("CLIENTES", "porextra");
    EXPECT_LT(bd->definicion_tabla("clientes").posicion_indice("PorExtra"), 0);
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM Clientes").toInt(), 1);
}

TEST_F(BaseDatosCapa, DefinitionsComeBackAsCreatedWithIndexesInTheirOrder) {
    auto bd = crea_empresa();
    // The primary key is given second on purpose and must be reported first. The index names
    // Recibo and Codigo equal field names, and SQLite keeps index names unique in the whole file,
    // while here they only have to be unique within their table.
    crea_tabla(*bd, "Remesa_linea",
               {{"ID", TipoCampo::Largo},
                {"Recibo", TipoCampo::Largo},
                {"Importe", TipoCampo::Moneda},
                {"Alta", TipoCampo::FechaHora},
                {"Notas", TipoCampo::Memo},
                {"Marca", TipoCampo::SiNo, 0, true},
                {"Byte", TipoCampo::Byte},
                {"Corto", TipoCampo::Entero},
                {"Ratio", TipoCampo::Simple},
                {"Foto", TipoCampo::Binario},
                {"Codigo", TipoCampo::Texto, 10, "ab"}},
               {{"Recibo", {"Recibo"}},
                {"Clave", {"ID"}, true},
                {"Codigo", {"Codigo", "Recibo"}, false, true}});
    const DefTabla t = bd->definicion_tabla("remesa_LINEA");
    EXPECT_EQ(t.Nombre, "Remesa_linea");
    ASSERT_EQ(t.Campos.size(), 11u);
    // Only the Texto field carries a size; the other types report 0, so code that compares
    // definitions can compare sizes without looking at the type.
    const std::vector<std::pair<TipoCampo, int>> tipos{
        {TipoCampo::Largo, 0},     {TipoCampo::Largo, 0},  {TipoCampo::Moneda, 0},
        {TipoCampo::FechaHora, 0}, {TipoCampo::Memo, 0},   {TipoCampo::SiNo, 0},
        {TipoCampo::Byte, 0},      {TipoCampo::Entero, 0}, {TipoCampo::Simple, 0},
        {TipoCampo::Binario, 0},   {TipoCampo::Texto, 10}};
    for (std::size_t i = 0; i < tipos.size(); ++i) {
        EXPECT_EQ(t.Campos[i].Tipo, tipos[i].first) << t.Campos[i].Nombre.toStdString();
        EXPECT_EQ(t.Campos[i].Tamano, tipos[i].second) << t.Campos[i].Nombre.toStdString();
    }
    EXPECT_EQ(t.campo("Codigo")->ValorPredeterminado.toString(), "ab");
    // The default of a Yes/No comes back as a Bool, so it can be compared with the value given at
    // creation.
    EXPECT_EQ(t.campo("Marca")->ValorPredeterminado, QVariant(true));
    // Primary key first, then the others as created; names are per table.
    ASSERT_EQ(t.Indices.size(), 3u);
    EXPECT_EQ(t.Indices[0].Nombre, "Clave");
    EXPECT_TRUE(t.Indices[0].Primario);
    EXPECT_EQ(t.Indices[1].Nombre, "Recibo");
    EXPECT_EQ(t.Indices[2].Campos, QStringList({"Codigo", "Recibo"}));
    EXPECT_TRUE(t.Indices[2].Unico);
    EXPECT_EQ(bd->definicion_tabla("Lineas Facturas de Venta").Indices[1].Nombre, "Articulo");
    EXPECT_TRUE(bd->TableDefs().contains("Remesa_linea"));
    EXPECT_TRUE(bd->existe_tabla("REMESA_LINEA"));
    EXPECT_EQ(numero_error([&] { bd->definicion_tabla("NoHay"); }), errores::ElementoNoEncontrado);
    EXPECT_EQ(numero_error([&] {
                  crea_tabla(*bd, "Clientes", {{"X", TipoCampo::Largo}});
              }),
              errores::YaExiste);

    // A failed creation leaves no table behind.
    EXPECT_NE(numero_error([&] {
                  crea_tabla(*bd, "Rota", {{"A", TipoCampo::Largo}}, {{"I", {"A"}}, {"I", {"A"}}});
              }),
              0);
    EXPECT_FALSE(bd->existe_tabla("Rota"));
}

// SQLite gives the default of an added column to the rows already stored. The layer must behave
// differently: old rows read Null, or No in a Yes/No field, which has no Null, and only rows
// stored later take the default. That is why client 1 reads false and client 2 reads true for the
// same field.
TEST_F(BaseDatosCapa, NewFieldsReadNullOnStoredRowsAndYesNoReadsFalse) {
    auto bd = crea_empresa();
    inserta(*bd, "Clientes", {{"Codigo", 1}});
    bd->agrega_campo("Clientes", {"Observaciones", TipoCampo::Texto, 50, ""});
    bd->agrega_campo("Clientes", {"Intracomunitario", TipoCampo::SiNo, 0, true});
    bd->agrega_campo("Clientes", {"Descuento", TipoCampo::Simple, 0, 0});
    bd->agrega_campo("Clientes", {"Alta", TipoCampo::FechaHora});
    inserta(*bd, "Clientes", {{"Codigo", 2}});
    auto rs = bd->OpenRecordset("SELECT * FROM Clientes ORDER BY Codigo");
    EXPECT_TRUE(rs->valor("Observaciones").isNull());
    EXPECT_EQ(rs->valor("Intracomunitario"), QVariant(false));
    EXPECT_TRUE(rs->valor("Descuento").isNull());
    EXPECT_TRUE(rs->valor("Alta").isNull());
    rs->MoveNext();  // a row stored later takes the defaults
    EXPECT_EQ(rs->valor("Observaciones").toString(), "");
    EXPECT_FALSE(rs->valor("Observaciones").isNull());
    EXPECT_EQ(rs->valor("Intracomunitario"), QVariant(true));
    EXPECT_EQ(rs->valor("Descuento").toDouble(), 0.0);
    // "nif" is refused because NIF exists; field names clash whatever their letter case.
    EXPECT_EQ(numero_error([&] {
                  bd->agrega_campo("Clientes", {"nif", TipoCampo::Texto, 15});
              }),
              errores::YaExiste);

    // A counter numbers the rows already there and the later ones.
    bd->agrega_campo("Clientes", [] {
        DefCampo c("id_a", TipoCampo::Largo);
        c.AutoIncremento = true;
        return c;
    }());
    inserta(*bd, "Clientes", {{"Codigo", 3}});
    // The two stored clients receive 1 and 2 when the counter is added, and the client inserted
    // afterwards goes on with 3.
    EXPECT_EQ(columna_sql(*bd, "SELECT id_a FROM Clientes ORDER BY Codigo"),
              QStringList({"1", "2", "3"}));
    EXPECT_TRUE(bd->definicion_tabla("Clientes").campo("id_a")->AutoIncremento);
}

// Inside a transaction the stored rows' pass waits for a statement on their table; whatever way a
// statement reaches the table (a join, a trigger of another table, a change of its rows, a rollback
// of the savepoint that made the pass), it reads the rows as Null.
TEST_F(BaseDatosCapa, StoredRowsReadNullInANewFieldHoweverAStatementReachesThem) {
    auto bd = crea_empresa();
    inserta(*bd, "Clientes", {{"Codigo", 1}});
    inserta(*bd, "Clientes", {{"Codigo", 2}});
    bd->Execute("CREATE TABLE Copia (Codigo INTEGER, Valor TEXT)");
    bd->Execute("CREATE TABLE Disparo (Codigo INTEGER)");
    // The trigger hangs on Disparo but reads Clientes. The INSERT that fires it does not name
    // Clientes, so looking only at the tables written in the statement would miss that the new
    // field has to be emptied first, and the copy would hold "x" instead of "nulo".
    bd->Execute("CREATE TRIGGER disparo_copia AFTER INSERT ON Disparo BEGIN INSERT INTO Copia "
                "SELECT Codigo, ifnull(Marca,'nulo') FROM Clientes WHERE Codigo=NEW.Codigo; END");
    Transaccion tr(*bd);
    bd->agrega_campo("Clientes", {"Marca", TipoCampo::Texto, 10, "x"});
    // A statement on another table alone leaves the pass for later.
    bd->Execute("INSERT INTO Disparo (Codigo) VALUES (1)");
    EXPECT_EQ(columna_sql(*bd, "SELECT Valor FROM Copia"), QStringList({"nulo"}));
    // The second field is reached through a join in which Clientes is not the first table.
    bd->agrega_campo("Clientes", {"Otra", TipoCampo::Entero, 0, 7});
    EXPECT_EQ(columna_sql(*bd, "SELECT ifnull(c.Otra,'nulo') FROM Copia k JOIN Clientes c "
                               "ON c.Codigo=k.Codigo"),
              QStringList({"nulo"}));
    bd->agrega_campo("Clientes", {"Tercera", TipoCampo::Entero, 0, 3});
    // The UPDATE forces the pass for Tercera inside this savepoint, and the Rollback undoes the
    // pass together with the change. If the layer believed the pass was done, clients 1 and 2
    // would end as "nulo3"; the right result is "nulonulo". Client 3 comes later and takes both
    // defaults, "x3".
    bd->BeginTrans();
    bd->Execute("UPDATE Clientes SET Marca='y' WHERE Codigo=2");
    bd->Rollback();  // the pass made in the savepoint is undone with it and owed again
    inserta(*bd, "Clientes", {{"Codigo", 3}});
    tr.confirma();
    EXPECT_EQ(columna_sql(*bd, "SELECT ifnull(Marca,'nulo')||ifnull(Tercera,'nulo') FROM "
                               "Clientes ORDER BY Codigo"),
              QStringList({"nulonulo", "nulonulo", "x3"}));
}

// A counter added to a table with rows numbers them 1 to n in their stored order, whether or not
// rows were deleted in between; later rows go on from n.
TEST_F(BaseDatosCapa, ACounterAddedToStoredRowsNumbersThemInOrder) {
    // With gaps, the rows b, d and e keep the row identities 2, 4 and 5 but must be numbered 1, 2
    // and 3, and the next row gets 4. Copying the identity into the counter would pass without
    // gaps and fail here.
    for (const bool con_huecos : {false, true}) {
        SCOPED_TRACE(con_huecos);
        auto bd = crea_base(con_huecos ? "02.MDB" : "01.MDB");
        crea_tabla(*bd, "Notas", {{"Texto", TipoCampo::Texto, 10}});
        for (const char* t : {"a", "b", "c", "d", "e"}) inserta(*bd, "Notas", {{"Texto", QString(t)}});
        if (con_huecos) bd->Execute("DELETE FROM Notas WHERE Texto IN ('a', 'c')");
        DefCampo id("Id", TipoCampo::Largo);
        id.AutoIncremento = true;
        bd->agrega_campo("Notas", id);
        inserta(*bd, "Notas", {{"Texto", QString("f")}});
        EXPECT_EQ(columna_sql(*bd, "SELECT Texto || Id FROM Notas ORDER BY rowid"),
                  con_huecos ? QStringList({"b1", "d2", "e3", "f4"})
                             : QStringList({"a1", "b2", "c3", "d4", "e5", "f6"}));
    }
}

// Fields added inside a transaction share one pass that empties them on the stored rows; a
// statement in between sees them empty already, and a pass undone with a savepoint is made again.
TEST_F(BaseDatosCapa, FieldsAddedInATransactionReadNullWhateverRunsInBetween) {
    auto bd = crea_empresa();
    inserta(*bd, "Clientes", {{"Codigo", 1}});
    {
        Transaccion tr(*bd);
        bd->agrega_campo("Clientes", {"Nota", TipoCampo::Texto, 20, "x"});
        bd->agrega_campo("Clientes", {"Marca", TipoCampo::SiNo, 0, true});
        // The read comes in the middle of the transaction, before any commit. It must already find
        // Nota as Null and Marca as 0, which together give "nulo0", although the defaults are "x"
        // and true.
        EXPECT_EQ(columna_sql(*bd, "SELECT coalesce(Nota, 'nulo') || Marca FROM Clientes"),
                  QStringList({"nulo0"}));
        bd->agrega_campo("Clientes", {"Importe", TipoCampo::Doble, 0, 5});
        // The field Otro and the pass that emptied Importe are both undone by the Rollback below.
        // Otro disappears, but Importe was added outside the savepoint and stays, so its stored
        // rows have to be emptied again before the commit.
        bd->BeginTrans();
        bd->agrega_campo("Clientes", {"Otro", TipoCampo::Largo, 0, 7});
        EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM Clientes WHERE Importe IS NULL AND "
                                     "Otro IS NULL").toInt(),
                  1);
        bd->Rollback();
        tr.confirma();
    }
    EXPECT_FALSE(bd->definicion_tabla("Clientes").campo("Otro"));
    inserta(*bd, "Clientes", {{"Codigo", 2}});
    // Client 1 shows Null, 0 and Null, written "1-0-". Client 2 shows the defaults "x", 1 and 5.0
    // after its code, which gives "2x15.0".
    EXPECT_EQ(columna_sql(*bd, "SELECT Codigo || coalesce(Nota, '-') || Marca || coalesce(Importe, '-') "
                               "FROM Clientes ORDER BY Codigo"),
              QStringList({"1-0-", "2x15.0"}));
}

// A table without rows is written anew rather than altered: its indexes, counters and the next
// number of its key stay as they were.
TEST_F(BaseDatosCapa, ChangesToAnEmptyTableKeepItsIndexesAndCounters) {
    auto bd = crea_base("01.MDB");
    DefCampo id("Id", TipoCampo::Largo), orden("Orden", TipoCampo::Largo);
    id.AutoIncremento = orden.AutoIncremento = true;
    crea_tabla(*bd, "Notas", {id, {"Texto", TipoCampo::Texto, 10}, orden},
               {DefIndice("PK", {"Id"}, true), DefIndice("TXT", {"Texto"}, false, true)});
    for (const char* t : {"a", "b", "c"}) inserta(*bd, "Notas", {{"Texto", QString(t)}});
    // The table is empty from here on, but its key has already given out 1 to 3. That memory does
    // not live in the rows, so it is easily lost when the table is written anew.
    bd->Execute("DELETE FROM Notas");

    bd->agrega_campo("Notas", {"Marca", TipoCampo::SiNo, 0, true});
    DefCampo texto = *bd->definicion_tabla("Notas").campo("Texto");
    texto.Tamano = 20;
    bd->modifica_campo("Notas", "Texto", texto);

    const DefTabla t = bd->definicion_tabla("Notas");
    QStringList campos;
    for (const DefCampo& c : t.Campos) campos << c.Nombre + (c.AutoIncremento ? "+" : "");
    EXPECT_EQ(campos, QStringList({"Id+", "Texto", "Orden+", "Marca"}));
    EXPECT_EQ(t.campo("Texto")->Tamano, 20);
    ASSERT_EQ(t.Indices.size(), 2u);
    EXPECT_EQ(t.Indices[1].Nombre, "TXT");
    inserta(*bd, "Notas", {{"Texto", QString(20, 'x')}});
    // The same letters in capitals must be refused, which shows that the unique index survived and
    // still ignores case.
    EXPECT_EQ(numero_error([&] { inserta(*bd, "Notas", {{"Texto", QString(20, 'X')}}); }),
              errores::ClaveDuplicada);
    // Id goes on at 4 after the three deleted rows, Orden starts at 1 again, since it is not the
    // key and no rows are left, and Marca takes its default.
    EXPECT_EQ(columna_sql(*bd, "SELECT Id || '|' || Orden || '|' || Marca FROM Notas"),
              QStringList({"4|1|1"}));
}

TEST_F(BaseDatosCapa, WideningKeepsEveryRowAndIndex) {
    auto bd = crea_empresa();
    crea_lineas(*bd, "Albaranes de Venta", 15, 40);
    for (int n = 1; n <= 30; ++n)
        inserta(*bd, "Lineas Albaranes de Venta",
                {{"Numero", 100 + n % 3},
                 {"Linea", n},
                 {"Articulo", QString("ART%1").arg(n)},
                 {"Descripcion", QString("Descripción número %1").arg(n)},
                 {"Precio", n * 0.25}});
    const QString tabla = "Lineas Albaranes de Venta";
    const QStringList antes =
        columna_sql(*bd,
                    "SELECT Numero||'|'||Linea||'|'||Articulo||'|'||Descripcion||'|'||Precio "
                    "FROM [Lineas Albaranes de Venta] ORDER BY Numero, Linea");
    // The new definition is a changed copy of the current one, so everything except the width,
    // such as the default, is passed on as it was.
    DefCampo articulo = *bd->definicion_tabla(tabla).campo("Articulo");
    articulo.Tamano = 25;
    bd->modifica_campo(tabla, "Articulo", articulo);
    const DefTabla t = bd->definicion_tabla(tabla);
    EXPECT_EQ(t.campo("Articulo")->Tamano, 25);
    EXPECT_EQ(t.posicion_campo("Articulo"), 3);
    EXPECT_EQ(t.campo("Articulo")->ValorPredeterminado.toString(), "");
    ASSERT_EQ(t.Indices.size(), 2u);
    EXPECT_EQ(t.Indices[0].Campos, QStringList({"Numero", "Linea"}));
    EXPECT_EQ(t.Indices[1].Nombre, "Articulo");
    EXPECT_EQ(columna_sql(*bd,
                          "SELECT Numero||'|'||Linea||'|'||Articulo||'|'||Descripcion||'|'||Precio "
                          "FROM [Lineas Albaranes de Venta] ORDER BY Numero, Linea"),
              antes);
    // The keys still hold and the new width is the rule.
    EXPECT_EQ(numero_error([&] {
                  inserta(*bd, tabla, {{"Numero", 101}, {"Linea", 1}});
              }),
              errores::ClaveDuplicada);
    // Twenty-five characters fit and twenty-six do not, so the limit moved exactly to the new
    // width and was not dropped in the change.
    EXPECT_NO_THROW(
        inserta(*bd, tabla, {{"Numero", 200}, {"Linea", 1}, {"Articulo", QString(25, 'A')}}));
    EXPECT_EQ(
        numero_error([&] {
            inserta(*bd, tabla, {{"Numero", 200}, {"Linea", 2}, {"Articulo", QString(26, 'A')}});
        }),
        errores::CampoDemasiadoPequeno);
    auto rs = bd->OpenRecordset(tabla, TipoRecordset::Tabla);
    rs->setIndex("Articulo");
    // The search runs through the Articulo index after the change. "art7" has to find ART7
    // whatever the case and must not stop at ART17 or ART27.
    rs->Seek("=", QString("art7"));
    EXPECT_EQ(rs->valor("Linea").toInt(), 7);

    // Moving and renaming keep the values too.
    bd->mueve_campo(tabla, "Precio", 0);
    EXPECT_EQ(bd->definicion_tabla(tabla).Campos.front().Nombre, "Precio");
    bd->renombra_campo(tabla, "Descripcion", "Texto");
    bd->renombra_campo(tabla, "Cantidad", "Unidades");
    EXPECT_EQ(bd->valor_consulta(
                    "SELECT Texto FROM [Lineas Albaranes de Venta] WHERE Linea=7 AND Numero=101")
                  .toString(),
              "Descripción número 7");
    // Texto is the renamed Descripcion, 40 wide. Forty-one characters are refused, so the rule
    // followed the field to its new name.
    EXPECT_EQ(numero_error([&] {
                  bd->Execute("UPDATE [Lineas Albaranes de Venta] SET Texto=?", {QString(41, 'x')});
              }),
              errores::CampoDemasiadoPequeno);
}

// A change that keeps every stored value where it is (a wider text, a new name, new fields after
// the last) writes the table's text anew instead of copying the rows: rows, their identities,
// indexes and counters stay, the rules follow the new text, and an undone transaction takes the
// old text back.
TEST_F(BaseDatosCapa, ChangesInPlaceKeepRowsIndexesCountersAndRules) {
    auto bd = crea_base("01.MDB");
    DefCampo orden("Orden", TipoCampo::Largo);
    orden.AutoIncremento = true;
    crea_tabla(*bd, "Notas",
               {{"Codigo", TipoCampo::Texto, 5, ""}, {"Texto", TipoCampo::Texto, 8, ""}, orden},
               {DefIndice("PK", {"Codigo"}, true), DefIndice("TXT", {"Texto"})});
    for (const char* c : {"a", "b", "c"})
        inserta(*bd, "Notas", {{"Codigo", QString(c)}, {"Texto", QString(c) + "-texto"}});
    const QString filas = "SELECT rowid||'|'||Codigo||'|'||Texto||'|'||Orden FROM Notas ORDER BY rowid";
    const QStringList antes = columna_sql(*bd, filas);

    // The wanted table is described by editing a copy: two wider fields, one of them renamed, and
    // two fields after the last. The index must name Detalle, because the definition has to agree
    // with itself. The map handed over later goes from the new name to the old one, and without it
    // Detalle would be a field with no source.
    DefTabla n = bd->definicion_tabla("Notas");
    n.campo("Codigo")->Tamano = 12;
    n.campo("Texto")->Nombre = "Detalle";
    n.campo("Detalle")->Tamano = 20;
    n.Indices[1].Campos = {"Detalle"};
    n.Campos.push_back({"Nota", TipoCampo::Texto, 4, "x"});
    n.Campos.push_back({"Marca", TipoCampo::SiNo, 0, true});
    n.Indices.push_back(DefIndice("NOTA", {"Nota"}));
    {
        // No confirma() is called, so leaving the block undoes the change.
        Transaccion tr(*bd);
        bd->reconstruye_tabla("Notas", n, {{"Detalle", "Texto"}});
        // Undone, the old text and its rules are back.
    }
    EXPECT_EQ(bd->definicion_tabla("Notas").campo("Texto")->Tamano, 8);
    // Six characters exceed the old width of 5 but not the wanted 12. The refusal shows that the
    // connection went back to the old rules and did not go on with the text it had just written.
    EXPECT_EQ(numero_error([&] { inserta(*bd, "Notas", {{"Codigo", QString(6, 'z')}}); }),
              errores::CampoDemasiadoPequeno);

    bd->reconstruye_tabla("Notas", n, {{"Detalle", "Texto"}});
    const DefTabla t = bd->definicion_tabla("Notas");
    QStringList campos;
    for (const DefCampo& c : t.Campos) campos << c.Nombre + QString::number(c.Tamano);
    EXPECT_EQ(campos, QStringList({"Codigo12", "Detalle20", "Orden0", "Nota4", "Marca0"}));
    ASSERT_EQ(t.Indices.size(), 3u);
    EXPECT_EQ(t.Indices[1].Campos, QStringList({"Detalle"}));
    EXPECT_EQ(t.Indices[2].Nombre, "NOTA");
    // The row identity is part of the comparison, so a copy of the rows that numbered them anew
    // would be noticed, even if their values were the same.
    EXPECT_EQ(columna_sql(*bd, "SELECT rowid||'|'||Codigo||'|'||Detalle||'|'||Orden FROM Notas "
                               "ORDER BY rowid"),
              antes);
    EXPECT_EQ(columna_sql(*bd, "SELECT coalesce(Nota, 'nulo')||Marca FROM Notas"),
              QStringList({"nulo0", "nulo0", "nulo0"}));

    inserta(*bd, "Notas", {{"Codigo", QString(12, 'd')}, {"Detalle", QString(20, 'D')}});
    // The counter continues at 4 after the three rows already there, followed by the defaults "x"
    // and 1.
    EXPECT_EQ(bd->valor_consulta("SELECT Orden||Nota||Marca FROM Notas WHERE Codigo=?",
                                 {QString(12, 'd')}).toString(),
              "4x1");
    // Each value is one character longer than its field allows: 13 for 12, 21 for 20 and 5 for 4.
    // They cover a widened field, a renamed one and a new one.
    for (const auto& [campo, valor] : std::vector<std::pair<QString, QString>>{
             {"Codigo", QString(13, 'e')}, {"Detalle", QString(21, 'e')}, {"Nota", "larga"}})
        EXPECT_EQ(numero_error([&] {
                      inserta(*bd, "Notas", {{"Codigo", QString("f")}, {campo, valor}});
                  }),
                  errores::CampoDemasiadoPequeno)
            << campo.toStdString();
    EXPECT_EQ(numero_error([&] { inserta(*bd, "Notas", {{"Codigo", QString("B")}}); }),
              errores::ClaveDuplicada);
    auto rs = bd->OpenRecordset("Notas", TipoRecordset::Tabla);
    rs->setIndex("TXT");
    // The index TXT now stands on Detalle and must still find the old row c, with its entries
    // matching the field under its new name.
    rs->Seek("=", QString("C-TEXTO"));
    EXPECT_EQ(rs->valor("Codigo").toString(), "c");
    rs.reset();
    EXPECT_EQ(bd->valor_consulta("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(BaseDatosCapa, AFailedRebuildLeavesTheTableAsItWas) {
    auto bd = crea_empresa();
    inserta(*bd, "Clientes",
            {{"Codigo", 1}, {"Razon Social", "Un nombre largo de cliente"}, {"NIF", "A1"}});
    inserta(*bd, "Clientes", {{"Codigo", 2}, {"Razon Social", "Corto"}, {"NIF", "no numérico"}});
    const DefTabla antes = bd->definicion_tabla("Clientes");
    auto filas = [&] {
        return columna_sql(
            *bd, "SELECT Codigo||'|'||[Razon Social]||'|'||NIF FROM Clientes ORDER BY Codigo");
    };
    const QStringList datos = filas();

    // The long name stored for client 1 has far more than 10 characters. Narrowing must fail as a
    // whole and must not cut the text.
    DefCampo estrecho = *antes.campo("Razon Social");
    estrecho.Tamano = 10;  // a stored name does not fit
    EXPECT_EQ(numero_error([&] { bd->modifica_campo("Clientes", "Razon Social", estrecho); }),
              errores::CampoDemasiadoPequeno);
    DefCampo numerico = *antes.campo("NIF");
    numerico.Tipo = TipoCampo::Largo;  // a stored text is not a number
    EXPECT_EQ(numero_error([&] { bd->modifica_campo("Clientes", "NIF", numerico); }),
              errores::ConversionDatos);
    // Codigo is still needed by the table's key, so dropping the field is refused.
    EXPECT_EQ(numero_error([&] { bd->borra_campo("Clientes", "Codigo"); }), 3280);

    const DefTabla despues = bd->definicion_tabla("Clientes");
    ASSERT_EQ(despues.Campos.size(), antes.Campos.size());
    for (std::size_t i = 0; i < antes.Campos.size(); ++i) {
        EXPECT_EQ(despues.Campos[i].Nombre, antes.Campos[i].Nombre);
        EXPECT_EQ(despues.Campos[i].Tamano, antes.Campos[i].Tamano);
        EXPECT_EQ(despues.Campos[i].Tipo, antes.Campos[i].Tipo);
    }
    EXPECT_EQ(despues.Indices.size(), antes.Indices.size());
    EXPECT_EQ(filas(), datos);
    // The full list of tables is compared so that a helper table left over from one of the failed
    // attempts would be noticed.
    EXPECT_EQ(bd->TableDefs(),
              QStringList({"Articulos", "Clientes", "Datos Empresa", "Cabecera Facturas de Venta",
                           "Lineas Facturas de Venta", "Tipos de Impuestos"}));
    // A conversion that keeps every value goes through.
    bd->Execute("UPDATE Clientes SET NIF='12' WHERE Codigo=2");
    bd->Execute("UPDATE Clientes SET NIF='7' WHERE Codigo=1");
    // The same definition that failed before now passes, because both stored texts are numbers.
    // The value comes back as the number 12 and not as text.
    bd->modifica_campo("Clientes", "NIF", numerico);
    EXPECT_EQ(bd->valor_consulta("SELECT NIF FROM Clientes WHERE Codigo=2"), QVariant(12));
}

TEST_F(BaseDatosCapa, TransactionsNestAndRollBackWhole) {
    auto bd = crea_empresa();
    {
        // A Transaccion that is destroyed without confirma() rolls back. The inner one is a level
        // of its own, so client 2 is lost while client 1 is kept by the confirmation of the outer
        // one.
        Transaccion t(*bd);
        inserta(*bd, "Clientes", {{"Codigo", 1}});
        {
            Transaccion interior(*bd);
            inserta(*bd, "Clientes", {{"Codigo", 2}});
        }  // the inner one is undone alone
        t.confirma();
    }
    EXPECT_EQ(columna_sql(*bd, "SELECT Codigo FROM Clientes"), QStringList({"1"}));
    {
        Transaccion t(*bd);
        bd->Execute("DELETE FROM Clientes");
    }
    EXPECT_EQ(columna_sql(*bd, "SELECT Codigo FROM Clientes"), QStringList({"1"}));
    EXPECT_EQ(bd->nivel_transaccion(), 0);
    // With no transaction open, a commit is an error and is not ignored, so an unbalanced call
    // does not go unnoticed.
    EXPECT_EQ(numero_error([&] { bd->CommitTrans(); }), 3034);

    // A full disk makes SQLite cancel the whole transaction: a step that goes on after the
    // failure saves nothing on its own, and the end is no confirmation.
    bd->BeginTrans();
    inserta(*bd, "Clientes", {{"Codigo", 2}});
    const int paginas = bd->valor_consulta("PRAGMA page_count").toInt();
    // Allowing a single page more than the file has now imitates a full disk: the long names soon
    // need another page and the insert fails.
    bd->Execute(QStringLiteral("PRAGMA max_page_count=%1").arg(paginas + 1));
    EXPECT_EQ(numero_error([&] {
                  for (int i = 3; i < 2000; ++i)
                      inserta(*bd, "Clientes", {{"Codigo", i}, {"Razon Social", QString(200, 'x')}});
              }),
              errores::DiscoLleno);
    // SQLite has already cancelled the transaction by itself, so a bare insert would now be stored
    // at once and alone. The layer has to refuse each further step, and the commit too, until the
    // caller's Rollback closes the level it still believes open.
    EXPECT_EQ(numero_error([&] { inserta(*bd, "Clientes", {{"Codigo", 5000}}); }),
              errores::ErrorBaseDatos);
    EXPECT_EQ(numero_error([&] { bd->CommitTrans(); }), errores::ErrorBaseDatos);
    bd->Rollback();
    // The limit stays with the connection, so it is raised again before the file is used further.
    bd->Execute("PRAGMA max_page_count=1073741823");
    EXPECT_EQ(columna_sql(*bd, "SELECT Codigo FROM Clientes"), QStringList({"1"}));
}

// Work that must follow a commit runs after the outermost one only, in order; what was asked in a
// level that is undone, or in a transaction that failed to commit, never runs.
TEST_F(BaseDatosCapa, WorkAfterTheCommitWaitsForTheOutermostAndIsDroppedWithARollback) {
    auto bd = crea_empresa();
    QStringList hecho;
    // Makes a piece of work that writes its name into hecho, so the list shows both what ran and
    // in which order.
    const auto anota = [&](const char* que) { return [&hecho, que] { hecho << que; }; };
    // With no transaction open there is nothing to wait for, and the work runs at once.
    bd->tras_confirmar(anota("fuera"));
    EXPECT_EQ(hecho, QStringList({"fuera"}));
    {
        Transaccion t(*bd);
        bd->tras_confirmar(anota("a"));
        {
            // This level ends without confirma(), so its work is dropped even though the outer
            // transaction is confirmed later.
            Transaccion interior(*bd);
            bd->tras_confirmar(anota("deshecha"));
        }
        {
            Transaccion interior(*bd);
            // Confirming this inner level only hands its work to the outer one. The list below
            // still has its single entry, and "b" follows "a" once t is confirmed.
            bd->tras_confirmar(anota("b"));
            interior.confirma();
        }
        EXPECT_EQ(hecho, QStringList({"fuera"}));
        t.confirma();
    }
    EXPECT_EQ(hecho, QStringList({"fuera", "a", "b"}));
    {
        Transaccion t(*bd);
        bd->tras_confirmar(anota("sin confirmar"));
    }
    // A commit refused after SQLite cancelled the transaction runs nothing either.
    bd->BeginTrans();
    bd->tras_confirmar(anota("cancelada"));
    inserta(*bd, "Clientes", {{"Codigo", 1}});
    const int paginas = bd->valor_consulta("PRAGMA page_count").toInt();
    bd->Execute(QStringLiteral("PRAGMA max_page_count=%1").arg(paginas + 1));
    EXPECT_EQ(numero_error([&] {
                  for (int i = 2; i < 2000; ++i)
                      inserta(*bd, "Clientes", {{"Codigo", i}, {"Razon Social", QString(200, 'x')}});
              }),
              errores::DiscoLleno);
    EXPECT_EQ(numero_error([&] { bd->CommitTrans(); }), errores::ErrorBaseDatos);
    bd->Rollback();
    bd->Execute("PRAGMA max_page_count=1073741823");
    EXPECT_EQ(hecho, QStringList({"fuera", "a", "b"}));
}

// A file attached for the writes it shares with the company file (the folder's ledger) is held
// only once a transaction writes there: while one writes the company file alone, another program
// writes the attached file at once; a transaction that writes both holds both, and its rollback or
// its commit is both files' at once.
TEST_F(BaseDatosCapa, AFileAttachedDeferredIsHeldOnlyOnceWrittenAndCommitsWithTheCompanyFile) {
    {
        // The block closes the ledger before it is attached, so the only hold on it during the
        // test comes from bd.
        auto libro = crea_base("LIBRO.db");
        libro->Execute("CREATE TABLE T (N INTEGER)");
    }
    auto bd = crea_empresa();
    // WHERE 0 matches no row, but as a write statement it still makes SQLite take the write lock
    // of main, and of main alone. An immediate BEGIN would lock the attached file as well and keep
    // other programs out of it.
    bd->adjunta_diferido(ruta("LIBRO.db"), "libro", "UPDATE main.Clientes SET Codigo = Codigo WHERE 0");
    EXPECT_TRUE(bd->adjuntada("libro"));
    // Counts through a separate read-only handle on the file, so it sees what is stored in each
    // file and not what bd holds in its transaction.
    const auto cuenta = [&](const QString& fichero, const QString& sql) { return BaseDatos::abre(fichero, true)->valor_consulta(sql).toInt(); };
    {
        Transaccion t(*bd);
        bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (1, 'Uno')");
        EXPECT_TRUE(bd->escribe_en("main"));
        EXPECT_FALSE(bd->escribe_en("libro"));
        // Only the company file has been written so far, so another program must wait there but
        // gets through to the ledger. After the insert into libro.T it has to wait there too.
        EXPECT_EQ(otro_programa_escribe(ruta("01.MDB")), "espera");
        EXPECT_EQ(otro_programa_escribe(ruta("LIBRO.db")), "escribe");
        bd->Execute("INSERT INTO libro.T VALUES (1)");
        EXPECT_TRUE(bd->escribe_en("libro"));
        EXPECT_EQ(otro_programa_escribe(ruta("LIBRO.db")), "espera");
        // Not confirmed: both files roll back.
    }
    EXPECT_EQ(cuenta(ruta("01.MDB"), "SELECT COUNT(*) FROM Clientes"), 0);
    EXPECT_EQ(cuenta(ruta("LIBRO.db"), "SELECT COUNT(*) FROM T"), 0);
    {
        Transaccion t(*bd);
        bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (1, 'Uno')");
        bd->Execute("INSERT INTO libro.T VALUES (1)");
        t.confirma();
    }
    EXPECT_EQ(cuenta(ruta("01.MDB"), "SELECT COUNT(*) FROM Clientes"), 1);
    EXPECT_EQ(cuenta(ruta("LIBRO.db"), "SELECT COUNT(*) FROM T"), 1);
    // The commit gives the ledger free again, although it stays attached.
    EXPECT_EQ(otro_programa_escribe(ruta("LIBRO.db")), "escribe");
    // Renamed under the connection (kept aside and made again): told, never written into unseen.
    EXPECT_FALSE(bd->movida("libro"));
    ASSERT_TRUE(QFile::rename(ruta("LIBRO.db"), ruta("LIBRO.db.aparte")));
    EXPECT_TRUE(bd->movida("libro"));
}

TEST_F(BaseDatosCapa, AnotherCompanyIsAttachedByItsPathAndCompactionMakesANewFile) {
    // The apostrophe and the space in the file name would break an ATTACH with the path pasted
    // into its text without quoting.
    auto otra = crea_base("Otra Empresa's.MDB");
    crea_clientes(*otra);
    inserta(*otra, "Clientes", {{"Codigo", 5}, {"Razon Social", "De la otra"}});
    auto bd = crea_empresa();
    bd->adjunta("Otra Empresa's.MDB", "origen");
    EXPECT_EQ(
        bd->valor_consulta("SELECT [Razon Social] FROM origen.Clientes WHERE Codigo=5").toString(),
        "De la otra");
    bd->Execute("INSERT INTO Clientes SELECT * FROM origen.Clientes");
    bd->desadjunta("origen");
    // The name for the attached file becomes part of the SQL, where it cannot be bound as a value.
    // Anything that is not a plain name is therefore refused before it reaches SQLite.
    EXPECT_EQ(numero_error([&] { bd->adjunta("01.MDB", "x; DROP TABLE Clientes"); }),
              errores::ValorNoValido);
    EXPECT_EQ(numero_error([&] { bd->adjunta("NoHay.MDB", "x"); }), errores::FicheroNoEncontrado);

    bd->compacta_en("COPIA.MDB");
    auto copia = BaseDatos::abre("COPIA.MDB");
    EXPECT_EQ(
        copia->valor_consulta("SELECT [Razon Social] FROM Clientes WHERE Codigo=5").toString(),
        "De la otra");
    EXPECT_EQ(copia->definicion_tabla("Articulos").Indices.size(), 3u);
    // The copy exists already from the step above, and compacting must not write over it.
    EXPECT_EQ(numero_error([&] { bd->compacta_en("COPIA.MDB"); }), errores::BaseDatosYaExiste);
    // SQLite cannot compact inside a transaction, so this call fails. The search for COPIA2*
    // afterwards includes side files, so nothing half written may stay in the folder.
    bd->BeginTrans();
    EXPECT_NE(numero_error([&] { bd->compacta_en("COPIA2.MDB"); }), 0);
    bd->Rollback();
    const QStringList restos = QDir(carpeta()).entryList({"COPIA2*"}, QDir::Files);
    EXPECT_TRUE(restos.isEmpty()) << restos.join(",").toStdString();
}

TEST_F(BaseDatosCapa, CompanyDatabaseOpensOnDemandAndFillsCombosAndGrids) {
    crea_empresa()->Close();
    // With the file closed and the handle dropped, the first call to base_datos_empresa() has to
    // open the company named in the state and keep the handle there for later calls.
    estado().BaseDatosEmpresa.reset();
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(),
              "Empresa de Pruebas");
    EXPECT_TRUE(estado().BaseDatosEmpresa);
    BaseDatos& bd = base_datos_empresa();
    for (int n : {0, 2, 1})
        inserta(
            bd, "Clientes",
            {{"Codigo", n}, {"Razon Social", QString("Cliente %1").arg(n)}, {"Riesgo", 1500.5}});

    QComboBox combo;
    // The last argument carries both the condition and the order. Client 0 is expected as "0 -
    // [Sin Seleccionar]" and not under its stored name, and it does not add an entry: three
    // clients give three items.
    CargarCombo(&combo, "Clientes", "Codigo", "Razon Social", true, "Codigo >= 0 ORDER BY Codigo");
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "0 - [Sin Seleccionar]");
    EXPECT_EQ(combo.itemText(1), "1 - Cliente 1");
    EXPECT_EQ(combo.itemText(2), "2 - Cliente 2");
    EXPECT_EQ(combo.currentIndex(), 0);
    // Articulos is empty, and the combo still holds the clients. A count of 0 shows that the old
    // items are removed before loading.
    CargarCombo(&combo, "Articulos", "Referencia", "Descripcion", false, {});
    EXPECT_EQ(combo.count(), 0);
    CargarCombo(&combo, "NoHay; DROP TABLE Clientes", "a", "b", false, {});
    EXPECT_TRUE(bd.existe_tabla("Clientes"));

    // The grid starts with five rows, so the later count of 2 shows that it is resized to the
    // result. Its columns are matched by the text of the header: a header that is not a field
    // gives empty cells, and numbers are written with a decimal comma.
    QTableWidget grid(5, 3);
    grid.setHorizontalHeaderLabels({"Razon Social", "NoEsCampo", "Riesgo"});
    MostrarGrid(&grid, "SELECT * FROM Clientes WHERE Codigo > 0 ORDER BY Codigo");
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 0)->text(), "Cliente 1");
    EXPECT_EQ(grid.item(0, 1)->text(), "");
    EXPECT_EQ(grid.item(1, 2)->text(), "1500,5");
    // A query that fails empties the grid, so rows from an earlier query cannot be taken for its
    // result.
    MostrarGrid(&grid, "SELECT * FROM NoHay");
    EXPECT_EQ(grid.rowCount(), 0);

    EjecutarSQLAuxiliar("UPDATE Clientes SET NIF='X' WHERE Codigo=1");
    EjecutarSQLNuevaConexion("UPDATE Clientes SET NIF='Y' WHERE Codigo=2");
    // Its failures are reported, never taken as done.
    EXPECT_EQ(numero_error([] { EjecutarSQLNuevaConexion("UPDATE NoHay SET a=1"); }),
              errores::TablaNoEncontrada);
    // Both updates are read back through the company's main handle, which shows that the two
    // helpers stored their changes in the same file.
    EXPECT_EQ(columna_sql(bd, "SELECT NIF FROM Clientes WHERE Codigo>0 ORDER BY Codigo"),
              QStringList({"X", "Y"}));
    EXPECT_TRUE(msg.registro().empty());
    // The auxiliary connection stays open between calls, so it is closed here and does not hold
    // the file after the test.
    cierra_base_datos_auxiliar();
}

TEST_F(BaseDatosCapa, TablesMadeBySqlTextAreReadLikeTheOthers) {
    auto bd = crea_base("01.MDB");
    // The table is made with plain SQL, so its name for the key, its widths and its collations can
    // be known only from the stored text. The layer must find "valores" there, as SQLite does not
    // use a constraint's name for the index it creates.
    bd->Execute(
        "CREATE TABLE Configuraciones (ID_Configuraciones INTEGER, Seccion VARCHAR(50) COLLATE "
        "NOCASE, "
        "Grupo VARCHAR(50) COLLATE NOCASE, llave VARCHAR(50) COLLATE NOCASE, valor VARCHAR(255), "
        "CONSTRAINT valores PRIMARY KEY (Seccion, Grupo, llave))");
    bd->Execute("CREATE INDEX idx_valor ON Configuraciones (valor)");
    bd->Execute(
        "CREATE TABLE MotivoSalidas (ID INTEGER PRIMARY KEY AUTOINCREMENT, Motivo VARCHAR(255))");
    const DefTabla t = bd->definicion_tabla("Configuraciones");
    ASSERT_EQ(t.Indices.size(), 2u);
    EXPECT_EQ(t.Indices[0].Nombre, "valores");
    EXPECT_EQ(t.Indices[0].Campos, QStringList({"Seccion", "Grupo", "llave"}));
    EXPECT_EQ(t.Indices[1].Nombre, "idx_valor");
    EXPECT_EQ(t.campo("valor")->Tamano, 255);
    EXPECT_TRUE(bd->definicion_tabla("MotivoSalidas").campo("ID")->AutoIncremento);
    bd->Execute("INSERT INTO Configuraciones (Seccion, Grupo, llave, valor) VALUES (?,?,?,?)",
                {"TBAI", "General", "ACTIVAR", "1"});
    auto rs = bd->OpenRecordset("Configuraciones", TipoRecordset::Tabla);
    // The three parts of the key are given in lower case and must find the row stored as TBAI,
    // General, ACTIVAR, in the field order of the key.
    rs->Seek("=", QVariantList{"tbai", "general", "activar"});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->valor("valor").toString(), "1");
    // A rebuild keeps the key and the index under their names.
    bd->mueve_campo("Configuraciones", "valor", 0);
    const DefTabla r = bd->definicion_tabla("Configuraciones");
    EXPECT_EQ(r.Indices[0].Nombre, "valores");
    EXPECT_EQ(r.Indices[1].Nombre, "idx_valor");
    EXPECT_EQ(bd->valor_consulta("SELECT valor FROM Configuraciones").toString(), "1");
}

TEST_F(BaseDatosCapa, AFileReplacedUnderAnOpenConnectionIsOpenedAfresh) {
    // This handle stays open during the renames below. Its connection keeps following the old
    // file, now called ORIGINAL_01.MDB.
    auto vieja = crea_empresa("01.MDB");
    inserta(*vieja, "Clientes", {{"Codigo", 1}});
    auto nueva = crea_base("NUEVA.MDB");
    crea_clientes(*nueva);
    nueva->Close();
    ASSERT_TRUE(QFile::rename(ruta("01.MDB"), ruta("ORIGINAL_01.MDB")));
    ASSERT_TRUE(QFile::rename(ruta("NUEVA.MDB"), ruta("01.MDB")));
    // The path leads to another file now, with an empty table. Sharing connections by name alone
    // would hand out the old one and count 1, so the layer has to notice that the file behind the
    // name has changed.
    EXPECT_EQ(BaseDatos::abre("01.MDB")->valor_consulta("SELECT count(*) FROM Clientes").toInt(),
              0);
    EXPECT_EQ(vieja->valor_consulta("SELECT count(*) FROM Clientes").toInt(), 1);
}

// A Yes/No field takes the words for yes and no as a user types them, accented or not, and reads
// a text stored by another program the same way.
TEST_F(BaseDatosCapa, YesNoFieldsTakeTheirWordsWithOrWithoutAccent) {
    auto bd = crea_base("01.MDB");
    crea_tabla(*bd, "Marcas", {{"Id", TipoCampo::Largo}, {"Marca", TipoCampo::SiNo}});
    // The position in this list becomes the row's Id. Spaces around the word and its letter case
    // do not matter, and an empty text counts as No and not as Null.
    const std::vector<std::pair<QString, bool>> casos{
        {"Sí", true},        {" sí ", true}, {"SI", true},     {"yes", true},
        {"Verdadero", true}, {"no", false},  {"Falso", false}, {"", false}};
    for (std::size_t i = 0; i < casos.size(); ++i)
        inserta(*bd, "Marcas", {{"Id", int(i)}, {"Marca", casos[i].first}});
    const QStringList escritos = columna_sql(*bd, "SELECT Marca FROM Marcas ORDER BY Id");
    ASSERT_EQ(escritos.size(), int(casos.size()));
    // A Yes/No value turned into text gives "true" or "false", which is what columna_sql
    // collected.
    for (std::size_t i = 0; i < casos.size(); ++i)
        EXPECT_EQ(escritos[int(i)], casos[i].second ? "true" : "false")
            << casos[i].first.toStdString();

    // Row 5 was stored from "no". The text is written inside the SQL, so it bypasses the
    // conversion that a recordset or inserta would make, and the word itself lands in the file.
    // Reading must therefore understand it too.
    bd->Execute("UPDATE Marcas SET Marca = 'Sí' WHERE Id = 5");
    auto rs = bd->OpenRecordset("SELECT Marca FROM Marcas WHERE Id = 5");
    EXPECT_EQ(rs->valor(0), QVariant(true));
}
