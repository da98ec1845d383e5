#pragma once

#include <QPalette>
#include <QString>
#include <QtGlobal>
#include <functional>

class QLabel;
class QWidget;

namespace tarnex {

// Paints a role of a control in one of the program's colours (ColorVentana, ColorDatos).
void pinta_fondo(QWidget* control, QPalette::ColorRole papel, qint32 color);

// The first showing of an import window: its set-up, the shared company database opened when none
// is, the window centred in the main window (when `centrar`) and the default pointer back. A
// failure shows the standard error message.
void primera_carga(QWidget* ventana, bool centrar, const std::function<void()>& inicializa);

// The source's identity in the value labels of an import window (code, name, legal name, year).
void muestra_identidad(QLabel* const* etiquetas, int cuantas, const QString& origen, bool formatos);

}  // namespace tarnex
