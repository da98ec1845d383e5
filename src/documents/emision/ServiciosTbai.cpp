/*
 * Defines the service objects that the header declares extern, so the program has one of each,
 * built with its own name and "fiscal".
 */
#include "documents/emision/ServiciosTbai.h"

namespace tarnex {

Servicio<bool(const QString&, qint32)> servicio_tbai_documento("tbai_documento", "fiscal");
Servicio<bool(const QString&, qint32)> servicio_registro_tbai("registro_tbai", "fiscal");
Servicio<QString(qint32, const QString&)> servicio_comprobacion_tbai("comprobacion_tbai", "fiscal");
Servicio<qint32(qint32)> servicio_rectificativa_tbai("rectificativa_tbai", "fiscal");

}  // namespace tarnex
