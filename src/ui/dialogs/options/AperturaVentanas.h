#pragma once

class QString;
class QWidget;

namespace tarnex::opciones {

// Opens a window of another area by name, modally over `propietario`, and waits until it
// closes. A window that is not part of this build yet gives the shared not-available message
// and opens nothing. Failures show the standard error message. True when the window
// was shown.
bool abre_ventana_modal(const QString& nombre, QWidget* propietario);

}  // namespace tarnex::opciones
