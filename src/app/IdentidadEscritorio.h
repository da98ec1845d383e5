#pragma once

#include <QIcon>

namespace tarnex {

// The program's icon, drawn from the same SVG that is installed in the desktop's icon theme, at
// the sizes title bars, task bars and window switchers ask for.
QIcon icono_programa();

// Tells the desktop who the program is: every top-level window carries the program's icon, and
// the window manager matches the windows to the installed entry "tarnex.desktop".
void instala_identidad_escritorio();

}  // namespace tarnex
