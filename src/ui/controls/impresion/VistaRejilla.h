#pragma once

#include "core/widgets/Impresora.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <vector>

class QTableView;

namespace tarnex {

// A list grid (a QTableWidget as MostrarGrid fills it, or a view over a report's rows) read as a
// flexible grid: the header is the
// fixed row 0 and data row k of the widget is grid row k + 1; widths and heights in twips at 15
// a pixel; alignment codes 0-2 left, 3-5 centre, 6-8 right, 9 general; spans stand for merges.
// It reads only, except for the current cell.
//
// Made on the interface thread, it can be read from a worker thread too (a long print or export
// running off the interface): the columns are taken when it is made, and the rows are read from
// the model in blocks, each block on the interface thread, where the model and its view live. A
// worker then holds one block at a time, whatever the length of the grid.
class VistaRejilla {
public:
    // `solo_textos`: a reader that wants the texts alone (an export) leaves fonts, pictures,
    // heights and spans unread.
    explicit VistaRejilla(QTableView* grid, bool solo_textos = false);

    QTableView* widget() const { return grid_; }
    qint32 Rows() const { return filas_ + 1; }
    qint32 Cols() const { return static_cast<qint32>(columnas_.size()); }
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
    QFont Font() const { return fuente_; }

    // The current cell. Reading it through Text() is what the print and export routines do; the
    // widget follows when the view is synchronised (at the end of a routine) or destroyed.
    qint32 Row() const { return fila_; }
    qint32 Col() const { return col_; }
    void setRow(qint32 r) { fila_ = r; }
    void setCol(qint32 c) { col_ = c; }
    QString Text() const { return TextMatrix(fila_, col_); }
    void sincroniza();

    // The rows a block holds (for a reader that wants to go block by block): about the same
    // number of cells whatever the width, so that one read keeps the interface well under its
    // 100 ms.
    qint32 FilasBloque() const { return filas_bloque_; }

private:
    struct Columna {
        double ancho = 0;
        qint32 alineacion = 9;
        QString titulo;
        QFont fuente_titulo;
    };
    struct Celda {
        QString texto;
        QFont fuente;
        QImage imagen;
    };
    struct Bloque {
        qint32 primera = -1;  // the first data row (0-based) it holds; -1: none
        qint32 filas = 0;
        std::vector<Celda> celdas;     // filas x columns
        std::vector<char> combina;     // per row: a cell spans columns
        std::vector<double> altos;     // per row, twips
        std::vector<char> combina_col; // per column: a cell of these rows spans rows
    };
    const Celda& celda(qint32 row, qint32 col) const;
    const Bloque& bloque_de(qint32 fila_datos) const;
    void lee_bloque(Bloque& b, qint32 primera) const;

    QTableView* grid_;
    bool solo_textos_ = false;
    qint32 fila_ = 0;
    qint32 col_ = 0;
    qint32 filas_ = 0;
    qint32 filas_bloque_ = 256;
    std::vector<Columna> columnas_;
    QFont fuente_;
    double alto_cabecera_ = 0;
    mutable Bloque bloque_;
    // The columns' span marks of the rows read in order from the first (all rows once
    // `visto_hasta_` reaches the end).
    mutable std::vector<char> combina_col_;
    mutable qint32 visto_hasta_ = 0;
};

}  // namespace tarnex
