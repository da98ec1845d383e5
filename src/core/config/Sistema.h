#pragma once

#include <QString>

namespace tarnex {

// The desktop user's account name and the workstation's name, as the log and the settings read
// them.
QString nombre_usuario_windows();
QString nombre_equipo();

}  // namespace tarnex
