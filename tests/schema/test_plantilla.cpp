#include "core/services/AperturaEmpresa.h"
#include "EsquemaPrueba.h"
#include "SqliteDirecta.h"

#include "core/base/EstadoPrograma.h"
#include "schema/ComprobacionCampos.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"

#include <QFile>
#include <QFileInfo>

namespace tarnex::pruebas {
namespace {

class Plantilla : public PruebaEsquema {};

TEST_F(Plantilla, EmptyFolderGetsAWholeTemplateThatACopyOpensUnchanged) {
    escribe_plantillas_si_faltan();
    ASSERT_TRUE(QFileInfo::exists(ruta("MODELO.MDB")));
    EXPECT_TRUE(QFileInfo::exists(ruta("ACT3213.MDB")));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    for (const QString& f : QDir(carpeta()).entryList(QDir::Files))
        EXPECT_FALSE(f.startsWith("COPIA_") || f.startsWith("NUEVO_")) << f.toStdString();

    {
        SqliteDirecta d(ruta("MODELO.MDB"));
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
        // A search that starts with a description or a supplier's reference sorts its matches
        // by the key from these indexes alone.
        EXPECT_EQ(d.columna("SELECT name FROM pragma_index_info('Articulos.ART_DES_CLAVE') ORDER BY seqno"),
                  QStringList({"Descripcion", "Referencia"}));
        EXPECT_EQ(d.columna("SELECT name FROM pragma_index_info('Articulos.ART_ZRPRO_CLAVE') ORDER BY seqno"),
                  QStringList({"Referencia Proveedor 1", "Referencia"}));

        // The Spanish VAT types, then the fifth row that the padding step adds. The surcharges
        // are not whole numbers: the columns keep them exactly.
        EXPECT_EQ(d.columnas("Tipos de Impuestos").mid(2, 2), QStringList({"IVA FLOAT", "Recargo FLOAT"}));
        EXPECT_EQ(d.filas("SELECT Codigo, Nombre, IVA, Recargo FROM [Tipos de Impuestos] ORDER BY Codigo"),
                  (std::vector<QVariantList>{{1, "General", 21.0, 5.2},
                                             {2, "Reducido", 10.0, 1.4},
                                             {3, "Superreducido", 4.0, 0.5},
                                             {4, "Exento", 0.0, 0.0},
                                             {5, "Impuesto", 0.0, 0.0}}));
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
    // The first four types fill the tax slots: general in 3, reduced 2, super-reduced 1, exempt 4.
    EXPECT_EQ(estado().TiposIVA, (std::array<double, 5>{0, 4, 10, 21, 0}));
    EXPECT_EQ(estado().TiposRE, (std::array<double, 5>{0, 0.5, 1.4, 5.2, 0}));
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
