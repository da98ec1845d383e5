#pragma once

// The cells of a document's line grid: text cells addressed as the line grids of the document
// windows address them, row 0 the captions and rows 1 and up the lines, as many columns as the
// grid's profile lays out (the sales grids' 14 unless told). Each cell
// keeps its background colour and bold mark; both stay with the position when rows move, only the
// texts move. A Qt table model (the captions as its horizontal header, line row r as model row
// r - 1), so that a view shows it, while the logic uses it without any widget.
//
// Writes made while repainting is off are shown together when it is switched on again.

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

// Columns of the line grids.
namespace col {
constexpr int Articulo = 0;
constexpr int Descripcion = 1;
constexpr int Coste = 2;
constexpr int Lote = 3;
constexpr int Caducidad = 4;
constexpr int Serie = 5;
constexpr int Cantidad = 6;
constexpr int Precio = 7;
constexpr int Residuo = 8;
constexpr int Descuento = 9;
constexpr int Importe = 10;
constexpr int IVA = 11;
constexpr int RE = 12;
constexpr int PVP = 13;
constexpr int Total = 14;
}  // namespace col

// The description of a subtotal row.
inline QString texto_total_partida() {
    return QStringLiteral("Total Partida");
}
// The first eight characters of a prompt-payment row's description.
inline QString prefijo_pronto_pago() {
    return QStringLiteral("Dto. PP:");
}

// A grid row on which nothing was typed: no article, no description, no quantity and no price.
// Such a row is no line, whatever else it shows (the totals put an amount into every row).
bool fila_sin_datos(const QStringList& celdas);

class ModeloLineas : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModeloLineas(QObject* padre = nullptr);

    // Rows counted as the grid counts them: the caption row and the lines (at least 2).
    int filas() const { return filas_; }
    // Sets the number of rows (at least 2); new rows are empty, with no colour.
    void fija_filas(int n);
    int columnas() const { return columnas_; }
    // Sets the number of columns (at least 1); the cells are emptied.
    void fija_columnas(int n);

    const QString& texto(int fila, int columna) const;
    void fija_texto(int fila, int columna, const QString& texto);
    // The cell's text as a number (`a_doble`), read once and kept beside the text until the text
    // changes: a totals pass over unchanged lines parses nothing.
    double numero(int fila, int columna) const;
    // Writes `formatea(valor, tipo)`, formatting only when the number, its kind or the decimals
    // of the kind differ from what the cell was last given this way.
    void fija_numero(int fila, int columna, double valor, int tipo);
    // Every cell text of a row (one a column).
    QStringList fila(int fila) const;
    void fija_fila(int fila, const QStringList& textos);
    void vacia_fila(int fila);
    // One line row left, empty, and the cell colours cleared.
    void vacia();

    // Captions (row 0).
    const QString& titulo(int columna) const { return texto(0, columna); }

    // Cell colours: an invalid colour is the view's own background.
    QColor color(int fila, int columna) const;
    void fija_color(int fila, int columna, const QColor& c);
    void fija_color_fila(int fila, const QColor& c);
    bool negrita(int fila, int columna) const;
    void fija_negrita(int fila, int columna, bool si);
    // A delivery note's title row is underlined.
    bool subrayado(int fila, int columna) const;
    void fija_subrayado(int fila, int columna, bool si);

    // A row's origin mark, kept by the window that filled it (the purchase windows mark the rows
    // of a delivery note opened out); it moves with the row's texts and is empty for new rows.
    QString marca(int fila) const;
    void fija_marca(int fila, const QString& marca);

    // Appends an empty row at the end.
    void agrega_fila();
    // Removes the last row (never the caption row or the only line).
    void quita_ultima_fila();
    // An empty row at `fila` (1 .. filas()); the texts from there down move one row down, the
    // colours and bold marks stay with the positions.
    void inserta_fila(int fila);
    // Removes the texts of `fila`: the texts below move one row up and the last row goes. The only
    // line is emptied instead.
    void elimina_fila(int fila);

    // Repaint switch: while off, writes are gathered and shown once when it is switched on.
    bool repintado() const { return repintado_; }
    void fija_repintado(bool si);

    // Alignment of the cells of a column (the captions are centred).
    void fija_alineacion(int columna, Qt::Alignment a);
    // The view edits the cells of the column itself (a grid without the floating editor); each
    // text typed there is told by `editada`. Off unless set.
    void fija_editable(int columna, bool si);

    // QAbstractTableModel
    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override;

signals:
    // A text typed into an editable cell (line row, column), after it was stored.
    void editada(int fila, int columna);

private:
    // What moves with a cell's text when rows move: the text, the number read from it, and the
    // number it was written from.
    struct Contenido {
        QString texto;
        mutable double numero = 0;
        mutable bool numero_leido = true;  // the empty text reads 0
        bool escrito = false;              // texto is formatea(valor, tipo) with `decimales`
        double valor = 0;
        int tipo = 0, decimales = 0;
    };
    struct Celda {
        Contenido contenido;
        QColor color;
        bool negrita = false;
        bool subrayado = false;
    };
    Celda& celda(int fila, int columna) {
        return celdas_[static_cast<std::size_t>(fila * columnas_ + columna)];
    }
    const Celda& celda(int fila, int columna) const {
        return celdas_[static_cast<std::size_t>(fila * columnas_ + columna)];
    }
    bool dentro(int fila, int columna) const {
        return fila >= 0 && fila < filas_ && columna >= 0 && columna < columnas_;
    }
    void redimensiona(int filas);

    void cambiado(int fila, int columna);

    // Row after row, `columnas_` cells each.
    std::vector<Celda> celdas_;
    std::vector<QString> marcas_;  // by row; missing ones are empty
    int filas_ = 2;
    int columnas_ = col::Total;
    std::vector<Qt::Alignment> alineaciones_;
    std::vector<bool> editables_;
    bool repintado_ = true;
    bool pendiente_ = false;            // writes while repaint was off
    bool estructura_pendiente_ = false; // rows added or removed while repaint was off
};

}  // namespace tarnex
