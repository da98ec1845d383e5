#pragma once

#include "core/base/RegistroServicios.h"

#include <QString>

#include <functional>

namespace tarnex {

// Stored passwords (users, companies, option levels) are salted PBKDF2-HMAC-SHA256 digests in the
// text form "$pbkdf2-sha256$<iterations>$<salt base64>$<digest base64>". A stored value that does
// not start as a digest ("$pbkdf2-") is an old clear-text password: it is compared as text, letter
// case counting. A value that starts so but is damaged matches nothing.

// Runs a digest's work (a good part of a second by design). The widgets' registration installs
// the long-run runner, so that on the interface thread every window stays alive meanwhile;
// anywhere else the work runs in place.
extern Servicio<void(const std::function<void()>&)> servicio_calculo_digesto;

// Iterations used for new digests.
constexpr int IteracionesClave = 600000;

// The digest form of `texto`, with a fresh random salt. Throws ErrorTarnex when the system gives
// no random bytes.
QString cifra_clave(const QString& texto, int iteraciones = IteracionesClave);

// `almacenada` is a well-formed digest (not an old clear-text password).
bool es_clave_cifrada(const QString& almacenada);
// `almacenada` starts as a digest does, well formed or not: never an old clear-text password.
bool tiene_forma_de_digesto(const QString& almacenada);

// `tecleada` matches `almacenada`: digest against digest, or an old clear-text value as text; a
// damaged digest matches nothing.
// Compared in constant time. An empty stored value matches nothing (callers treat it as "no
// password" before asking).
bool clave_coincide(const QString& almacenada, const QString& tecleada);

// Passwords accepted in this run, remembered in memory only (never written anywhere) so that a
// password is asked once per run. `ambito` names what the password opened: an option level, or
// ambito_empresa(file) for a company.
void recuerda_clave_aceptada(const QString& ambito);
bool clave_aceptada(const QString& ambito);
// Forgets them all (a new program start; used by tests).
void olvida_claves_aceptadas();

// The scope under which a company file's accepted password is remembered; the same file under
// any letter case or path form gives the same scope.
QString ambito_empresa(const QString& fichero);

}  // namespace tarnex
