/*
 * Answers each question by opening the database file and asking its definitions, with every
 * standard exception turned into false.
 */
#include "schema/ExistenciaEsquema.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"

namespace tarnex {

bool ExisteTabla(const QString& tabla, const QString& fichero) {
    try {
        auto bd = BaseDatos::abre(fichero.isEmpty() ? estado().FicheroEmpresa : fichero);
        return bd->existe_tabla(tabla);
    } catch (const std::exception&) {
        return false;
    }
}

bool ExisteCampo(const QString& tabla, const QString& campo, const QString& fichero) {
    try {
        auto bd = BaseDatos::abre(fichero.isEmpty() ? estado().FicheroEmpresa : fichero);
        // Position 0 is the first field, so it has to count as found.
        return bd->definicion_tabla(tabla).posicion_campo(campo) >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tarnex
