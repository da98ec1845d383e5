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
    b->setIcon(padre->style()->standardIcon(imagen));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::TabFocus);
    if (!ayuda.isEmpty()) b->setToolTip(ayuda);
    // Wide and tall enough for the caption whatever the font.
    const QFontMetrics fm(b->font());
    b->setMinimumSize(std::max(82, fm.horizontalAdvance(QString(texto).remove(u'&')) + 20),
                      std::max(55, 24 + fm.height() + 16));
    return b;
}

}  // namespace tarnex
