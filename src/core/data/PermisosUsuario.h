#pragma once

#include <QString>

namespace tarnex {

// True when the user's row of [Usuarios] (users database) exists and its Yes/No column for the
// right code holds Yes. A user that is not in the table, or a right that holds no value, is No
// without a message; any failure (users database missing, damaged or locked, a right code with
// no column) shows the standard error message and gives false. The database is opened and closed
// on every call, so a change of rights applies to the very next check. The caller shows the
// refusal.
bool permiso_usuario(const QString& usuario, const QString& derecho);

// The caller's refusal: "El usuario actual " + user + " no tiene acceso a esta opción." with the
// critical icon and the program title.
void muestra_sin_permiso();

}  // namespace tarnex
