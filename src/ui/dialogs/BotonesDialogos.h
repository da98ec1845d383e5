#pragma once

// Small pieces shared by the small dialogs of this area.

#include <QStyle>
#include <QString>

class QToolButton;
class QWidget;

namespace tarnex {

// Pixels for a length in twips (15 twips to the pixel at the usual 96 dots per inch).
inline int twips(int t) {
    return (t + 7) / 15;
}

// A command button with a picture above its caption, as these dialogs show "&Aceptar",
// "&Seleccionar" and "&Cancelar". It takes the focus by Tab only: a click leaves the focus where
// it was, so that a field is not left (and checked) by the click itself.
QToolButton* boton_con_imagen(QWidget* padre, const char* nombre, const QString& texto,
                              QStyle::StandardPixmap imagen, const QString& ayuda = {});

// The same for such a button of a form, which gives its caption, focus and look: the picture, and
// a size that fits the caption whatever the font.
void pon_imagen_boton(QToolButton* b, QStyle::StandardPixmap imagen);

}  // namespace tarnex
