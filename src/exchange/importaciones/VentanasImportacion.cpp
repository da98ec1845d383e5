#include "exchange/importaciones/VentanasImportacion.h"

#include "core/widgets/Impresora.h"

#include <QWidget>

namespace tarnex {

void pinta_fondo(QWidget* control, QPalette::ColorRole papel, qint32 color) {
    QPalette p = control->palette();
    p.setColor(papel, color_rgb(color));
    control->setPalette(p);
    control->setAutoFillBackground(true);
}

}  // namespace tarnex
