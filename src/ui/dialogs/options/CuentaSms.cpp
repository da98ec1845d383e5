/*
 * Moves the SMS account between the options section of the settings and a ValoresSms; the password
 * goes through the secret helpers, the other three values through plain settings.
 */
#include "ui/dialogs/options/CuentaSms.h"

#include "core/config/Configuracion.h"
#include "core/config/SecretoGuardado.h"
#include "ui/dialogs/options/ClavesOpciones.h"

namespace tarnex::opciones {

std::optional<QString> contrasena_sms() {
    return lee_secreto(SeccionOpciones, ContrasenaSMS);
}

void renueva_contrasena_sms(const QString& usada) {
    renueva_secreto(SeccionOpciones, ContrasenaSMS, usada);
}

ValoresSms carga_sms() {
    ValoresSms v;
    v.usuario = GetSetting(SeccionOpciones, UsuarioSMS);
    // An absent password and an empty one are different states: guarda_sms writes the second and
    // skips the first, so the two must not be merged here.
    v.contrasena = contrasena_sms();
    v.remitente = GetSetting(SeccionOpciones, RemitenteSMS);
    v.destino = GetSetting(SeccionOpciones, DestinoSMS);
    return v;
}

void guarda_sms(const ValoresSms& v) {
    SaveSetting(SeccionOpciones, UsuarioSMS, v.usuario);
    // A clear value stored earlier goes back encrypted.
    if (v.contrasena) guarda_secreto(SeccionOpciones, ContrasenaSMS, *v.contrasena);
    SaveSetting(SeccionOpciones, RemitenteSMS, v.remitente);
    SaveSetting(SeccionOpciones, DestinoSMS, v.destino);
}

}  // namespace tarnex::opciones
