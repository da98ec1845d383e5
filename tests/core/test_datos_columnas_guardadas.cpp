#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "SqliteDirecta.h"
#include "core/data/BaseDatos.h"
#include "core/data/FilasPreparadas.h"

#include <QDate>

using namespace tarnex;

namespace {

// What the layer keeps of a prepared statement's columns (their types and names) and of a
// table's definition between one read and the next must follow the schema as it is: changed by
// another program on the file, or changed here and then undone.
class ColumnasGuardadas : public pruebas::PruebaTarnex {
protected:
    std::shared_ptr<BaseDatos> base() {
        auto bd = pruebas::crea_base(QStringLiteral("COLUMNAS.MDB"));
        pruebas::crea_tabla(*bd, QStringLiteral("Notas"),
                            {{"Codigo", TipoCampo::Largo}, {"Fecha", TipoCampo::Texto, 10}});
        pruebas::inserta(*bd, "Notas", {{"Codigo", 1}, {"Fecha", "2024-05-06"}});
        return bd;
    }
};

const QString TodasLasNotas = QStringLiteral("SELECT * FROM Notas");

TEST_F(ColumnasGuardadas, AnotherProgramsNewTableShapeIsReadOnceTheStatementRanAgain) {
    auto bd = base();
    const FilasLeidas antes = lee_filas(*bd, TodasLasNotas);
    ASSERT_EQ(antes.columnas, QStringList({"Codigo", "Fecha"}));
    EXPECT_EQ(antes.filas.at(0).at(1).typeId(), QMetaType::QString);
    EXPECT_EQ(bd->valor_consulta(QStringLiteral("SELECT Fecha FROM Notas")).typeId(), QMetaType::QString);
    EXPECT_FALSE(tabla_tiene_campo(*bd, QStringLiteral("NOTAS"), QStringLiteral("Nota")));

    {
        pruebas::SqliteDirecta otro(bd->Name(), true);
        otro.ejecuta(QStringLiteral("DROP TABLE Notas"));
        otro.ejecuta(QStringLiteral("CREATE TABLE Notas (Codigo INTEGER, Fecha DATETIME, Nota TEXT)"));
        otro.ejecuta(QStringLiteral("INSERT INTO Notas VALUES (1, '2024-05-06', 'otra')"));
    }

    // The definition is asked for by the same text as before: it is read again all the same.
    EXPECT_TRUE(tabla_tiene_campo(*bd, QStringLiteral("NOTAS"), QStringLiteral("Nota")));
    // The value read after the statement stepped has the new column's type.
    EXPECT_EQ(bd->valor_consulta(QStringLiteral("SELECT Fecha FROM Notas")).toDate(), QDate(2024, 5, 6));
    lee_filas(*bd, TodasLasNotas);  // SQLite prepares it again as it runs
    const FilasLeidas despues = lee_filas(*bd, TodasLasNotas);
    EXPECT_EQ(despues.columnas, QStringList({"Codigo", "Fecha", "Nota"}));
    ASSERT_EQ(despues.filas.at(0).size(), 3u);
    EXPECT_EQ(despues.filas[0][1].toDate(), QDate(2024, 5, 6));
    EXPECT_EQ(despues.filas[0][2].toString(), QStringLiteral("otra"));
}

TEST_F(ColumnasGuardadas, AFieldAddedAndUndoneLeavesTheColumnsAsTheyWere) {
    auto bd = base();
    ASSERT_EQ(lee_filas(*bd, TodasLasNotas).columnas, QStringList({"Codigo", "Fecha"}));
    bd->BeginTrans();
    bd->agrega_campo(QStringLiteral("Notas"), DefCampo(QStringLiteral("Nota"), TipoCampo::Memo));
    EXPECT_EQ(lee_filas(*bd, TodasLasNotas).columnas, QStringList({"Codigo", "Fecha", "Nota"}));
    EXPECT_TRUE(tabla_tiene_campo(*bd, QStringLiteral("Notas"), QStringLiteral("NOTA")));
    bd->Rollback();

    // At once, not only after the statement has run once more.
    const FilasLeidas despues = lee_filas(*bd, TodasLasNotas);
    EXPECT_EQ(despues.columnas, QStringList({"Codigo", "Fecha"}));
    ASSERT_EQ(despues.filas.size(), 1u);
    EXPECT_EQ(despues.filas[0].size(), 2u);
    EXPECT_FALSE(tabla_tiene_campo(*bd, QStringLiteral("Notas"), QStringLiteral("NOTA")));
    LecturaConsulta l(*bd, TodasLasNotas);
    EXPECT_EQ(l.posicion(QStringLiteral("nota")), -1);
    EXPECT_EQ(l.posicion(QStringLiteral("FECHA")), 1);
}

// A field is found by its name in any letter case, and only by a name of the same letters.
TEST_F(ColumnasGuardadas, FieldsAreFoundWithoutRegardToLetterCase) {
    DefTabla t;
    t.Campos = {{"Codigo", TipoCampo::Largo}, {"Código Postal", TipoCampo::Texto}, {"Cod", TipoCampo::Texto}};
    const struct {
        const char* nombre;
        int posicion;
        int exacta;
    } casos[] = {{"Codigo", 0, 0},       {"CODIGO", 0, -1}, {"codigo", 0, -1}, {"Codig", -1, -1},
                 {"Codigos", -1, -1},    {"COD", 2, -1},    {"Cod", 2, 2},     {"CÓDIGO POSTAL", 1, -1},
                 {"código postal", 1, -1}, {"Codigo Postal", -1, -1}, {"", -1, -1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(t.posicion_campo(QString::fromUtf8(c.nombre)), c.posicion);
        EXPECT_EQ(t.posicion_campo(QString::fromUtf8(c.nombre), true), c.exacta);
    }
}

}  // namespace
