/*
 * Builds the dialogs' picture buttons, with the picture and minimum size set by one function that
 * also serves buttons made elsewhere.
 */
#include "ui/dialogs/BotonesDialogos.h"

#include <QApplication>
#include <QFontMetrics>
#include <QToolButton>

namespace tarnex {

QToolButton* boton_con_imagen(QWidget* padre, const char* nombre, const QString& texto,
                              QStyle::StandardPixmap imagen, const QString& ayuda) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::TabFocus);
    if (!ayuda.isEmpty()) b->setToolTip(ayuda);
    // Comes after the caption is set, because the minimum width is measured from it.
    pon_imagen_boton(b, imagen);
    return b;
}

void pon_imagen_boton(QToolButton* b, QStyle::StandardPixmap imagen) {
    b->setIcon(b->style()->standardIcon(imagen));
    const QFontMetrics fm(b->font());
    // The `&` marks the shortcut key and is not drawn, so it is not measured. A font 20 pixels
    // high gives 24 + 20 + 16 = 60, above the floor of 55.
    b->setMinimumSize(std::max(82, fm.horizontalAdvance(b->text().remove(u'&')) + 20),
                      std::max(55, 24 + fm.height() + 16));
}

}  // namespace tarnex
