#pragma once

#include <QString>

namespace tarnex {

// The company and user password checks. Each asks at most once, only when a password is set, and
// tells the caller whether the person may go on; the caller shows the refusal. A failure to read
// shows the standard error message and gives false.

// The company in FicheroEmpresa has no password, or the text typed matches it. An accepted
// password is remembered for the run (clave_aceptada), so that this company's file may be read
// from another company afterwards.
bool comprueba_contrasena_empresa();

// The user is in the users database and has no password, or the text typed matches it.
bool comprueba_contrasena_usuario(const QString& usuario);

}  // namespace tarnex
