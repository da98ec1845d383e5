#pragma once

// The grid of the report windows: a view over a ModeloInforme, whose horizontal header is the
// fixed row 0 as the grid printer and the exports read it (VistaRejilla). Blue header with white
// centred text, widths in twips, alignment codes 1 (left), 4 (centre) and 7 (right), a summed
// mark per column, row colours and bold rows, and a sort by header click that keeps the closing
// rows (dashes and sums) last and marks the sorted column with its picture.

#include "reports/comun/ModeloInforme.h"

#include <QColor>
#include <QStringList>
#include <QTableView>
#include <vector>

namespace tarnex::informes {

class RejillaInforme : public QTableView {
    Q_OBJECT
public:
    explicit RejillaInforme(QWidget* parent = nullptr);

    ModeloInforme* modelo() const { return modelo_; }

    // Header row only, no column.
    void vacia();
    // A new column at the right.
    int agrega_columna(const QString& titulo, double ancho_twips, int alineacion, bool suma);
    void fija_ancho(int columna, double ancho_twips);
    // The scroll bars and the viewport laid out for the widths set now rather than from the view's
    // timer: done before a paint, that paint shows them rather than the one after it.
    void ajusta_geometria() { updateGeometries(); }
    double ancho(int columna) const;
    bool suma(int columna) const;
    int alineacion(int columna) const;
    // A row at the bottom with the texts, all its cells on that background, in bold and `mas_puntos`
    // points larger when asked (subtotal and total rows); returns its index (0 is the first row
    // below the header).
    int agrega_fila(const QStringList& textos, const QColor& fondo, bool negrita = false, int mas_puntos = 0);
    // Many rows at once, their backgrounds alternating, `primero` on the rows at even places.
    void agrega_filas(const std::vector<QStringList>& filas, const QColor& primero, const QColor& segundo);
    // The same for rows of text indexes (ModeloInforme::agrega_filas_indexadas); returns the
    // index of the first.
    int agrega_filas_indexadas(quint32 primer_texto, const std::vector<QString>& textos,
                               const std::vector<quint32>& celdas, int columnas, const QColor& primero,
                               const QColor& segundo);
    // The same for the rows waiting in the model (ModeloInforme::espera_utf8).
    int muestra_en_espera(const QColor& primero, const QColor& segundo);
    // Rows at the end that sorting leaves where they are.
    void fija_filas_cierre(int n) { cierre_ = n; }
    int filas_cierre() const { return cierre_; }
    // Sorts by a column as the program's shared sort toggle does; returns 1 ascending, 2
    // descending, and marks that header with its picture (the others lose theirs).
    int ordena(int columna);
    // The picture mark of a header: 0 none, 1 ascending, 2 descending.
    int marca_orden(int columna) const;

    // What the windows and their tests read and set cell by cell.
    int rowCount() const { return modelo_->rowCount(); }
    int columnCount() const { return modelo_->columnCount(); }
    void setRowCount(int n) { modelo_->fija_filas(n); }
    void setColumnCount(int n) { modelo_->fija_columnas(n); }
    QString texto(int fila, int columna) const { return modelo_->texto(fila, columna); }
    void fija_texto(int fila, int columna, const QString& t) { modelo_->fija_texto(fila, columna, t); }
    QString titulo(int columna) const { return modelo_->titulo(columna); }
    void fija_titulo(int columna, const QString& t) { modelo_->fija_titulo(columna, t); }
    // The font, background and text colour a cell is shown with.
    QFont fuente(int fila, int columna) const;
    QColor fondo(int fila, int columna) const;
    QColor color_texto(int fila, int columna) const;
    // One cell in bold, or `puntos` larger.
    void pon_negrita(int fila, int columna);
    void agranda(int fila, int columna, int puntos);
    void reserva_filas_indexadas(std::size_t filas, int columnas) { modelo_->reserva_filas_indexadas(filas, columnas); }
    // Many cells at once (ModeloInforme::marca_celdas).
    void marca_celdas(const std::vector<ModeloInforme::MarcaCelda>& marcas) { modelo_->marca_celdas(marcas); }
    void fija_color_texto(int fila, const QColor& color);
    // The order a row came in, whatever the sort since.
    int origen(int fila) const { return modelo_->origen(fila); }
    void setCurrentCell(int fila, int columna);
    int currentRow() const;
    int currentColumn() const;

signals:
    void celda_doble_clic(int fila, int columna);

protected:
    void changeEvent(QEvent* e) override;

private:
    ModeloInforme* modelo_;
    int cierre_ = 0;
};

// One column of a format string such as "^Fecha |<Cliente|>Nif": "^" centres, "<" aligns left,
// ">" right, "|" separates columns; a column without a mark has the code -1.
struct ColumnaFormato {
    QString titulo;
    int alineacion = -1;
};
std::vector<ColumnaFormato> analiza_formato(const QString& formato);
// Empties the grid and lays its columns out from a format string with these widths (twips; a
// missing width leaves 1000). Unmarked columns hold numbers and align right.
void aplica_formato(RejillaInforme* grid, const QString& formato, const std::vector<double>& anchos);

// Qt alignment of the grid's alignment codes (0-2 left, 3-5 centre, 6-8 right).
Qt::Alignment alineacion_qt(int codigo);

}  // namespace tarnex::informes
