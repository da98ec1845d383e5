#pragma once

#include <QString>
#include <optional>

namespace tarnex {

// Secrets that the program must read back (connection, mail and certificate passwords) are stored
// encrypted with AES-256-GCM under a key of the user's own, kept beside the user's settings and
// outside the program folder, readable by that user alone. Stored form:
// "$aes256gcm$<nonce base64>$<ciphertext and tag base64>".
//
// Each secret is bound to the section and key it is stored under (they are the cipher's associated
// data), so a stored value copied under another setting does not decrypt there. Values written by
// earlier builds, bound to nothing, do not decrypt either: the user types that password again.

// The stored form of `texto` for the setting (`seccion`, `clave`); the empty text stays empty.
// Throws ErrorTarnex when the user's key cannot be made or read.
QString cifra_secreto(const QString& texto, const QString& seccion, const QString& clave);

// The clear text of a value stored under (`seccion`, `clave`). A value not in the stored form is
// an old clear-text entry and is returned as it is (an empty value gives the empty text). No value
// when it cannot be decrypted: damaged, made under another user's key or for another setting.
std::optional<QString> descifra_secreto(const QString& guardado, const QString& seccion,
                                        const QString& clave);

bool es_secreto_cifrado(const QString& guardado);

// A secret setting of the current program title: read and decrypted (no value when it cannot be
// decrypted; the empty text when it is absent or empty), or encrypted and written.
std::optional<QString> lee_secreto(const QString& seccion, const QString& clave);
void guarda_secreto(const QString& seccion, const QString& clave, const QString& texto);

// After `usado` was accepted by the server it was sent to: an old clear-text value stored under
// (`seccion`, `clave`) that equals it is stored encrypted. A stored value that differs (changed
// meanwhile) or is encrypted already is left as it is. True when it was re-stored; never throws.
bool renueva_secreto(const QString& seccion, const QString& clave, const QString& usado);

}  // namespace tarnex
