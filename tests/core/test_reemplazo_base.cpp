#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/data/Recordset.h"

#include <QFile>

using namespace tarnex;

namespace {

QString nombre_empresa(BaseDatos& bd) {
    auto rs = bd.OpenRecordset("SELECT [Nombre] FROM [Datos Empresa]");
    return rs->Eof() ? QString() : rs->valor("Nombre").toString();
}

QByteArray bytes(const QString& f) {
    QFile a(f);
    a.open(QIODevice::ReadOnly);
    return a.readAll();
}

}  // namespace

class ReemplazoBase : public pruebas::PruebaTarnex {};

TEST_F(ReemplazoBase, TheOpenConnectionSeesTheNewContentAndTheOldIsKeptAsCopy) {
    auto vieja = pruebas::crea_empresa("01.MDB");
    auto nueva = pruebas::crea_empresa("02.MDB");
    nueva->Execute("UPDATE [Datos Empresa] SET [Nombre] = ?", {"Nueva"});
    nueva.reset();
    vieja->Execute("UPDATE [Datos Empresa] SET [Nombre] = ?", {"Vieja"});

    reemplaza_contenido_base(ruta("01.MDB"), ruta("02.MDB"));
    EXPECT_EQ(nombre_empresa(*vieja), "Nueva");
    vieja->Execute("UPDATE [Datos Empresa] SET [Nombre] = ?", {"Sigue"});
    EXPECT_EQ(nombre_empresa(*vieja), "Sigue");
    auto copia = BaseDatos::abre(ruta("COPIA_01.MDB"), true);
    EXPECT_EQ(nombre_empresa(*copia), "Vieja");
    EXPECT_FALSE(QFile::exists(ruta("COPIA_01.MDB.tmp")));
}

TEST_F(ReemplazoBase, AnUnsoundOrForeignNewFileTouchesNothing) {
    pruebas::crea_empresa("01.MDB").reset();
    {
        QFile t(ruta("texto.MDB"));
        t.open(QIODevice::WriteOnly);
        t.write("esto no es una base de datos");
    }
    BaseDatos::crea(ruta("vacia.MDB"))->Execute("CREATE TABLE x (a INTEGER)");
    const QByteArray antes = bytes(ruta("01.MDB"));
    for (const char* f : {"texto.MDB", "vacia.MDB", "falta.MDB"}) {
        try {
            reemplaza_contenido_base(ruta("01.MDB"), ruta(f));
            ADD_FAILURE() << f;
        } catch (const ErrorTarnex& e) {
            EXPECT_EQ(e.numero(), errores::BaseDatosNoValida) << f;
        }
        EXPECT_EQ(bytes(ruta("01.MDB")), antes) << f;
        EXPECT_FALSE(QFile::exists(ruta("COPIA_01.MDB"))) << f;
    }
}

TEST_F(ReemplazoBase, ABusyFileGives3050AndKeepsItsContent) {
    auto vieja = pruebas::crea_empresa("01.MDB");
    pruebas::crea_empresa("02.MDB").reset();
    vieja->BeginTrans();
    vieja->Execute("UPDATE [Datos Empresa] SET [Nombre] = ?", {"En curso"});
    try {
        reemplaza_contenido_base(ruta("01.MDB"), ruta("02.MDB"));
        ADD_FAILURE();
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), 3050);
    }
    vieja->CommitTrans();
    EXPECT_EQ(nombre_empresa(*vieja), "En curso");
}
