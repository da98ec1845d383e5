/*
 * Sets up an import between two companies made from templates, 01.MDB as destination and 02.MDB as
 * source, with helpers to insert rows into a given database and count those in the destination.
 */
#include "PruebaImportacion.h"

#include "PlantillaPrueba.h"
#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/widgets/RegistroVentanas.h"
#include "schema/PasoEsquema.h"

namespace tarnex::pruebas {

void PruebaImportacion::SetUp() {
    PruebaTarnex::SetUp();
    borra_registro_ventanas();
    registra_programa();
    destino = empresa_de_plantilla(QStringLiteral("01.MDB"));
    ASSERT_TRUE(destino);
    ASSERT_TRUE(copia_plantilla(QStringLiteral("02.MDB")));
    origen = BaseDatos::abre(ruta_origen());
}

void PruebaImportacion::TearDown() {
    origen.reset();
    destino.reset();
    // The program state has its own pointer to the company database, which resetting destino does
    // not clear.
    estado().BaseDatosEmpresa.reset();
    borra_registro_ventanas();
    vacia_cadena();
    PruebaTarnex::TearDown();
}

// Fields absent from v are not assigned here.
void PruebaImportacion::inserta_en(BaseDatos& bd, const QString& tabla, Valores v) {
    auto rs = bd.OpenRecordset(tabla, TipoRecordset::Tabla);
    rs->AddNew();
    for (const auto& [campo, valor] : v) rs->fija(campo, valor);
    rs->Update();
}

qlonglong PruebaImportacion::cuenta(const QString& tabla) const {
    return destino->valor_consulta(QStringLiteral("SELECT COUNT(*) FROM ") + cita_identificador(tabla))
        .toLongLong();
}

}  // namespace tarnex::pruebas
