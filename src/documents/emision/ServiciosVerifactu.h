#pragma once

// VERI*FACTU as the document area reaches it: the fiscal area installs these at start-up.

#include "core/base/RegistroServicios.h"

#include <QString>


namespace tarnex {

class BaseDatos;

// Writes the issued document's VERI*FACTU record (RegistroAlta) in the caller's transaction, the
// issue's own: empty when it is written, when VERI*FACTU is off or when the document has its
// record already; otherwise why the record cannot describe the document, and the caller rolls the
// issue back.
extern Servicio<QString(BaseDatos& bd, const QString& tipo, qint32 numero)> servicio_registro_verifactu;

// Starts declaring what the open company has queued for VERI*FACTU and returns at once; called
// after an issue's commit.
extern Servicio<void()> servicio_envio_verifactu;

// What the document's VERI*FACTU records say of it, for its window («Correcto», «Rechazado»,
// «Anulada»...): empty when it has none.
extern Servicio<QString(BaseDatos& bd, const QString& tipo, qint32 numero)> servicio_estado_verifactu;


}  // namespace tarnex
