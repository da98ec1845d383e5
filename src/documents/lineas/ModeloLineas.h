#pragma once

// The cells of a document's line grid: text cells addressed as the line grids of the document
// windows address them, row 0 the captions and rows 1 and up the lines, as many columns as the
// grid's profile lays out (the sales grids' 14 unless told). Each cell
// keeps its background colour and bold mark; both stay with the position when rows move, only the
// texts move. A Qt table model (the captions as its horizontal header, line row r as model row
// r - 1), so that a view shows it, while the logic uses it without any widget.
//
// Writes made while repainting is off are shown together when it is switched on again.

#include "core/widgets/ModeloTabla.h"
#include "documents/lineas/ValoresLinea.h"
#include "documents/totales/CalculoTotales.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstring>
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

// A line's figures as the totals pass worked them out at its last visit to the row. The model
// keeps them beside the row and forgets them as soon as anything of the row changes (a text, a
// colour, the bold or underline mark, rows moved over it), so that the pass after one cell typed
// works out that line alone and adds up the others as they were.
struct FigurasLinea {
    bool vigente = false;
    bool partida = false, pronto_pago = false;  // a subtotal row; a prompt-payment row
    bool en_blanco = false;  // a row with nothing in it, which a stored document does not hold
    // The exact gross and discount fit 64 bits (`bruto64`, `descuento64`) and the net is their
    // difference: the pass adds them up on those.
    bool cabe64 = false;
    qint16 tramo = -1;  // where its rates were summed in the pass before: the first tried
    // What the pass adds up of a kept line, in the first 64 bytes.
    double neto = 0, importe = 0, descuento = 0, tipo = 0, tipo_re = 0;
    qint64 bruto64 = 0, descuento64 = 0;
    double cantidad = 0;
    // The net as it shows in the document's currency, which a chapter's subtotal adds: kept with
    // the line, so a pass over unchanged lines converts none of them again.
    Importe neto_mostrado;
    // The line as the totals engine adds it (`importes_linea`).
    ImportesLinea exactos;
};
// What else a line's figures were worked out from (the profile's cells and rules, the currency
// and its decimals, the warnings), as the totals pass lays it out.
using ClaveFiguras = std::array<int, 16>;

class ModeloLineas : public ModeloTabla {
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

    const QString& texto(int fila, int columna) const {
        return dentro(fila, columna) ? contenidos_[indice(fila, columna)].texto : vacio();
    }
    void fija_texto(int fila, int columna, const QString& texto);
    // The same taking the text over (no copy of it, nor its release, where it is new).
    void fija_texto(int fila, int columna, QString&& texto);
    // The cell's text as a number (`a_doble`), read once and kept in an array of numbers beside
    // the texts until the text changes: a totals pass over unchanged lines parses nothing and
    // reads its figures from a few cache lines a row.
    double numero(int fila, int columna) const { return dentro(fila, columna) ? numero_en(fila, columna) : 0; }
    // `texto` and `numero` of a cell the caller knows to lie inside the grid (a pass that checks
    // its rows and columns once for many reads).
    const QString& texto_en(int fila, int columna) const { return contenidos_[indice(fila, columna)].texto; }
    double numero_en(int fila, int columna) const {
        const std::size_t i = indice(fila, columna);
        double v = numeros_[i];
        if (!std::isnan(v)) return v;
        if (!lineas::numero_sencillo(contenidos_[i].texto, v)) return lee_numero(i);
        numeros_[i] = v;
        return v;
    }
    // The numbers of a whole row (`numero` of each column), every cell read: valid until the
    // next write to the model.
    const double* numeros(int fila) const {
        if (fila < 0 || fila >= filas_ || sin_leer_[static_cast<std::size_t>(fila)]) return lee_fila(fila);
        return numeros_.data() + indice(fila, 0);
    }
    // Writes `formatea(valor, tipo)`, formatting only when the number, its kind or the decimals
    // of the kind differ from what the cell was last given this way.
    void fija_numero(int fila, int columna, double valor, int tipo);
    // The same with the kind's decimals as the caller read them (`decimales_formato(tipo)`), for
    // a pass that writes many cells of one kind.
    void fija_numero(int fila, int columna, double valor, int tipo, int decimales) {
        if (!dentro(fila, columna)) return;
        const Contenido& c = contenidos_[indice(fila, columna)];
        // Compared bit for bit: 0 and -0, or two NaNs, are told apart as their texts would be.
        if (c.escrito && std::memcmp(&c.valor, &valor, sizeof valor) == 0 && c.tipo == tipo &&
            c.decimales == decimales)
            return;
        escribe_numero(fila, columna, valor, tipo, decimales);
    }
    // The same with the text made by the caller (`texto()`, the one `formatea(valor, tipo)` writes),
    // for a pass that already holds the number's rounding: made only where the cell is written.
    template <class F>
    void fija_numero(int fila, int columna, double valor, int tipo, int decimales, F&& texto) {
        if (!dentro(fila, columna)) return;
        Contenido& c = contenidos_[indice(fila, columna)];
        if (c.escrito && std::memcmp(&c.valor, &valor, sizeof valor) == 0 && c.tipo == tipo &&
            c.decimales == decimales)
            return;
        fija_texto(fila, columna, texto());
        c.escrito = true;
        c.valor = valor;
        c.tipo = tipo;
        c.decimales = decimales;
    }
    // The figures kept of each row, by row (row 0 unused), kept under `clave`: figures kept under
    // another key are forgotten first. Valid until rows are added or removed.
    FigurasLinea* figuras(const ClaveFiguras& clave);
    // Every cell text of a row (one a column).
    QStringList fila(int fila) const;
    void fija_fila(int fila, const QStringList& textos);
    void vacia_fila(int fila);
    // One line row left, empty, and the cell colours cleared.
    void vacia();

    // Captions (row 0).
    const QString& titulo(int columna) const { return texto(0, columna); }

    // Cell colours: an invalid colour is the view's own background.
    QColor color(int fila, int columna) const {
        return dentro(fila, columna) ? colores_[indice(fila, columna)] : QColor();
    }
    // Nothing is told when the colour is the one the cell has.
    void fija_color(int fila, int columna, const QColor& c) {
        if (!dentro(fila, columna)) return;
        QColor& actual = colores_[indice(fila, columna)];
        // Every invalid colour is the same (Qt gives them all the same components).
        if (!actual.isValid() && !c.isValid()) return;
        cambia_color(fila, columna, actual, c);
    }
    void fija_color_fila(int fila, const QColor& c);
    bool negrita(int fila, int columna) const;
    void fija_negrita(int fila, int columna, bool si) {
        if (!dentro(fila, columna)) return;
        unsigned char& e = estilos_[indice(fila, columna)];
        if (((e & Negrita) != 0) == si) return;
        e = static_cast<unsigned char>(si ? e | Negrita : e & ~Negrita);
        cambiado(fila, columna);
    }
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
    // What moves with a cell's text when rows move: the text and the number it was written from.
    // The number read from the text moves with it in `numeros_`.
    struct Contenido {
        QString texto;
        bool escrito = false;  // texto is formatea(valor, tipo) with `decimales`
        double valor = 0;
        int tipo = 0, decimales = 0;
    };
    static constexpr unsigned char Negrita = 1, Subrayado = 2;
    std::size_t indice(int fila, int columna) const {
        return static_cast<std::size_t>(fila * columnas_ + columna);
    }
    bool dentro(int fila, int columna) const {
        return fila >= 0 && fila < filas_ && columna >= 0 && columna < columnas_;
    }
    static const QString& vacio();
    double lee_numero(std::size_t i) const;
    const double* lee_fila(int fila) const;
    void escribe_numero(int fila, int columna, double valor, int tipo, int decimales);
    void cambia_color(int fila, int columna, QColor& actual, const QColor& c);
    // What a new text of a cell changes beside it (its number unread, the row's figures).
    void texto_cambiado(int fila, int columna, std::size_t i);
    // Moves the texts (and their numbers) of row `de` into row `a`; `de` is left empty.
    void mueve_textos(int de, int a);
    void vacia_textos(int fila);
    void redimensiona(int filas);

    void cambiado(int fila, int columna);
    void olvida_figuras(int fila) {
        if (static_cast<std::size_t>(fila) < figuras_.size()) figuras_[static_cast<std::size_t>(fila)].vigente = false;
    }

    // Row after row, `columnas_` cells each. The texts and their numbers move with rows; the
    // colours and the bold and underline marks stay with the positions. An unread number is NaN
    // (`a_doble` never gives one).
    std::vector<Contenido> contenidos_;
    mutable std::vector<double> numeros_;
    std::vector<QColor> colores_;
    std::vector<unsigned char> estilos_;
    // By row: true when a cell of the row may hold an unread number.
    mutable std::vector<bool> sin_leer_;
    std::vector<QString> marcas_;  // by row; missing ones are empty
    // By row, and the key they were kept under (none yet: nothing kept).
    std::vector<FigurasLinea> figuras_;
    ClaveFiguras clave_figuras_{};
    bool con_clave_ = false;
    int filas_ = 2;
    int columnas_ = col::Total;
    std::vector<Qt::Alignment> alineaciones_;
    std::vector<bool> editables_;
    bool repintado_ = true;
    bool pendiente_ = false;            // writes while repaint was off
    bool estructura_pendiente_ = false; // rows added or removed while repaint was off
};

}  // namespace tarnex
