#pragma once

#include <QString>

namespace tarnex {

// Secrets that the program must read back (connection, mail and certificate passwords) are stored
// encrypted with AES-256-GCM under a key of the user's own, kept beside the user's settings and
// outside the program folder, readable by that user alone. Stored form:
// "$aes256gcm$<nonce base64>$<ciphertext and tag base64>".

// The stored form of `texto` (the empty text stays empty). Throws ErrorTarnex when the user's key
// cannot be made or read.
QString cifra_secreto(const QString& texto);

// The clear text of a stored value. A value not in the stored form is an old clear-text entry and
// is returned as it is; a damaged value, or one made under another user's key, gives the empty text.
QString descifra_secreto(const QString& guardado);

bool es_secreto_cifrado(const QString& guardado);

// A secret setting of the current program title: read and decrypted, or encrypted and written.
QString lee_secreto(const QString& seccion, const QString& clave);
void guarda_secreto(const QString& seccion, const QString& clave, const QString& texto);

}  // namespace tarnex
