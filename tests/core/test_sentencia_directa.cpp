/*
 * Runs SQL typed as text through ejecuta_sentencia_directa and checks what is refused, what comes
 * back and what is left in the file. Rows are not returned at once: the result's filas reads them
 * on request with lee(start, count). For a change, the result instead tells the statement's kind,
 * the tables and the number of records, with filas set only when RETURNING gives rows.
 * lector_tabla offers the same paged reading over a whole table in rowid order.
 */
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/SentenciaDirecta.h"

#include <QDir>
#include <QFile>

using namespace tarnex;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytes(const QString& f) {
    QFile a(f);
    return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
}

// Makes one string per row with the cells joined by '|'. A null cell leaves nothing between the
// bars, as in "2|Dos||true".
QStringList textos(const std::vector<QVariantList>& filas) {
    QStringList r;
    for (const QVariantList& f : filas) {
        QStringList c;
        for (const QVariant& v : f) c << v.toString();
        r << c.join('|');
    }
    return r;
}

}  // namespace

class SentenciaDirecta : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd_ = pruebas::crea_empresa("01.MDB");
        // Each client leaves unset a field that the other fills, so the queries below show both a
        // null Riesgo and an Inactivo that reads false without having been given.
        pruebas::inserta(*bd_, "Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}, {"Riesgo", 10.5}});
        pruebas::inserta(*bd_, "Clientes", {{"Codigo", 2}, {"Razon Social", "Dos"}, {"Inactivo", true}});
    }
    std::shared_ptr<BaseDatos> bd_;
};

TEST_F(SentenciaDirecta, RefusedOrFailingStatementsLeaveTheFileAsItWas) {
    struct Caso {
        const char* sql;
        long numero;  // 0: whatever the engine says
    };
    const Caso casos[] = {
        {"SELECT 1; DROP TABLE Clientes", errores::OperacionNoAdmitida},
        {"DELETE FROM Clientes; garbage", errores::OperacionNoAdmitida},
        {"ATTACH 'x.db' AS y", errores::OperacionNoAdmitida},
        {"DETACH DATABASE main", errores::OperacionNoAdmitida},
        {"VACUUM", errores::OperacionNoAdmitida},
        {"/* antes */ vacuum INTO 'y.db'", errores::OperacionNoAdmitida},
        {"PRAGMA journal_mode=WAL", errores::OperacionNoAdmitida},
        {"PRAGMA main.writable_schema = 1", errores::OperacionNoAdmitida},
        {"PRAGMA user_version(7)", errores::OperacionNoAdmitida},
        {"BEGIN", errores::OperacionNoAdmitida},
        {"SAVEPOINT uno", errores::OperacionNoAdmitida},
        {"SELECT load_extension('x')", errores::OperacionNoAdmitida},
        {"SELECT * FROM pragma_journal_mode('wal')", 0},
        {"SELECTT * FROM Clientes", 0},
        {"UPDATE Clientes SET NoExiste = 1", 0},
        {"INSERT INTO Clientes (Codigo) VALUES (1)", errores::ClaveDuplicada},
    };
    // The fixture's connection is let go before the bytes are taken, and the test's own before
    // they are compared, so both snapshots are of a file these handles no longer hold.
    bd_.reset();
    const QByteArray antes = bytes(ruta("01.MDB"));
    auto bd = BaseDatos::abre("01.MDB");
    for (const Caso& c : casos) {
        try {
            // A query runs when its rows are read.
            if (auto r = ejecuta_sentencia_directa(bd, c.sql); r.filas) r.filas->lee(0, 10);
            // Reached only when neither running nor reading threw. It records the failure and lets
            // the loop try the remaining statements.
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const ErrorTarnex& e) {
            if (c.numero) EXPECT_EQ(e.numero(), c.numero) << c.sql;
        }
    }
    // Asked on the connection that ran the refused statements, so a journal mode changed only
    // there would show too.
    EXPECT_EQ(bd->valor_consulta("PRAGMA journal_mode").toString().toLower(), "delete");
    bd.reset();
    EXPECT_EQ(bytes(ruta("01.MDB")), antes);
    // The folder listing shows that neither ATTACH nor VACUUM INTO created a file and that no
    // journal stayed behind.
    EXPECT_EQ(QDir(carpeta()).entryList(QDir::Files), QStringList({"01.MDB"}));
}

TEST_F(SentenciaDirecta, QueriesAreReadWhenAskedForAndPagesFollowEachOther) {
    for (const char* sql : {"SELECT Codigo, [Razon Social], Riesgo, Inactivo FROM Clientes ORDER BY Codigo;",
                            "-- los clientes\nSELECT Codigo, [Razon Social], Riesgo, Inactivo FROM Clientes "
                            "ORDER BY Codigo /* fin */"}) {
        ResultadoDirecto r = ejecuta_sentencia_directa(bd_, sql);
        EXPECT_FALSE(r.cambio);
        EXPECT_EQ(r.orden, "SELECT");
        ASSERT_TRUE(r.filas);
        EXPECT_EQ(r.filas->columnas(), QStringList({"Codigo", "Razon Social", "Riesgo", "Inactivo"}));
        const auto todas = r.filas->lee(0, 10);
        EXPECT_EQ(textos(todas), QStringList({"1|Uno|10.5|false", "2|Dos||true"}));
        // The cell keeps the column's declared type. A bare integer would have read "1" and not
        // "true".
        EXPECT_EQ(todas[1][3].typeId(), QMetaType::Bool);
        EXPECT_EQ(textos(r.filas->lee(1, 10)), QStringList({"2|Dos||true"}));
        // A start equal to the number of rows is just past the end and gives an empty page, not an
        // error.
        EXPECT_TRUE(r.filas->lee(2, 10).empty());
    }
    // Reading PRAGMAs pass.
    auto info = ejecuta_sentencia_directa(bd_, "PRAGMA table_info(Clientes)");
    ASSERT_TRUE(info.filas);
    EXPECT_EQ(info.filas->lee(0, 100).size(), 5u);
    // Text with only a comment holds no statement. It is accepted and gives no rows.
    EXPECT_FALSE(ejecuta_sentencia_directa(bd_, "  -- nada\n").filas);
}

TEST_F(SentenciaDirecta, ChangesTellWhatTheyWroteAndGiveBackReturnedRows) {
    ResultadoDirecto r = ejecuta_sentencia_directa(bd_, "UPDATE Clientes SET NIF = 'B1' WHERE Codigo > 0");
    EXPECT_TRUE(r.cambio);
    EXPECT_EQ(r.orden, "UPDATE");
    EXPECT_EQ(r.tablas, QStringList({"Clientes"}));
    EXPECT_EQ(r.registros, 2);
    // Without RETURNING there is nothing to read, so filas stays null; it must be tested before
    // use.
    EXPECT_FALSE(r.filas);
    EXPECT_EQ(bd_->valor_consulta("SELECT count(*) FROM Clientes WHERE NIF = 'B1'").toInt(), 2);

    r = ejecuta_sentencia_directa(bd_, "DELETE FROM Clientes WHERE Codigo = 2 RETURNING Codigo, [Razon Social]");
    EXPECT_EQ(r.registros, 1);
    ASSERT_TRUE(r.filas);
    EXPECT_EQ(textos(r.filas->lee(0, 10)), QStringList({"2|Dos"}));
    EXPECT_EQ(textos(r.filas->lee(0, 10)), QStringList({"2|Dos"}));  // read again, not run again
    EXPECT_EQ(bd_->valor_consulta("SELECT count(*) FROM Clientes").toInt(), 1);

    r = ejecuta_sentencia_directa(bd_, "CREATE TABLE Notas (Texto VARCHAR(20) COLLATE NOCASE)");
    EXPECT_TRUE(r.cambio);
    EXPECT_EQ(r.tablas, QStringList({"Notas"}));
    EXPECT_TRUE(bd_->existe_tabla("Notas"));
    ejecuta_sentencia_directa(bd_, "DROP TABLE Notas");
    EXPECT_FALSE(bd_->existe_tabla("Notas"));
}

TEST_F(SentenciaDirecta, ATableIsReadPageByPageInStoredOrder) {
    bd_->BeginTrans();
    for (int i = 3; i <= 1000; ++i) bd_->Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (?, ?)", {i, QString::number(i)});
    bd_->CommitTrans();
    // Removes the 142 multiples of 7 up to 1000 and leaves 858 rows with gaps, so a row's position
    // can no longer be worked out from its code.
    bd_->Execute("DELETE FROM Clientes WHERE Codigo % 7 = 0");
    QStringList esperados;
    auto todos = bd_->OpenRecordset("SELECT Codigo FROM Clientes ORDER BY rowid");
    for (; !todos->Eof(); todos->MoveNext()) esperados << todos->valor("Codigo").toString();

    // The name is given in lower case on purpose: the table is found whatever the case.
    auto lector = lector_tabla(bd_, "clientes");
    EXPECT_EQ(lector->columnas().first(), "Codigo");
    QStringList leidos;
    for (qint64 desde = 0;; desde += 100) {
        const auto pagina = lector->lee(desde, 100);
        for (const auto& f : pagina) leidos << f[0].toString();
        // A short page marks the end. Here eight full pages are followed by one of 58; with an
        // exact multiple of 100, an empty page would end the loop.
        if (pagina.size() < 100) break;
    }
    EXPECT_EQ(leidos, esperados);
    // A page asked for out of order (no page before it was read) gives the same rows.
    auto otro = lector_tabla(bd_, "Clientes");
    // Position 500 counts from zero over the remaining rows. 83 codes are gone up to that point,
    // so the row there is client 584.
    EXPECT_EQ(otro->lee(500, 3)[0][0].toString(), esperados[500]);
    // The first reader has already reached the end, so this also checks that it can go back.
    EXPECT_EQ(lector->lee(500, 3)[0][0].toString(), esperados[500]);
    // An unknown table is reported when the reader is made, before any page is asked for.
    EXPECT_THROW(lector_tabla(bd_, "NoExiste"), ErrorTarnex);
}
