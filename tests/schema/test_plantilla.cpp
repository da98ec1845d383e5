#include "core/services/AperturaEmpresa.h"
#include "EsquemaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "schema/ComprobacionCampos.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <initializer_list>

namespace tarnex::pruebas {
namespace {

// A plain SQLite connection of the test's own, beside the program's.
class Directa {
public:
    explicit Directa(const QString& ruta) {
        sqlite3_open_v2(QFile::encodeName(ruta).constData(), &h_, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Directa() { sqlite3_close(h_); }
    QStringList columna(const QString& sql) { return lee(sql, {0}); }
    // "name type" of each column of a table, in order.
    QStringList columnas(const QString& tabla) {
        return lee(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabla), {1, 2});
    }

private:
    QStringList lee(const QString& sql, std::initializer_list<int> cols) {
        QStringList r;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h_, sql.toUtf8().constData(), -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList partes;
            for (int c : cols)
                partes << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            r << partes.join(QLatin1Char(' '));
        }
        sqlite3_finalize(st);
        return r;
    }
    sqlite3* h_ = nullptr;
};

class Plantilla : public PruebaEsquema {};

TEST_F(Plantilla, EmptyFolderGetsAWholeTemplateThatACopyOpensUnchanged) {
    escribe_plantillas_si_faltan();
    ASSERT_TRUE(QFileInfo::exists(ruta("MODELO.MDB")));
    EXPECT_TRUE(QFileInfo::exists(ruta("ACT3213.MDB")));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    for (const QString& f : QDir(carpeta()).entryList(QDir::Files))
        EXPECT_FALSE(f.startsWith("COPIA_") || f.startsWith("NUEVO_")) << f.toStdString();

    {
        Directa d(ruta("MODELO.MDB"));
        const QStringList claves = d.columna("SELECT [Numero Actualizacion] FROM Actualizaciones");
        for (const char* k : {"comprueba_campos0", "comprueba_campos", "configuNue", "configReg2",
                              "Actualizacion3213"})
            EXPECT_TRUE(claves.contains(k)) << k;

        const QStringList cpa = d.columnas("Cabecera Partes de Asistencia");
        ASSERT_GE(cpa.size(), 29);
        EXPECT_EQ(cpa.mid(26, 3), QStringList({"Responsable INTEGER", "Facturado BOOLEAN",
                                            "Documento VARCHAR(64)"}));
        const QStringList fab = d.columnas("Fabricaciones");
        EXPECT_TRUE(fab.contains("Lote VARCHAR(25)"));
        EXPECT_TRUE(fab.contains("Caducidad DATETIME"));

        const QStringList de = d.columnas("Datos Empresa");
        EXPECT_EQ(de.value(15), "NIF VARCHAR(15)");
        EXPECT_TRUE(de.contains("Contraseña VARCHAR(255)"));

        const QStringList art = d.columnas("Articulos");
        EXPECT_EQ(art.value(13), "Stock Inicial DOUBLE");
        EXPECT_EQ(art.value(17), "Referencia Proveedor 1 VARCHAR(25)");
        EXPECT_EQ(d.columna("SELECT name FROM sqlite_master WHERE type='index' AND "
                            "name LIKE '%ART_ZRPRO'"),
                  QStringList({"Articulos.ART_ZRPRO"}));
    }

    // A company made as a copy is current: the chain asks once and changes nothing.
    QFile::copy(ruta("MODELO.MDB"), ruta("01.MDB"));
    const QByteArray antes = bytes("01.MDB");
    estado().FicheroEmpresa = "01.MDB";
    msg.limpia();
    EXPECT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_EQ(bytes("01.MDB"), antes);
    EXPECT_TRUE(msg.registro().empty());

    // And it opens as a company, with the template's options.
    abre_empresa();
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(estado().MonedaPrincipal, 2);
    EXPECT_EQ(estado().DecEuros, 2);
    EXPECT_EQ(estado().DecCantidades, 2);
}

TEST_F(Plantilla, CurrentFilesAreNotWrittenAgainButOlderOnesAre) {
    escribe_plantillas_si_faltan();
    const QByteArray modelo = bytes("MODELO.MDB");
    escribe_plantillas_si_faltan();
    EXPECT_EQ(bytes("MODELO.MDB"), modelo);

    // A program with more steps in its chain writes the template again.
    PasoEsquema nuevo;
    nuevo.numero = 60;
    nuevo.nombre = "comprueba_prueba";
    nuevo.clave = "prueba";
    nuevo.trabajo = [](ContextoPaso& c) { c.bd().agrega_campo("Clientes", DefCampo("Nuevo", TipoCampo::Largo)); };
    registra_paso(nuevo);
    EXPECT_GT(version_plantillas(), version_fichero("MODELO.MDB"));
    escribe_plantillas_si_faltan();
    EXPECT_EQ(version_fichero("MODELO.MDB"), version_plantillas());
    EXPECT_TRUE(campos("Clientes", "MODELO.MDB").contains("Nuevo"));
}

}  // namespace
}  // namespace tarnex::pruebas
