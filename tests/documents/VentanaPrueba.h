#pragma once

// Driving a sales or purchase window as a user does: the window opened, a header field typed and
// left, a line or a grid cell typed and confirmed with Enter, a column of a list read.

#include "documents/lineas/LineasDocumento.h"

#include <QCoreApplication>
#include <memory>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTreeWidget>

namespace tarnex::pruebas {

// A new window of that kind, shown (it loads at the first show) or loaded unshown.
template <class Ventana>
Ventana& abre_documento(std::unique_ptr<Ventana>& w, const QString& tipo, bool mostrar = false) {
    w = std::make_unique<Ventana>();
    w->NombreDocumento = tipo;
    if (mostrar) {
        w->show();
        QCoreApplication::processEvents();
    } else {
        w->carga();
    }
    return *w;
}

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

// A code typed into the current line, then a quantity into its quantity cell.
inline void teclea_linea(LineasDocumento& l, const QString& codigo, const QString& cantidad) {
    l.tecla_rejilla(codigo.at(0).unicode());
    l.texto_editor(codigo);
    l.tecla_editor(Qt::Key_Return);
    l.fija_cursor(l.fila(), col::Cantidad);
    l.tecla_rejilla(cantidad.at(0).unicode());
    l.texto_editor(cantidad);
    l.tecla_editor(Qt::Key_Return);
}

inline QStringList columna_de(const QTreeWidget* lista, int columna) {
    QStringList r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) r << lista->topLevelItem(i)->text(columna);
    return r;
}

}  // namespace tarnex::pruebas
