/*
 * Hands a script to the database's own connection to run.
 */
#include "core/data/GuionSql.h"

#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"

namespace tarnex {

void ejecuta_guion(BaseDatos& bd, const QByteArray& guion, const QVariantMap& parametros) {
    // Comes first, so even a script that only reads is refused.
    if (bd.SoloLectura()) throw detalle::error_solo_lectura(bd.Name());
    bd.conexion()->ejecuta_guion(guion, parametros);
}

}  // namespace tarnex
