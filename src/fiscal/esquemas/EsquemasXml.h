#pragma once

// The official XML schemas the fiscal files are checked against before they leave the program,
// compiled from the copies in the program's resources, and the check of a file against one.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct _xmlSchema;

namespace tarnex {

// The schema whose files lie in the resources under `prefijo` (":/facturae/"), `ficheros` with
// their folders, the first the entry: copied into a folder of their own so that their relative
// imports resolve, and compiled. The online import of the signature schema is satisfied by the
// local copy, and its warning says nothing to the user. nullptr when it cannot be compiled.
_xmlSchema* compila_esquema_recursos(const QString& prefijo, const QStringList& ficheros);

// What `xml` breaks of `esquema`: empty when it meets it, else up to five of the reader's
// messages (one empty text when it gave none); no value when `xml` is not XML.
std::optional<QStringList> incumplimientos_esquema(_xmlSchema* esquema, const QByteArray& xml);

}  // namespace tarnex
