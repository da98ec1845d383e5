// The search index of a table: what it is asked for a LIKE pattern, that it never leaves out a
// row the LIKE of the search finds, and that writes, table changes and repairs keep it.

#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/IndiceBusqueda.h"

#include <QSet>
#include <map>
#include <vector>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

class IndiceBusqueda : public PruebaTarnex {
protected:
    std::shared_ptr<BaseDatos> articulos() {
        auto bd = BaseDatos::crea(QStringLiteral("01.MDB"));
        DefTabla t;
        t.Nombre = QStringLiteral("Articulos");
        t.Campos = {{"Referencia", TipoCampo::Texto, 13},
                    {"Descripcion", TipoCampo::Texto, 40},
                    {"Stock", TipoCampo::Doble, 0}};
        t.Indices = {{"ART_REF", {"Referencia"}, true, true}};
        bd->crea_tabla(t);
        alta(*bd, "A1", "Tornillo inoxidable");
        alta(*bd, "A2", "Tuerca");
        crea_indice_busqueda(*bd, QStringLiteral("Articulos"),
                             {QStringLiteral("Referencia"), QStringLiteral("Descripcion")});
        return bd;
    }
    static void alta(BaseDatos& bd, const char* ref, const QString& descripcion) {
        bd.Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Stock) VALUES (?, ?, 0)"),
                   {QString::fromUtf8(ref), descripcion});
    }
    // The references a "contains" search through the index finds in a column.
    static QStringList candidatos(BaseDatos& bd, const QString& tabla, const QString& columna,
                                  const QString& texto) {
        const QString q = consulta_indice_busqueda(u'%' + texto + u'%');
        if (q.isEmpty()) return {QStringLiteral("(sin índice)")};
        auto rs = bd.OpenRecordset(
            QStringLiteral("SELECT Referencia FROM %1 WHERE rowid IN (%2) AND %3 LIKE ? ESCAPE '\\' "
                           "ORDER BY Referencia")
                .arg(cita_identificador(tabla), filas_indice_busqueda(tabla, columna), cita_identificador(columna)),
            TipoRecordset::Dinamico, {q, u'%' + texto + u'%'});
        QStringList r;
        for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString();
        return r;
    }
};

TEST_F(IndiceBusqueda, TheIndexIsAskedForTheTrigramsOfLiteralRunsOfThreeOrMore) {
    const std::vector<std::pair<QString, QString>> casos = {
        {"%inox%", R"("ino" AND "nox")"},
        {"%ab%", ""},
        {"%a%", ""},
        {"%ab_cd%", ""},
        {"%ab%cde%", R"("cde")"},
        {"%a_bcd%", R"("bcd")"},
        {R"(%a\%b%)", R"("a%b")"},
        {R"(%a\_\\%)", R"("a_\")"},
        {"%pe\"ña%", R"("pe""" AND "e""ñ" AND """ña")"},
        {"%INOX ino%", R"("INO" AND "NOX" AND "OX " AND "X i" AND " in")"},
        // Characters the index may fold otherwise than the search cut the runs.
        {QStringLiteral("%ab\u0432cd%"), ""},
        {QStringLiteral("%\u03A9mega%"), R"("meg" AND "ega")"},
    };
    for (const auto& [patron, esperado] : casos)
        EXPECT_EQ(consulta_indice_busqueda(patron), esperado) << patron.toStdString();
}

// Every character the index answers for folds there as the LIKE of the search folds it: no row
// that the search finds is left out by the index, whatever letter case or script it holds.
TEST_F(IndiceBusqueda, NoCharacterTheIndexAnswersForLosesARowTheSearchFinds) {
    auto bd = BaseDatos::crea(QStringLiteral("01.MDB"));
    bd->crea_tabla(DefTabla{QStringLiteral("T"), {{"Texto", TipoCampo::Texto, 10}}, {}});
    crea_indice_busqueda(*bd, QStringLiteral("T"), {QStringLiteral("Texto")});
    // Every character of the plane, by what the search folds it to; the rows are those that a
    // pattern of an indexed character finds.
    std::map<QString, std::vector<char32_t>> por_pliegue;
    for (char32_t c = 0x20; c < 0x10000; ++c)
        if (c < 0xD800 || c >= 0xE000) por_pliegue[QString::fromUcs4(&c, 1).toCaseFolded()].push_back(c);
    {
        Transaccion tr(*bd);
        for (char32_t p = 0; p < 0x10000; ++p) {
            if (!caracter_indexable(p)) continue;
            for (char32_t c : por_pliegue[QString::fromUcs4(&p, 1).toCaseFolded()])
                bd->Execute(QStringLiteral("INSERT OR IGNORE INTO T (rowid, Texto) VALUES (?, ?)"),
                            {static_cast<qlonglong>(c), QStringLiteral("aa") + QString::fromUcs4(&c, 1)});
        }
        tr.confirma();
    }
    pon_al_dia_indice_busqueda(*bd, QStringLiteral("T"));
    ASSERT_EQ(bd->valor_consulta("SELECT count(*) FROM \"T.busqueda_pendientes\"").toInt(), 0);
    int comprobados = 0;
    for (char32_t p = 0; p < 0x10000; ++p) {
        if (!caracter_indexable(p)) continue;
        const QString letra = QString::fromUcs4(&p, 1);
        const bool especial = letra == QLatin1String("%") || letra == QLatin1String("_") ||
                              letra == QLatin1String("\\");
        const QString q = consulta_indice_busqueda(QStringLiteral("%aa") + (especial ? QStringLiteral("\\") : QString()) +
                                                   letra + u'%');
        ASSERT_FALSE(q.isEmpty());
        QSet<qlonglong> hallados;
        auto rs = bd->OpenRecordset(QStringLiteral("SELECT rowid FROM \"T.busqueda\" WHERE Texto MATCH ?"),
                                    TipoRecordset::Dinamico, {q});
        for (; !rs->Eof(); rs->MoveNext()) hallados.insert(rs->valor(0).toLongLong());
        for (char32_t c : por_pliegue[letra.toCaseFolded()])
            EXPECT_TRUE(hallados.contains(static_cast<qlonglong>(c)))
                << "U+" << std::hex << static_cast<unsigned>(c) << " buscando U+" << static_cast<unsigned>(p);
        ++comprobados;
    }
    EXPECT_GT(comprobados, 500);
}

TEST_F(IndiceBusqueda, WritesTableChangesAndRepairsKeepIt) {
    auto bd = articulos();
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "INOX"), QStringList{"A1"});
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "ab"), QStringList{"(sin índice)"});
    // Only the table itself is listed.
    EXPECT_EQ(bd->TableDefs(), QStringList{"Articulos"});

    alta(*bd, "A3", QStringLiteral("Tuerca ñandú"));
    bd->Execute("UPDATE Articulos SET Descripcion = 'Arandela' WHERE Referencia = 'A2'");
    bd->Execute("UPDATE Articulos SET Stock = 5");
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "tuerca"), QStringList{"A3"});
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", QStringLiteral("ÑAN")), QStringList{"A3"});
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "arandela"), QStringList{"A2"});
    bd->Execute("DELETE FROM Articulos WHERE Referencia = 'A1'");
    EXPECT_TRUE(candidatos(*bd, "Articulos", "Descripcion", "inox").isEmpty());
    // The notes reach the index, which then answers alone.
    pon_al_dia_indice_busqueda(*bd, "Articulos");
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM \"Articulos.busqueda_pendientes\"").toInt(), 0);
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", QStringLiteral("ÑAN")), QStringList{"A3"});
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "arandela"), QStringList{"A2"});
    EXPECT_TRUE(candidatos(*bd, "Articulos", "Descripcion", "tuerca inox").isEmpty());
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM \"Articulos.busqueda\" WHERE Descripcion MATCH '\"tue\"'")
                  .toInt(),
              1);

    // A rebuild of the table (a wider field), a renamed field and a renamed table.
    DefCampo ancho(QStringLiteral("Descripcion"), TipoCampo::Texto, 60);
    bd->modifica_campo("Articulos", "Descripcion", ancho);
    alta(*bd, "A4", "Tornillo largo");
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "tornillo"), QStringList{"A4"});
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "arandela"), QStringList{"A2"});
    bd->renombra_campo("Articulos", "Descripcion", "Nombre");
    EXPECT_EQ(columnas_indice_busqueda(*bd, "Articulos"), (QStringList{"Referencia", "Nombre"}));
    bd->Execute("UPDATE Articulos SET Nombre = 'Tornillo corto' WHERE Referencia = 'A2'");
    EXPECT_EQ(candidatos(*bd, "Articulos", "Nombre", "tornillo"), (QStringList{"A2", "A4"}));
    bd->renombra_tabla("Articulos", "Piezas");
    EXPECT_EQ(candidatos(*bd, "Piezas", "Nombre", "tornillo"), (QStringList{"A2", "A4"}));
    EXPECT_EQ(bd->TableDefs(), QStringList{"Piezas"});

    // A copy carries it; a repair fills it again from the table.
    bd->compacta_en(ruta("02.MDB"));
    auto copia = BaseDatos::abre(QStringLiteral("02.MDB"));
    pon_al_dia_indice_busqueda(*copia, "Piezas");
    copia->Execute("INSERT INTO \"Piezas.busqueda\" (\"Piezas.busqueda\") VALUES ('delete-all')");
    EXPECT_TRUE(candidatos(*copia, "Piezas", "Nombre", "tornillo").isEmpty());
    rehace_indices_busqueda(*copia);
    EXPECT_EQ(candidatos(*copia, "Piezas", "Nombre", "tornillo"), (QStringList{"A2", "A4"}));

    bd->borra_tabla("Piezas");
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM sqlite_master").toInt(), 0);
}

}  // namespace

namespace {

// The references the index alone answers for a text (the noted rows left out).
QStringList en_indice(BaseDatos& bd, const QString& texto) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT Referencia FROM Articulos WHERE rowid IN (SELECT rowid FROM "
                                              "\"Articulos.busqueda\" WHERE Descripcion MATCH ?) ORDER BY Referencia"),
                               TipoRecordset::Dinamico, {consulta_indice_busqueda(u'%' + texto + u'%')});
    QStringList r;
    for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString();
    return r;
}

qint64 notadas(BaseDatos& bd) {
    return bd.valor_consulta("SELECT count(*) FROM \"Articulos.busqueda_pendientes\"").toLongLong();
}

}  // namespace

// A catch-up goes by batches: stopped after one, the rows it did are in the index and the rest
// stay noted, so a search still finds every new text and no old one; a later one ends the work.
// Stopped inside the caller's transaction, the caller's rollback takes everything back. A few
// rows changed are applied one by one; most of the table changed fills the index anew.
TEST_F(IndiceBusqueda, ACatchUpGoesByBatchesAndAStopLeavesItConsistent) {
    auto bd = articulos();
    pon_al_dia_indice_busqueda(*bd, "Articulos");
    const int n = 25000;
    {
        Transaccion tr(*bd);
        bd->Execute(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                   "INSERT INTO Articulos (Referencia, Descripcion, Stock) "
                                   "SELECT printf('B%05d', i), 'Perno viejo ' || i, 0 FROM s")
                        .arg(n));
        tr.confirma();
    }
    ASSERT_TRUE(pon_al_dia_indices_busqueda(*bd));
    EXPECT_EQ(notadas(*bd), 0);
    EXPECT_EQ(en_indice(*bd, "Perno viejo 24999"), QStringList{"B24999"});
    bd->Execute("UPDATE Articulos SET Descripcion = replace(Descripcion, 'viejo', 'nuevo') WHERE Referencia LIKE 'B%'");
    ASSERT_EQ(notadas(*bd), n);

    // Stopped inside the caller's transaction: all as it was.
    {
        Transaccion tr(*bd);
        int lotes = 0;
        EXPECT_FALSE(pon_al_dia_indices_busqueda(*bd, {}, [&](qint64, qint64) { return lotes++ < 2; }));
    }
    EXPECT_EQ(notadas(*bd), n);
    EXPECT_EQ(en_indice(*bd, "Perno viejo 24999"), QStringList{"B24999"});

    // Stopped after its first batch, on its own.
    std::vector<std::pair<qint64, qint64>> pasos;
    EXPECT_FALSE(pon_al_dia_indices_busqueda(*bd, {"Articulos"}, [&](qint64 hechas, qint64 total) {
        pasos.emplace_back(hechas, total);
        return pasos.size() < 2;
    }));
    ASSERT_EQ(pasos.size(), 2u);
    EXPECT_EQ(pasos[0].first, 0);
    EXPECT_GT(pasos[1].first, 0);
    EXPECT_LT(pasos[1].first, pasos[1].second);
    EXPECT_EQ(bd->nivel_transaccion(), 0);
    // Most of the table changed: the index was emptied and the whole table noted as new.
    EXPECT_EQ(notadas(*bd) + pasos[1].first, pasos[1].second);
    EXPECT_EQ(pasos[1].second, n + 2);
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "Perno viejo 7"), QStringList{});
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "Perno nuevo 24999"), QStringList{"B24999"});
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "Perno nuevo 5000"), QStringList{"B05000"});
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "tuerca"), QStringList{"A2"});

    ASSERT_TRUE(pon_al_dia_indices_busqueda(*bd));
    EXPECT_EQ(notadas(*bd), 0);
    EXPECT_EQ(en_indice(*bd, "Perno nuevo 24999"), QStringList{"B24999"});
    EXPECT_TRUE(en_indice(*bd, "Perno viejo").isEmpty());
    EXPECT_EQ(en_indice(*bd, "inox"), QStringList{"A1"});

    // A few rows changed, one deleted and one added: each applied on its own.
    bd->Execute("UPDATE Articulos SET Descripcion = 'Arandela plana' WHERE Referencia = 'B00002'");
    bd->Execute("DELETE FROM Articulos WHERE Referencia = 'B00003'");
    alta(*bd, "C1", QStringLiteral("Perno nuevo único"));
    pasos.clear();
    ASSERT_TRUE(pon_al_dia_indices_busqueda(*bd, {}, [&](qint64 hechas, qint64 total) {
        pasos.emplace_back(hechas, total);
        return true;
    }));
    EXPECT_EQ(pasos.back(), std::make_pair(qint64(3), qint64(3)));
    EXPECT_EQ(en_indice(*bd, QStringLiteral("nuevo único")), QStringList{"C1"});
    EXPECT_FALSE(en_indice(*bd, "Perno nuevo 3").contains("B00003"));
    EXPECT_EQ(en_indice(*bd, "arandela"), QStringList{"B00002"});
    EXPECT_NO_THROW(bd->Execute("INSERT INTO \"Articulos.busqueda\" (\"Articulos.busqueda\", rank) "
                                "VALUES ('integrity-check', 1)"));
}

// The search's own catch-up takes one short batch at a time and nothing at all when nothing is noted.
TEST_F(IndiceBusqueda, TheSearchsCatchUpTakesOneShortBatch) {
    auto bd = articulos();
    adelanta_indice_busqueda(*bd, "Articulos");
    EXPECT_EQ(notadas(*bd), 0);
    adelanta_indice_busqueda(*bd, "Articulos");
    {
        Transaccion tr(*bd);
        for (int i = 0; i < 1000; ++i) alta(*bd, qPrintable(QStringLiteral("D%1").arg(i)), QStringLiteral("Clavo %1").arg(i));
        tr.confirma();
    }
    adelanta_indice_busqueda(*bd, "Articulos");
    const qint64 quedan = notadas(*bd);
    EXPECT_GT(quedan, 0);
    EXPECT_LT(quedan, 1000);
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "Clavo 999").size(), 1);
    EXPECT_EQ(candidatos(*bd, "Articulos", "Descripcion", "Clavo 0"), QStringList{"D0"});
}
