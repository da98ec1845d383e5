#pragma once

// TicketBAI as the document windows reach it: the fiscal area installs these at start-up.

#include "core/base/RegistroServicios.h"

#include <QString>

namespace tarnex {

// Builds, signs, chains and sends the message of the issued document of that kind ("Facturas de
// Venta", "Facturas Rectificativas de Venta"...) and tells the user the outcome; true when the
// agency accepted it.
extern Servicio<bool(const QString& tipo, qint32 numero)> servicio_tbai_documento;

// Signs the issued document and stores its TicketBAI record (message, chain link, QR label) in
// the caller's transaction, sending nothing; a document already recorded is left as it is. The
// document service calls it in the issue's own transaction, then sends.
extern Servicio<bool(const QString& tipo, qint32 numero)> servicio_registro_tbai;

// Why the document cannot be sent (the company's name or tax number, the client's tax number), or
// the empty text; asked before the document is saved and numbered.
extern Servicio<QString(qint32 numero, const QString& tipo)> servicio_comprobacion_tbai;

// Makes the rectifying invoice of a sales invoice while TicketBAI is on and tells the user; its
// number, 0 when it failed (after telling why).
extern Servicio<qint32(qint32 numero)> servicio_rectificativa_tbai;

}  // namespace tarnex
