#pragma once

// The SMS account: user, password (stored encrypted), sender name and the phone number of the
// cash-closing message.

#include <QString>
#include <optional>

namespace tarnex::opciones {

struct ValoresSms {
    QString usuario, remitente, destino;
    // The clear password; nothing when the stored one cannot be decrypted here (another user's
    // key, damaged): the save then leaves it as it is.
    std::optional<QString> contrasena;
};

ValoresSms carga_sms();
void guarda_sms(const ValoresSms& v);

// For the SMS sender: the password in clear (a clear value stored earlier as it is), or nothing
// when it cannot be decrypted.
std::optional<QString> contrasena_sms();

// The gateway accepted `usada`: a clear password stored earlier that equals it is stored
// encrypted now.
void renueva_contrasena_sms(const QString& usada);

}  // namespace tarnex::opciones
