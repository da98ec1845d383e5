#pragma once

#include <QString>

namespace tarnex {

// The company and user password checks. Each asks at most once, only when a password is set, and
// tells the caller whether the person may go on; the caller shows the refusal. A failure to read
// shows the standard error message and gives false.

// The company in FicheroEmpresa has no password, or the text typed matches it. An accepted
// password is remembered for the run (clave_aceptada), so that this company's file may be read
// from another company afterwards, and an old clear-text one is stored again as a digest.
bool comprueba_contrasena_empresa();

// The same check for the company file `fichero`, telling a refused password from a file that
// could not be read (whose error has already been shown): a caller that opens the company must
// not answer a damaged or locked file with the password message.
enum class ResultadoContrasena { Aceptada, Rechazada, Fallo };
ResultadoContrasena verifica_contrasena_empresa(const QString& fichero);

// Another company's file may be read now: it is the open company's, it has no password, or its
// password was given in this run; otherwise the password is asked here. A refused password shows
// "Contraseña de empresa incorrecta." and gives false, as does a file that cannot be read (after
// its error). A name that is no company file of the program folder is left to the caller's own
// open, which reports it.
bool permite_leer_empresa(const QString& fichero);

// The user is in the users database and has no password, or the text typed matches it.
bool comprueba_contrasena_usuario(const QString& usuario);

}  // namespace tarnex
