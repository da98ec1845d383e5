#include "masters/common/ListasAnalisis.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

namespace tarnex {

void ajusta_cabeceras(QTreeWidget* lista) {
    const QFontMetrics fm(lista->header()->font());
    for (int c = 0; c < lista->columnCount(); ++c) {
        const int ancho = fm.horizontalAdvance(lista->headerItem()->text(c)) + 24;
        if (lista->columnWidth(c) < ancho) lista->setColumnWidth(c, ancho);
    }
}

void ajusta_columnas(QTreeWidget* lista) {
    for (int c = 0; c < lista->columnCount(); ++c) {
        const int ancho = lista->columnWidth(c);
        lista->resizeColumnToContents(c);
        if (lista->columnWidth(c) < ancho) lista->setColumnWidth(c, ancho);
    }
    ajusta_cabeceras(lista);
}

}  // namespace tarnex
