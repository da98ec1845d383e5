#pragma once

#include <QString>

namespace tarnex {

// The option password of a level (0 to 5): the setting "Contraseña" + level of "Opciones" holds
// it (a digest, or an old clear-text value); empty means none. Asked at most once per run while
// the password stays the same: an accepted entry is remembered in memory only, never written
// into "UltimaPwd" + level (an old remembered value there still counts while it equals the
// stored password). A refused or cancelled entry shows "Contraseña incorrecta. Acceso
// denegado." under `titulo` and gives false.
bool comprueba_contrasena_opcion(int nivel, const QString& titulo);

}  // namespace tarnex
