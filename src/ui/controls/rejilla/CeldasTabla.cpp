/*
 * Reads and writes the texts of table cells that may have no item yet; the table owns the items
 * that pon_celda makes.
 */
#include "ui/controls/rejilla/CeldasTabla.h"

#include <QTableWidget>

namespace tarnex {

QString texto_celda(const QTableWidget* g, int fila, int columna) {
    const QTableWidgetItem* i = g->item(fila, columna);
    return i ? i->text() : QString();
}

void pon_celda(QTableWidget* g, int fila, int columna, const QString& texto) {
    if (QTableWidgetItem* i = g->item(fila, columna))
        i->setText(texto);
    else
        g->setItem(fila, columna, new QTableWidgetItem(texto));
}

}  // namespace tarnex
