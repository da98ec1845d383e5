/*
 * Makes old-shape company files for the schema tests and reads them back. SetUp empties the step
 * chain before registering it, and TearDown empties it again before the base teardown, so steps do
 * not carry over between tests. The readers open the file by name on each call.
 */
#include "EsquemaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "schema/Actualizaciones.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "schema/TablasBase.h"

#include <QFile>

namespace tarnex::pruebas {

void PruebaEsquema::SetUp() {
    PruebaTarnex::SetUp();
    vacia_cadena();
    registra_esquema();
}

void PruebaEsquema::TearDown() {
    vacia_cadena();
    PruebaTarnex::TearDown();
}

void PruebaEsquema::crea_empresa_antigua(const std::function<void(BaseDatos&)>& cambia,
                                         const QString& fichero) {
    auto bd = BaseDatos::crea(fichero);
    crea_tablas_base(*bd);
    crea_registro_si_falta(*bd);
    if (cambia) cambia(*bd);
    bd->Close();
    // The last file made becomes the current company, so a test that makes two leaves
    // FicheroEmpresa on the second.
    estado().FicheroEmpresa = fichero;
}

std::shared_ptr<BaseDatos> PruebaEsquema::abre(const QString& fichero) {
    return BaseDatos::abre(fichero);
}

QStringList PruebaEsquema::campos(const QString& tabla, const QString& fichero) {
    QStringList r;
    for (const DefCampo& c : abre(fichero)->definicion_tabla(tabla).Campos) r << c.Nombre;
    return r;
}

QStringList PruebaEsquema::claves(const QString& fichero) {
    auto bd = abre(fichero);
    return claves_registradas(*bd);
}

QByteArray PruebaEsquema::bytes(const QString& fichero) const {
    QFile f(ruta(fichero));
    // A file that cannot be opened gives the same empty array as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace tarnex::pruebas
