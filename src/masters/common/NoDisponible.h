#pragma once

#include <QString>

class QWidget;

namespace tarnex {

// "Esta opción todavía no está disponible.": what a command says while the window it opens is
// not part of the program yet.
void opcion_no_disponible();

// A new instance of the named window when some area has registered it; otherwise the message
// above and nullptr.
QWidget* crea_ventana_o_avisa(const QString& nombre);

}  // namespace tarnex
