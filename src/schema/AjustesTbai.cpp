/*
 * Reads the "tBai" settings as trimmed text; an unset "Activar" counts as off, like any value but
 * "1".
 */
#include "schema/AjustesTbai.h"

#include "schema/ConfiguracionEmpresa.h"

namespace tarnex {

QString ajuste_tbai(const QString& llave, const QString& defecto) {
    return LeerConfiguracion(QStringLiteral("tBai"), llave, defecto).trimmed();
}

bool tbai_activo() { return ajuste_tbai(QStringLiteral("Activar")) == QLatin1String("1"); }

}  // namespace tarnex
