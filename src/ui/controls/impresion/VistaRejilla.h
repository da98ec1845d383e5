#pragma once

#include "core/widgets/Impresora.h"

#include <QFont>
#include <QImage>
#include <QString>

class QTableView;

namespace tarnex {

// A list grid (a QTableWidget as MostrarGrid fills it, or a view over a report's rows) read as a
// flexible grid: the header is the
// fixed row 0 and data row k of the widget is grid row k + 1; widths and heights in twips at 15
// a pixel; alignment codes 0-2 left, 3-5 centre, 6-8 right, 9 general; spans stand for merges.
// It reads only, except for the current cell.
class VistaRejilla {
public:
    explicit VistaRejilla(QTableView* grid);

    QTableView* widget() const { return grid_; }
    qint32 Rows() const;
    qint32 Cols() const;
    qint32 FixedRows() const { return 1; }
    double ColWidth(qint32 col) const;
    double RowHeight(qint32 row) const;
    double RowHeightMin() const { return 0; }
    qint16 GridLineWidth() const { return 1; }
    qint32 ColAlignment(qint32 col) const;
    bool MergeRow(qint32 row) const;
    bool MergeCol(qint32 col) const;
    QString TextMatrix(qint32 row, qint32 col) const;
    QFont CellFont(qint32 row, qint32 col) const;
    // The cell's picture; a null image when it has none.
    QImage CellPicture(qint32 row, qint32 col) const;
    // The grid's own font.
    QFont Font() const;

    // The current cell. Reading it through Text() is what the print and export routines do; the
    // widget follows when the view is synchronised (at the end of a routine) or destroyed.
    qint32 Row() const { return fila_; }
    qint32 Col() const { return col_; }
    void setRow(qint32 r) { fila_ = r; }
    void setCol(qint32 c) { col_ = c; }
    QString Text() const { return TextMatrix(fila_, col_); }
    void sincroniza();

private:
    QTableView* grid_;
    qint32 fila_ = 0;
    qint32 col_ = 0;
};

}  // namespace tarnex
