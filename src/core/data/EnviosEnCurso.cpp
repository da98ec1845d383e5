/*
 * Wraps the hold service so that an empty slot gives a null hold instead of a call.
 */
#include "core/data/EnviosEnCurso.h"

namespace tarnex {

Servicio<std::shared_ptr<void>(const QString&)> servicio_detiene_envios("detiene_envios", "fiscal");

std::shared_ptr<void> detiene_envios(const QString& fichero) {
    if (!servicio_detiene_envios) return nullptr;
    return servicio_detiene_envios(fichero);
}

}  // namespace tarnex
