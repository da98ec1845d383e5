/*
 * Gives the header's extern service objects their single definition, each with its own name and
 * the shared "fiscal".
 */
#include "documents/emision/ServiciosVerifactu.h"

namespace tarnex {

Servicio<QString(BaseDatos&, const QString&, qint32)> servicio_registro_verifactu("registro_verifactu", "fiscal");
Servicio<void()> servicio_envio_verifactu("envio_verifactu", "fiscal");
Servicio<QString(BaseDatos&, const QString&, qint32)> servicio_estado_verifactu("estado_verifactu", "fiscal");

}  // namespace tarnex
