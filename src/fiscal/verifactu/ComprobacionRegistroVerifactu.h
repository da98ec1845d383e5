#pragma once

// What the sender checks of a stored record before it goes: a company file may come from anyone
// (an adviser, a restored copy), and its [Registros VeriFactu] rows would otherwise be declared to
// the AEAT in the firm's name, with its certificate, as they stand.

#include <QString>

namespace tarnex {

class BaseDatos;

namespace verifactu {
// A record that does not hold against its row or its invoice: never sent, its row says why.
inline const QString Invalido = QStringLiteral("Invalido");
// A record a copy made by hand inherited from its original: the original sends it, never the copy.
inline const QString Heredado = QStringLiteral("Heredado");
}  // namespace verifactu

// Why record `id` must not be sent; empty when it may. It goes only when its row's seal holds; its
// XML (read with no entities and no network) is exactly one RegistroAlta or RegistroAnulacion of
// the AEAT's schema that says what its row says (operation, invoice, type, amounts, fingerprint,
// previous fingerprint, time, marks); its fingerprint is the AEAT's algorithm over its own values;
// it follows the chain's previous record where this file holds it; and the document the row names
// is in this file, with the tax QR the issue gave it naming the same invoice (and amount).
QString rechazo_envio_verifactu(BaseDatos& bd, qint64 id);

}  // namespace tarnex
