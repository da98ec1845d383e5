// A table's start indexes follow the index of a text field and the key through every change of
// the table's definition (in place, rebuilt, emptied, renamed, the index dropped and made again,
// the field no longer a short text), always over the field's current name, and no definition
// lists them.

#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/IndiceBusqueda.h"

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

class IndicesInicio : public PruebaTarnex {
protected:
    // Each start index of the file, by name, with the field it reads ("?" for another text).
    QStringList inicios() {
        QStringList r;
        bd->recorre_consulta("SELECT name, sql FROM sqlite_master WHERE type='index' AND name LIKE '%.inicio' "
                             "ORDER BY name",
                             {}, [&](std::vector<QVariant>& f) {
                                 const QString sql = f[1].toString();
                                 QString campo = "?";
                                 for (const char* c : {"Nombre", "Denominacion"})
                                     if (sql.contains(QStringLiteral("substr(\"%1\",1,%2)").arg(c).arg(LargoInicio)))
                                         campo = c;
                                 r << f[0].toString() + " " + campo;
                             });
        return r;
    }

    // The rows whose field starts with the text, as the start index gives them, in key order.
    QStringList empiezan(const QString& tabla, const QString& campo, const QString& texto) {
        QStringList r;
        bd->recorre_consulta(QStringLiteral("SELECT Ref FROM \"%1\" WHERE substr(\"%2\",1,%3) COLLATE NOCASE = ?1 "
                                            "ORDER BY Ref")
                                 .arg(tabla, campo)
                                 .arg(LargoInicio),
                             {texto}, [&](std::vector<QVariant>& f) { r << f[0].toString(); });
        return r;
    }

    void sin_inicios_en_definiciones() {
        for (const QString& t : bd->TableDefs())
            for (const DefIndice& i : bd->definicion_tabla(t).Indices)
                EXPECT_FALSE(i.Nombre.endsWith(".inicio")) << i.Nombre.toStdString();
    }

    std::shared_ptr<BaseDatos> bd;
};

TEST_F(IndicesInicio, TheyFollowTheirIndexThroughEveryChangeOfTheTable) {
    bd = crea_base("01.MDB");
    crea_tabla(*bd, "Piezas", {{"Ref", TipoCampo::Texto, 10}, {"Nombre", TipoCampo::Texto, 30}, {"Peso", TipoCampo::Doble}},
               {DefIndice("PK", {"Ref"}, true), DefIndice("NOM", {"Nombre"}), DefIndice("NOM_CLAVE", {"Nombre", "Ref"}),
                DefIndice("PESO_CLAVE", {"Peso", "Ref"})});
    // Only the index of a text field and the key has one.
    EXPECT_EQ(inicios(), QStringList({"Piezas.NOM_CLAVE.inicio Nombre"}));
    EXPECT_EQ(bd->definicion_tabla("Piezas").Indices.size(), 4u);
    sin_inicios_en_definiciones();
    for (const char* r : {"c", "A", "b"}) inserta(*bd, "Piezas", {{"Ref", QString(r)}, {"Nombre", QString("Tuerca ") + r}});
    inserta(*bd, "Piezas", {{"Ref", QString("d")}, {"Nombre", QString("Tornillo")}});
    const QStringList tuercas = {"A", "b", "c"};
    EXPECT_EQ(empiezan("Piezas", "Nombre", "TUER"), tuercas);

    // In place: a wider field under a new name, and a new field.
    DefTabla n = bd->definicion_tabla("Piezas");
    n.campo("Nombre")->Nombre = "Denominacion";
    n.campo("Denominacion")->Tamano = 40;
    for (DefIndice& i : n.Indices) i.Campos.replaceInStrings("Nombre", "Denominacion");
    n.Campos.push_back({"Nota", TipoCampo::Texto, 4});
    bd->reconstruye_tabla("Piezas", n, {{"Denominacion", "Nombre"}});
    EXPECT_EQ(inicios(), QStringList({"Piezas.NOM_CLAVE.inicio Denominacion"}));
    EXPECT_EQ(empiezan("Piezas", "Denominacion", "tuer"), tuercas);

    // Rebuilt with its rows copied (a field moved), and renamed.
    bd->mueve_campo("Piezas", "Peso", 0);
    bd->renombra_tabla("Piezas", "Partes");
    EXPECT_EQ(inicios(), QStringList({"Partes.NOM_CLAVE.inicio Denominacion"}));
    EXPECT_EQ(empiezan("Partes", "Denominacion", "tuer"), tuercas);

    // The index dropped takes it along; made again, it comes back.
    bd->borra_indice("Partes", "NOM_CLAVE");
    EXPECT_EQ(inicios(), QStringList());
    bd->crea_indice("Partes", DefIndice("NOM_CLAVE", {"Denominacion", "Ref"}));
    EXPECT_EQ(inicios(), QStringList({"Partes.NOM_CLAVE.inicio Denominacion"}));

    // An empty table made again, in a transaction and outside one.
    bd->Execute("DELETE FROM Partes");
    {
        Transaccion t(*bd);
        bd->agrega_campo("Partes", {"Marca", TipoCampo::SiNo});
        inserta(*bd, "Partes", {{"Ref", QString("x")}, {"Denominacion", QString("Tuerca x")}});
        t.confirma();
    }
    bd->agrega_campo("Partes", {"Otra", TipoCampo::Largo});
    EXPECT_EQ(inicios(), QStringList({"Partes.NOM_CLAVE.inicio Denominacion"}));
    EXPECT_EQ(empiezan("Partes", "Denominacion", "tuer"), QStringList({"x"}));

    // A field that is no longer a short text has none.
    DefCampo memo = *bd->definicion_tabla("Partes").campo("Denominacion");
    memo.Tipo = TipoCampo::Memo;
    memo.Tamano = 0;
    bd->modifica_campo("Partes", "Denominacion", memo);
    EXPECT_EQ(inicios(), QStringList());
    sin_inicios_en_definiciones();
    EXPECT_EQ(bd->valor_consulta("PRAGMA integrity_check").toString(), "ok");
}

}  // namespace
