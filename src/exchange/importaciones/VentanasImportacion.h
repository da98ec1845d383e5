#pragma once

#include <QPalette>
#include <QtGlobal>

class QWidget;

namespace tarnex {

// Paints a role of a control in one of the program's colours (ColorVentana, ColorDatos).
void pinta_fondo(QWidget* control, QPalette::ColorRole papel, qint32 color);

}  // namespace tarnex
