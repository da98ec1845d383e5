#pragma once

// The read-only lists of the receive and supplier-invoicing windows (the order's lines, the
// delivery notes): captions white on blue, widths in twips, a hidden column, cells with their
// row's colour.

#include <QColor>
#include <QString>
#include <initializer_list>

class QTableWidget;
class QWidget;

namespace tarnex {

struct ColumnaLista {
    const char* titulo;
    int twips;
    Qt::Alignment alineacion;
};

// Columns, captions and widths; `oculta` is kept out of sight (-1: none). Rows are picked whole
// and never edited.
void configura_lista(QTableWidget* g, std::initializer_list<ColumnaLista> columnas, int oculta);

// A cell that only shows: the text aligned as its column, on the row's colour.
void celda_lista(QTableWidget* g, int fila, int columna, const QString& texto, Qt::Alignment alineacion,
                 const QColor& color);

// The program's data colour (`ColorDatos`) as the background of a field, combo box or list.
void colorea_datos(QWidget* w);

}  // namespace tarnex
