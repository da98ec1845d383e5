#pragma once

// The check of a SEPA direct-debit file against the pain.008.001.02 schema, the published copy
// compiled into the program, before the file is handed over.

#include <QByteArray>
#include <QString>

namespace tarnex {

// What keeps the document from validating, in a few lines (libxml2's own messages); empty when it
// validates.
QString errores_esquema_sepa(const QByteArray& xml);

}  // namespace tarnex
