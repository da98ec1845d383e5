#include "BaseDatosPrueba.h"
#include "EmpresasManipuladas.h"
#include "LecturaFallida.h"
#include "OtroPrograma.h"
#include "PruebaTarnex.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/ReemplazoBase.h"
#include "core/data/Recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <vector>

using namespace tarnex;

namespace {

QString nombre_empresa(BaseDatos& bd) {
    auto rs = bd.OpenRecordset("SELECT [Nombre] FROM [Datos Empresa]");
    return rs->Eof() ? QString() : rs->valor("Nombre").toString();
}

using pruebas::otro_programa_escribe;
using pruebas::otro_programa_guarda;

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

// A disk that fails to read a company file, from its first byte or part-way: checking it, copying
// it and putting it in another's place, or another in its place, tell an input/output error of
// that file, under the name the caller gives it, in the program's words and never as a damaged
// file; nothing is written.
TEST_F(ReemplazoBase, AFileTheDiskFailsToReadIsAnInputOutputErrorNotADamagedOne) {
    pruebas::crea_empresa("01.MDB").reset();
    pruebas::crea_empresa("02.MDB").reset();
    const QString f = ruta("01.MDB"), otra = ruta("02.MDB");
    const QByteArray antes = bytes(otra);
    const struct {
        const char* caso;
        QString nombre;   // the file the message names
        std::function<void()> haz;
    } casos[] = {
        {"check", f, [&] { comprueba_base_empresa(f); }},
        {"check of a backup's copy", "COPIA.ZIP", [&] { comprueba_base_empresa(f, "COPIA.ZIP"); }},
        {"copy", f, [&] { copia_base_datos(f, ruta("copia.MDB")); }},
        {"new content from a backup", "COPIA.ZIP", [&] { reemplaza_contenido_base(otra, f, nullptr, {}, "COPIA.ZIP"); }},
        {"live file", f, [&] { reemplaza_contenido_base(f, otra); }},
    };
    for (const qint64 desde : {qint64(0), QFileInfo(f).size() / 2})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.caso) + " from byte " + std::to_string(desde));
            const pruebas::LecturaFallida disco(f, desde);
            try {
                c.haz();
                ADD_FAILURE() << "no error";
            } catch (const ErrorTarnex& e) {
                EXPECT_EQ(e.numero(), errores::ErrorEntradaSalida) << e.descripcion().toStdString();
                EXPECT_EQ(e.descripcion(), "Error de entrada/salida en el archivo " + QDir::toNativeSeparators(c.nombre));
            }
            EXPECT_GT(disco.fallos(), 0);
            EXPECT_EQ(bytes(otra), antes);
            EXPECT_FALSE(QFile::exists(ruta("copia.MDB")));
            EXPECT_FALSE(QFile::exists(ruta("COPIA_01.MDB")));
            EXPECT_FALSE(QFile::exists(ruta("COPIA_02.MDB")));
        }
}

// A company record that is a view or carries a trigger never reaches the live file: the check
// refuses it at once rather than hanging on it or restoring a company that fails everywhere.
TEST_F(ReemplazoBase, ACraftedCompanyRecordIsRefusedAndTouchesNothing) {
    pruebas::crea_empresa("01.MDB").reset();
    const QByteArray antes = bytes(ruta("01.MDB"));
    for (const auto& c : pruebas::casos_manipulados()) {
        pruebas::EmpresaPrueba::normal(2, "ACME").crea(ruta("02.MDB"));
        pruebas::manipula_datos_empresa(ruta("02.MDB"), c.manipulacion);
        pruebas::Vigia vigia(QString("the restore's check, ") + c.nombre);
        for (const auto& paso : std::vector<std::function<void()>>{
                 [&] { comprueba_base_empresa(ruta("02.MDB")); },
                 [&] { reemplaza_contenido_base(ruta("01.MDB"), ruta("02.MDB")); }}) {
            try {
                paso();
                ADD_FAILURE() << c.nombre;
            } catch (const ErrorTarnex& e) {
                EXPECT_EQ(e.numero(), errores::BaseDatosNoValida) << c.nombre;
            }
        }
        EXPECT_EQ(bytes(ruta("01.MDB")), antes) << c.nombre;
        EXPECT_FALSE(QFile::exists(ruta("COPIA_01.MDB"))) << c.nombre;
        QFile::remove(ruta("02.MDB"));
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

namespace {

// A company of some MB: the pages of its articles.
std::shared_ptr<BaseDatos> empresa_grande(const QString& fichero, const QString& nombre) {
    auto bd = pruebas::crea_empresa(fichero);
    bd->Execute("UPDATE [Datos Empresa] SET [Nombre] = ?", {nombre});
    bd->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                "INSERT INTO Articulos (Referencia, Descripcion) "
                "SELECT printf('A%06d', i), 'Artículo de la empresa ' || i FROM n");
    return bd;
}

// What a copy told, and the stop it is given: once `para` holds for the pages copied.
struct Vistas {
    std::vector<std::pair<qint64, qint64>> llamadas;
    std::function<bool(qint64)> para;
    SeguimientoCopia seguimiento() {
        return [this](qint64 hechas, qint64 total) {
            llamadas.emplace_back(hechas, total);
            return !(para && para(hechas));
        };
    }
    // Calls strictly inside (desde, hasta): the moves of the progress during one copy.
    int dentro(qint64 desde, qint64 hasta) const {
        int n = 0;
        for (const auto& l : llamadas) n += l.first > desde && l.first < hasta;
        return n;
    }
    bool creciente() const {
        for (std::size_t i = 1; i < llamadas.size(); ++i)
            if (llamadas[i].first < llamadas[i - 1].first || llamadas[i].second != llamadas[0].second) return false;
        return true;
    }
};

QStringList restos(const QString& carpeta) {
    return QDir(carpeta).entryList({"*.tmp", "*-journal"}, QDir::Files);
}

qint64 paginas(BaseDatos& bd) {
    return bd.valor_consulta("PRAGMA page_count").toLongLong();
}

}  // namespace

// A reservation keeps every other writer out from the reading to the writing back: through an
// opening of the file by this program (whose own checks read it) and through the handing over
// to the writing; the lock goes with the writing's end.
TEST_F(ReemplazoBase, AReservationKeepsOtherWritersOutUntilTheWritingBackEnds) {
    pruebas::crea_empresa("01.MDB").reset();
    auto nueva = pruebas::crea_empresa("02.MDB");
    nueva->Execute("UPDATE [Datos Empresa] SET [Nombre] = ?", {"Nueva"});
    nueva.reset();
    ASSERT_EQ(otro_programa_escribe(ruta("01.MDB")), "escribe");
    {
        ReservaEscritura reserva(ruta("01.MDB"));
        EXPECT_EQ(otro_programa_escribe(ruta("01.MDB")), "espera");
        {
            auto lectura = BaseDatos::abre(ruta("01.MDB"), true);
            EXPECT_EQ(nombre_empresa(*lectura), "Empresa de Pruebas");
        }
        EXPECT_EQ(otro_programa_escribe(ruta("01.MDB")), "espera");
        ASSERT_TRUE(reemplaza_contenido_base(ruta("01.MDB"), ruta("02.MDB"), &reserva));
        EXPECT_EQ(otro_programa_escribe(ruta("01.MDB")), "escribe");
    }
    auto bd = BaseDatos::abre(ruta("01.MDB"), true);
    EXPECT_EQ(nombre_empresa(*bd), "Nueva");
}

// Both copies of a replacement go by slices: the progress moves during each, never goes back and
// ends at the total; a stop during the safety copy or during the writing back leaves the file as
// it was, its connection reading the old content.
TEST_F(ReemplazoBase, TheCopiesGoBySlicesAndAStopLeavesTheFileAsItWas) {
    auto vivo = empresa_grande("01.MDB", "Vieja");
    auto nueva = empresa_grande("02.MDB", "Nueva");
    const qint64 p_vivo = paginas(*vivo), p_nueva = paginas(*nueva);
    nueva.reset();
    ASSERT_GT(p_vivo, 3 * 256) << "a file of some MB";
    const QByteArray antes = bytes(ruta("01.MDB"));

    struct Caso {
        const char* nombre;
        std::function<bool(qint64)> para;
        bool copia_hecha;
    };
    const Caso casos[] = {
        {"en la copia de seguridad", [&](qint64 h) { return h > 256; }, false},
        {"al volver a escribir", [&](qint64 h) { return h > p_vivo + 256; }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ruta("COPIA_01.MDB"));
        Vistas v;
        v.para = c.para;
        EXPECT_FALSE(reemplaza_contenido_base(ruta("01.MDB"), ruta("02.MDB"), nullptr, v.seguimiento()));
        EXPECT_EQ(bytes(ruta("01.MDB")), antes);
        EXPECT_EQ(nombre_empresa(*vivo), "Vieja");
        EXPECT_EQ(vivo->valor_consulta("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(QFile::exists(ruta("COPIA_01.MDB")), c.copia_hecha);
        EXPECT_EQ(restos(carpeta()), QStringList());
    }

    Vistas v;
    EXPECT_TRUE(reemplaza_contenido_base(ruta("01.MDB"), ruta("02.MDB"), nullptr, v.seguimiento()));
    EXPECT_EQ(nombre_empresa(*vivo), "Nueva");
    EXPECT_GT(v.dentro(0, p_vivo), 2);
    EXPECT_GT(v.dentro(p_vivo, p_vivo + p_nueva), 2);
    EXPECT_TRUE(v.creciente());
    ASSERT_FALSE(v.llamadas.empty());
    EXPECT_EQ(v.llamadas.back(), std::make_pair(p_vivo + p_nueva, p_vivo + p_nueva));
    EXPECT_EQ(nombre_empresa(*BaseDatos::abre(ruta("COPIA_01.MDB"), true)), "Vieja");
}

// A copy into a new file, and a compaction told as it goes: the copy moves by slices, is whole
// and sound; a stop of either leaves no file behind.
TEST_F(ReemplazoBase, ACopyOrCompactionIntoANewFileStopsLeavingNothing) {
    auto bd = empresa_grande("01.MDB", "Origen");
    const qint64 p = paginas(*bd);
    Vistas v;
    EXPECT_TRUE(copia_base_datos(ruta("01.MDB"), ruta("copia.MDB"), v.seguimiento()));
    EXPECT_GT(v.dentro(0, p), 2);
    EXPECT_TRUE(v.creciente());
    {
        auto copia = BaseDatos::abre(ruta("copia.MDB"), true);
        EXPECT_EQ(copia->valor_consulta("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(copia->valor_consulta("SELECT count(*) FROM Articulos").toInt(), 40000);
        EXPECT_EQ(nombre_empresa(*copia), "Origen");
    }
    try {
        copia_base_datos(ruta("01.MDB"), ruta("copia.MDB"));
        ADD_FAILURE();
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), errores::BaseDatosYaExiste);
    }

    Vistas para;
    para.para = [](qint64 h) { return h > 0; };
    EXPECT_FALSE(copia_base_datos(ruta("01.MDB"), ruta("parada.MDB"), para.seguimiento()));
    int llamadas = 0;
    EXPECT_FALSE(bd->compacta_en("compactada.MDB", [&](qint64, qint64) { return ++llamadas < 2; }));
    EXPECT_EQ(llamadas, 2);
    EXPECT_FALSE(QFile::exists(ruta("parada.MDB")));
    EXPECT_FALSE(QFile::exists(ruta("compactada.MDB")));
    EXPECT_EQ(restos(carpeta()), QStringList());
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM Articulos").toInt(), 40000);
}

// The bytes as they stand, read through SQLite: a lock held here stays held through the copy,
// which moves by blocks; a file that is no database is copied as it is; a stop leaves the older
// copy and nothing beside it.
TEST_F(ReemplazoBase, AnExactCopyKeepsTheLocksHeldHereAndCopiesAnyFile) {
    auto bd = empresa_grande("01.MDB", "Origen");
    bd.reset();
    const QByteArray antes = bytes(ruta("01.MDB"));
    Vistas v;
    {
        ReservaEscritura reserva(ruta("01.MDB"));
        ASSERT_EQ(otro_programa_escribe(ruta("01.MDB")), "espera");
        EXPECT_TRUE(copia_exacta_fichero(ruta("01.MDB"), ruta("COPIA_01.MDB"), v.seguimiento()));
        EXPECT_EQ(otro_programa_escribe(ruta("01.MDB")), "espera");
    }
    EXPECT_EQ(bytes(ruta("COPIA_01.MDB")), antes);
    EXPECT_GT(v.dentro(0, antes.size()), 2);
    EXPECT_TRUE(v.creciente());
    ASSERT_FALSE(v.llamadas.empty());
    EXPECT_EQ(v.llamadas.back(), std::make_pair(qint64(antes.size()), qint64(antes.size())));

    {
        QFile t(ruta("07.MDB"));
        t.open(QIODevice::WriteOnly);
        t.write("texto que no es base");
    }
    EXPECT_TRUE(copia_exacta_fichero(ruta("07.MDB"), ruta("COPIA_01.MDB")));
    EXPECT_EQ(bytes(ruta("COPIA_01.MDB")), "texto que no es base");
    Vistas para;
    para.para = [](qint64 h) { return h > 0; };
    EXPECT_FALSE(copia_exacta_fichero(ruta("01.MDB"), ruta("COPIA_01.MDB"), para.seguimiento()));
    EXPECT_EQ(bytes(ruta("COPIA_01.MDB")), "texto que no es base");
    EXPECT_EQ(restos(carpeta()), QStringList());
    EXPECT_EQ(otro_programa_escribe(ruta("01.MDB")), "escribe");
}

// A backup's copy and an exact copy are each one snapshot: from their first slice to their end
// another program's row waits, and the copy holds none of it.
TEST_F(ReemplazoBase, NoOtherProgramCommitsDuringACopy) {
    empresa_grande("01.MDB", "Origen").reset();
    using Copia = bool (*)(const QString&, const QString&, const SeguimientoCopia&);
    const std::pair<const char*, Copia> copias[] = {
        {"copia_base_datos",
         [](const QString& o, const QString& d, const SeguimientoCopia& s) { return copia_base_datos(o, d, s); }},
        {"copia_exacta_fichero", &copia_exacta_fichero},
    };
    int codigo = 900000;
    for (const auto& [nombre, copia] : copias) {
        SCOPED_TRACE(nombre);
        const QString destino = ruta(QString("copia_%1.MDB").arg(codigo));
        QByteArray durante;
        const int intento = ++codigo;
        ASSERT_TRUE(copia(ruta("01.MDB"), destino, [&](qint64 hechas, qint64 total) {
            if (hechas > 0 && hechas < total && durante.isEmpty()) durante = otro_programa_guarda(ruta("01.MDB"), intento);
            return true;
        }));
        EXPECT_EQ(durante, "espera");
        auto c = BaseDatos::abre(destino, true);
        EXPECT_EQ(c->valor_consulta("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(c->valor_consulta("SELECT count(*) FROM Clientes WHERE Codigo = ?", {intento}).toInt(), 0);
        EXPECT_EQ(otro_programa_guarda(ruta("01.MDB"), ++codigo), "guarda");
    }
}
