/*
 * Checks the ways of reading and editing rows of a BaseDatos against each other, mostly by running
 * one statement through two readers and comparing values and types. Recordsets are tested for
 * being editable, for keeping their place while rows change under them and for seeing new columns.
 * The forward readers recorre_consulta, recorre_consulta_directa and LecturaConsulta must agree on
 * the values they give. Each test makes its own database with crea_empresa and inserts the rows it
 * needs, so the expected codes and counts depend only on the inserts of that test. SQLite is also
 * used directly, to count rows read and to change a table from a second connection.
 */
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/FilaConsulta.h"
#include "core/text/Formato.h"

#include <QDate>
#include <sqlite3.h>

using namespace tarnex;
using namespace tarnex::pruebas;

class DatosRecordsets : public PruebaTarnex {};

TEST_F(DatosRecordsets, WhetherAResultCanBeEditedComesFromTheStatement) {
    auto bd = crea_empresa();
    inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}, {"NIF", "UNION"}});
    inserta(*bd, "Clientes", {{"Codigo", 2}, {"Razon Social", "Uno"}, {"NIF", "B2"}});
    // The third statement below takes only the clients found in an invoice. Without this row it
    // would give no record, and Edit needs a current one.
    inserta(*bd, "Cabecera Facturas de Venta", {{"Numero", 1}, {"Cliente", 2}});
    bd->Execute("CREATE VIEW Vista AS SELECT * FROM Clientes");

    // Words inside strings, names and comments say nothing of the statement.
    for (const char* sql : {
             "SELECT * FROM Clientes WHERE NIF <> 'JOIN' OR NIF = 'GROUP BY'",
             "/* DISTINCT */ SELECT Codigo AS [Group], \"Razon Social\" FROM Clientes c",
             "SELECT Codigo, NIF FROM Clientes WHERE Codigo IN "
             "(SELECT Cliente FROM [Cabecera Facturas de Venta] GROUP BY Cliente)",
             "SELECT ALL * FROM Clientes -- UNION SELECT 1",
         }) {
        auto rs = bd->OpenRecordset(sql);
        EXPECT_TRUE(rs->Actualizable()) << sql;
        rs->Edit();
        // Writing a field's own value back goes through the whole edit and leaves the data as it
        // was for the statements that follow.
        rs->fija(1, rs->valor(1));
        rs->Update();
    }
    // What does not give one row of one table per result row cannot be edited.
    for (const char* sql : {
             "SELECT DISTINCT [Razon Social] FROM Clientes",
             "SELECT [Razon Social] FROM Clientes GROUP BY [Razon Social]",
             "SELECT Codigo FROM Clientes UNION SELECT Codigo FROM Clientes",
             "SELECT Codigo FROM (SELECT * FROM Clientes)",
             "SELECT c.Codigo FROM Clientes c, Clientes d WHERE d.Codigo = c.Codigo",
             "SELECT * FROM Vista",
             "WITH t AS (SELECT * FROM Clientes) SELECT * FROM t",
             "DELETE FROM Clientes WHERE Codigo = 99 RETURNING *",
         }) {
        auto rs = bd->OpenRecordset(sql);
        EXPECT_FALSE(rs->Actualizable()) << sql;
        // The columns are known even when no row comes: no client has code 99, yet RETURNING *
        // still gives the fields of Clientes.
        EXPECT_EQ(rs->Campos() > 0, true) << sql;
    }
    // Opening the DELETE as a recordset took no row, and the edits above added none.
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM Clientes").toInt(), 2);
}

// Taken by type without a QVariant, odd stored values included: each column gives the value the
// row-at-a-time reading gives, of the same type, and that value's text.
TEST_F(DatosRecordsets, RowsReadByTypeGiveTheValuesOfTheRowsReadOneAtATime) {
    auto bd = crea_empresa();
    // SQLite does not enforce these declared types: a value that cannot be converted to the
    // column's affinity is kept in its own type. That is how the odd values below get in.
    bd->Execute("CREATE TABLE Raros (T VARCHAR(20), M LONGTEXT, B TINYINT, E SMALLINT, L INTEGER, S FLOAT, "
                "D DOUBLE, C CURRENCY, F DATETIME, SN BOOLEAN, X BLOB)");
    bd->Execute("INSERT INTO Raros VALUES ('uno', 'largo', 7, -3, 5000000000, 1.5, 2.25, 1.23456, '2024-03-05', 1, "
                "x'0102')");
    // Here 12 becomes the text '12' and '8' the number 8, while 2.5 stays a real in a SMALLINT and
    // 'abc', '1,5' and 'x' stay texts in numeric columns.
    bd->Execute("INSERT INTO Raros VALUES (12, x'41', '8', 2.5, 'abc', '1,5', 'x', 3, '2024-03-05 10:20:30', 'si', 'b')");
    bd->Execute("INSERT INTO Raros VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, ' 2024-03-05', NULL, NULL)");
    // DATETIME has numeric affinity, so '20240305' is stored as the integer 20240305, and the
    // dates with dashes stay text. The value for L is one below the smallest 32-bit integer.
    for (const char* f : {"'2024-02-30'", "'0000-01-01'", "45000.5", "'2024-3-05x'", "'20240305'", "'10:20'"})
        bd->Execute(QStringLiteral("INSERT INTO Raros (F, L) VALUES (%1, -2147483649)").arg(QLatin1String(f)));
    // The last three columns are expressions, which have no declared type to guide the conversion.
    const QString sql = "SELECT T, M, B, E, L, S, D, C, F, SN, X, L + 1, S * 2, T || 'x' FROM Raros";
    std::vector<std::vector<QVariant>> esperadas;
    bd->recorre_consulta(sql, {}, [&](std::vector<QVariant>& f) { esperadas.push_back(f); });
    std::size_t fila = 0;
    // Counts the values that come by type, nulls included, over all the rows.
    int por_tipo = 0;
    // A failed ASSERT inside the lambda leaves only that call, not the test, and the walk may go
    // on to the next row.
    recorre_consulta_directa(*bd, sql, {}, [&](const FilaConsulta& f) {
        ASSERT_LT(fila, esperadas.size());
        ASSERT_EQ(static_cast<std::size_t>(f.columnas()), esperadas[fila].size());
        // The whole row at once reads each column as the column alone does.
        std::vector<FilaConsulta::ValorLeido> todos(static_cast<std::size_t>(f.columnas()));
        f.lee_fila(todos.data());
        for (int c = 0; c < f.columnas(); ++c) {
            qint64 n = 0;
            double d = 0;
            QString t;
            QVariant v;
            const FilaConsulta::Clase clase = f.lee(c, n, d, t);
            const FilaConsulta::ValorLeido& w = todos[static_cast<std::size_t>(c)];
            EXPECT_EQ(w.clase, clase) << fila << "," << c;
            // A date travels in the integer slot, as its Julian day: 2024-03-05 is 2460375.
            if (clase == FilaConsulta::Entero || clase == FilaConsulta::Fecha) EXPECT_EQ(w.entero, n) << fila << "," << c;
            if (clase == FilaConsulta::Doble) EXPECT_EQ(w.doble, d) << fila << "," << c;
            // lee_fila gives text as UTF-8 bytes with a length, so it is decoded before being
            // compared with the QString that lee fills.
            if (clase == FilaConsulta::Texto) EXPECT_EQ(QString::fromUtf8(w.utf8, w.largo), t) << fila << "," << c;
            switch (clase) {
                case FilaConsulta::Nulo: break;
                case FilaConsulta::Entero:
                    // An integer is an int when it fits and a qlonglong otherwise. With L =
                    // -2147483649, L + 1 is -2147483648 and fits, while L itself does not.
                    v = n == static_cast<int>(n) ? QVariant(static_cast<int>(n)) : QVariant(static_cast<qlonglong>(n));
                    break;
                case FilaConsulta::Doble: v = d; break;
                case FilaConsulta::Texto: v = t; break;
                case FilaConsulta::Fecha: v = QDate::fromJulianDay(n); break;
                // Takes away in advance the increment after the switch, so a value fetched as a
                // QVariant is not counted.
                case FilaConsulta::Otro: v = f.valor(c); --por_tipo; break;
            }
            ++por_tipo;
            const QVariant& e = esperadas[fila][static_cast<std::size_t>(c)];
            // The type is compared apart because QVariant's equality converts between numbers: an
            // int 1 equals a double 1.0.
            EXPECT_EQ(v.typeId(), e.typeId()) << fila << "," << c;
            EXPECT_EQ(v, e) << fila << "," << c;
            // Its text is the one its value shows.
            EXPECT_EQ(f.texto(c), formatea(e)) << fila << "," << c;
            EXPECT_EQ(f.nula(c), e.isNull()) << fila << "," << c;
        }
        ++fila;
    });
    // Catches a direct reading that ends early, which the checks inside the lambda cannot see.
    EXPECT_EQ(fila, esperadas.size());
    // The first row, all plain values, comes by type but for its Yes/No and binary fields.
    EXPECT_GE(por_tipo, 12);
}

TEST_F(DatosRecordsets, RowsReadOneAtATimeComeTypedAsARecordsetGivesThem) {
    auto bd = crea_empresa();
    inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}});
    inserta(*bd, "Cabecera Facturas de Venta", {{"Numero", 1}, {"Cliente", 1}, {"Fecha", QDate(2024, 3, 5)}});
    // No client and no date: the LEFT JOIN still gives the row, with nulls.
    inserta(*bd, "Cabecera Facturas de Venta", {{"Numero", 2}});
    inserta(*bd, "Cabecera Facturas de Venta", {{"Numero", 3}, {"Cliente", 1}});
    const QString sql = "SELECT C.Numero, C.Fecha, L.[Razon Social], C.Cliente * 2.5 FROM [Cabecera Facturas de Venta] C "
                        "LEFT JOIN Clientes L ON L.Codigo = C.Cliente WHERE C.Numero <= ? ORDER BY C.Numero DESC";
    std::vector<std::vector<QVariant>> filas;
    bd->recorre_consulta(sql, {2}, [&](std::vector<QVariant>& f) { filas.push_back(f); });
    auto rs = bd->OpenRecordset(sql, TipoRecordset::Dinamico, {2});
    ASSERT_EQ(static_cast<long>(filas.size()), rs->RecordCount());
    for (const auto& f : filas) {
        ASSERT_EQ(static_cast<int>(f.size()), rs->Campos());
        for (int c = 0; c < rs->Campos(); ++c) {
            EXPECT_EQ(f[static_cast<std::size_t>(c)].typeId(), rs->valor(c).typeId()) << c;
            EXPECT_EQ(f[static_cast<std::size_t>(c)], rs->valor(c)) << c;
        }
        rs->MoveNext();
    }
    // The order is descending and invoice 3 is filtered out, so row 0 is invoice 2 and row 1 is
    // invoice 1, whose client 1 times 2.5 gives 2.5.
    EXPECT_TRUE(filas[0][1].isNull());
    EXPECT_EQ(filas[1][1], QVariant(QDate(2024, 3, 5)));
    EXPECT_EQ(filas[1][3].toDouble(), 2.5);

    // Read forward with each value converted when asked for: the same values, columns found by
    // name whatever the letter case, nothing for a missing one, and no row past the last.
    LecturaConsulta l(*bd, sql, {2});
    // Columns can be looked up before the first call to siguiente.
    EXPECT_EQ(l.posicion("razon social"), 2);
    EXPECT_EQ(l.posicion("Total"), -1);
    std::size_t n = 0;
    while (l.siguiente()) {
        ASSERT_LT(n, filas.size());
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(l.valor(c).typeId(), filas[n][static_cast<std::size_t>(c)].typeId()) << c;
            EXPECT_EQ(l.valor(c), filas[n][static_cast<std::size_t>(c)]) << c;
        }
        // The -1 that posicion returns for a missing column can be passed on to valor, which gives
        // an invalid QVariant.
        EXPECT_FALSE(l.valor(-1).isValid());
        ++n;
    }
    EXPECT_EQ(n, filas.size());
    // SQLite starts a finished statement again when it is stepped once more, so the end must hold
    // on a second call.
    EXPECT_FALSE(l.siguiente());
}

namespace {

// Callback for sqlite3_trace_v2, which hands back as second argument the pointer it was registered
// with, here the int to increment.
int contar_fila(unsigned, void* n, void*, void*) {
    ++*static_cast<int*>(n);
    return 0;
}

}  // namespace

TEST_F(DatosRecordsets, EditingATableRecordsetRowByRowKeepsItsRowOrder) {
    auto bd = crea_empresa();
    constexpr int N = 300;
    {
        Transaccion carga(*bd);
        for (int n = 1; n <= N; ++n)
            inserta(*bd, "Clientes", {{"Codigo", n}, {"Razon Social", QString("C%1").arg(n)}});
        carga.confirma();
    }
    // Rows read by every statement of the walk: the row order is read once, not at every move.
    int filas = 0;
    sqlite3* h = bd->conexion()->h();
    // The trace belongs to the connection, so it counts the rows of whatever statements the
    // recordset runs on it.
    sqlite3_trace_v2(h, SQLITE_TRACE_ROW, contar_fila, &filas);
    auto rs = bd->OpenRecordset("Clientes", TipoRecordset::Tabla);
    int vistos = 0;
    Transaccion t(*bd);
    for (; !rs->Eof(); rs->MoveNext(), ++vistos) {
        rs->Edit();
        rs->fija("Riesgo", vistos * 1.5);
        rs->Update();
    }
    t.confirma();
    // The callback writes to a local variable, so it is removed once the walk is over.
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    EXPECT_EQ(vistos, N);
    // The limit is 1500 rows. Reading the order of 300 rows again at each of 300 moves would take
    // about 90000.
    EXPECT_LT(filas, 5 * N);
    EXPECT_EQ(bd->valor_consulta("SELECT Riesgo FROM Clientes WHERE Codigo = ?", {N}).toDouble(),
              (N - 1) * 1.5);

    // A change of a field of the current index moves the row, and the walk goes on from there.
    rs->setIndex("Razon Social");
    // Seek searches by the current index, so setIndex comes first.
    rs->Seek("=", "C200");
    rs->Edit();
    rs->fija("Razon Social", "C0");  // now the first one
    rs->Update();
    // The record edited stays current at its new place: next comes C1, and going back returns to
    // client 200.
    rs->MoveNext();
    EXPECT_EQ(rs->valor("Razon Social").toString(), "C1");
    rs->MovePrevious();
    EXPECT_EQ(rs->valor("Codigo").toInt(), 200);
}

TEST_F(DatosRecordsets, ATableChangedByAnotherConnectionIsReadAsItIsNow) {
    auto bd = crea_empresa();
    inserta(*bd, "Clientes", {{"Codigo", 1}});
    // Reads the table once before the change, so that this connection has already met the
    // definition without Zona.
    EXPECT_EQ(bd->OpenRecordset("Clientes", TipoRecordset::Tabla)->posicion_campo("Zona"), -1);

    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(bd->Name().toUtf8().constData(), &otro, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(otro,
                           "ALTER TABLE Clientes ADD COLUMN Zona VARCHAR(10);"
                           "UPDATE Clientes SET Zona = 'Norte'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(otro);

    auto rs = bd->OpenRecordset("Clientes", TipoRecordset::Tabla);
    EXPECT_EQ(rs->valor("Zona").toString(), "Norte");
    EXPECT_TRUE(bd->definicion_tabla("Clientes").campo("Zona"));

    // This connection's own change, inside its transaction.
    Transaccion t(*bd);
    bd->Execute("ALTER TABLE Clientes ADD COLUMN Ruta VARCHAR(10) COLLATE NOCASE");
    // The new column is seen before the transaction is confirmed.
    EXPECT_GE(bd->OpenRecordset("Clientes", TipoRecordset::Tabla)->posicion_campo("Ruta"), 0);
    t.confirma();
}

TEST_F(DatosRecordsets, AnEditableResultSortedByPositionSortsByTheColumnNamed) {
    auto bd = crea_empresa();
    inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Zeta"}});
    inserta(*bd, "Clientes", {{"Codigo", 2}, {"Razon Social", "Alfa"}});
    inserta(*bd, "Clientes", {{"Codigo", 3}, {"Razon Social", "Mu"}});
    struct Caso {
        const char* sql;
        std::vector<int> codigos;
    };
    // By name the clients run Alfa (2), Mu (3), Zeta (1). In the last case Codigo % 2 is 0 for
    // client 2 and 1 for the others, which the position 1 then sorts by code: 2, 1, 3.
    for (const Caso& c : {
             Caso{"SELECT Codigo, [Razon Social] FROM Clientes ORDER BY 2", {2, 3, 1}},
             Caso{"SELECT Codigo, [Razon Social] FROM Clientes ORDER BY 2 DESC, 1", {1, 3, 2}},
             Caso{"SELECT Codigo, [Razon Social] FROM Clientes ORDER BY 1 DESC LIMIT 2", {3, 2}},
             // A number that is not a whole term is a value, not a position.
             Caso{"SELECT Codigo, [Razon Social] FROM Clientes ORDER BY Codigo % 2, 1", {2, 1, 3}},
         }) {
        auto rs = bd->OpenRecordset(c.sql);
        EXPECT_TRUE(rs->Actualizable()) << c.sql;
        std::vector<int> vistos;
        for (; !rs->Eof(); rs->MoveNext()) vistos.push_back(rs->valor("Codigo").toInt());
        EXPECT_EQ(vistos, c.codigos) << c.sql;
    }
    // The row edited is the row shown.
    auto rs = bd->OpenRecordset("SELECT Codigo, [Razon Social] FROM Clientes ORDER BY 2");
    rs->Edit();
    // Field numbers start at 0 and ORDER BY positions at 1, so this is the same column. In table
    // order the first row would be client 1, and the edit would reach the wrong record.
    rs->fija(1, QStringLiteral("Alfa2"));
    rs->Update();
    EXPECT_EQ(bd->valor_consulta("SELECT [Razon Social] FROM Clientes WHERE Codigo = 2").toString(), "Alfa2");
}
