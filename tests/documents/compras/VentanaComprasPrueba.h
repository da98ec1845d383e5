#pragma once

// Typing into a purchase window as a user does: a header field typed and left, a grid cell opened
// by its first key and confirmed with Enter, a column of a list read.

#include "documents/lineas/LineasDocumento.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTreeWidget>

namespace tarnex::pruebas {

inline void sale_de(QLineEdit* campo) {
    campo->setFocus();
    QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &salida);
}

inline void teclea_en(QLineEdit* campo, const QString& texto) {
    campo->setFocus();
    campo->setText(texto);
    emit campo->textEdited(texto);
    sale_de(campo);
}

// A key opens the editor where the cell takes one, a double click elsewhere.
inline void teclea_en_celda(LineasDocumento& l, int fila, int columna, const QString& texto) {
    l.fija_cursor(fila, columna);
    l.tecla_rejilla(texto.at(0).unicode());
    if (!l.editor().visible) l.doble_clic(fila, columna);
    l.texto_editor(texto);
    l.tecla_editor(Qt::Key_Return);
}

inline QStringList columna_de(const QTreeWidget* lista, int columna) {
    QStringList r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) r << lista->topLevelItem(i)->text(columna);
    return r;
}

}  // namespace tarnex::pruebas
