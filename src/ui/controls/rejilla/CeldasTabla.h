#pragma once

#include <QString>

class QTableWidget;

namespace tarnex {

// A cell's text, empty for a cell never filled; writing one makes its item when missing.
QString texto_celda(const QTableWidget* g, int fila, int columna);
void pon_celda(QTableWidget* g, int fila, int columna, const QString& texto);

}  // namespace tarnex
