/*
 * Hands each read or write to the company configuration under one fixed section, so callers give
 * just the key.
 */
#include "treasury/remesas/AjustesRemesa.h"

#include "schema/ConfiguracionEmpresa.h"

namespace tarnex {

QString lee_ajuste_remesa(const QString& llave, const QString& defecto) {
    return LeerConfiguracion(QStringLiteral("remesa"), llave, defecto);
}

void guarda_ajuste_remesa(const QString& llave, const QString& valor) {
    GuardarConfiguracion(QStringLiteral("remesa"), llave, valor);
}

}  // namespace tarnex
