#pragma once

// The price grid of the special-price windows: a code, its name, the price without tax, the price
// with tax and a discount, edited in place through the floating cell editor. A code typed and
// ended with Enter is looked up and fills its row; a typed price recomputes the row's other price
// from the article's tax rate. The edited cell is the one where the edit started: the text is
// written back there, then the follow-up runs on that row, then the cursor moves.

#include "masters/pricing/PreciosEspeciales.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QTableWidget;
class QWidget;

namespace tarnex {

class EditorCelda;

struct DisenoRejillaPrecios {
    QString titulo_codigo, titulo_nombre;   // "Articulo", "Descripcion"
    std::array<int, 5> anchos;              // twips
    int largo_codigo = 25;
    QString tabla;                          // table of the code: "Articulos"
    QString campo_clave;                    // its key for the search: "Referencia"
    QString campo_nombre;                   // shown in column 1: "Descripcion"
    QString campo_precio;                   // article's price proposed by the look-up, or empty
};

class RejillaPrecios : public QObject {
    Q_OBJECT
public:
    enum Columna { Codigo = 0, Nombre = 1, Precio = 2, ConImpuesto = 3, Dto = 4 };

    // `articulo` gives the article whose rate applies to a row.
    RejillaPrecios(QTableWidget* rejilla, const QString& nombre_editor, DisenoRejillaPrecios diseno,
                   std::function<QString(int fila)> articulo);

    EditorCelda* editor() const { return editor_; }
    QTableWidget* rejilla() const { return rejilla_; }
    // Where Enter goes after the discount.
    void fija_boton_nuevo(QWidget* b) { boton_nuevo_ = b; }

    // Columns, widths, alignments and the headers with the tax name ("TextoImpuesto1", "IVA").
    void inicializa();
    // The rows as shown; at least one (empty) row; the cursor on column 0 of the last one.
    void pon_filas(const std::vector<FilaPrecio>& filas);
    std::vector<FilaPrecio> filas() const;
    // Writes an open editor into its cell; false when the text was refused.
    bool cierra_editor();
    // An empty row right below the current one, the cursor on its code.
    void fila_nueva();
    // Removes the current row (the only row is emptied instead).
    void elimina_fila();
    // The search button: an edit of the current cell, and the search on the code column.
    void busca();

    // Fills the row from a typed code; false (row emptied, beep) when the code does not exist.
    bool comprueba_codigo(int fila, const QString& codigo);
    void calcula_con_impuesto(int fila);
    void calcula_sin_impuesto(int fila);

signals:
    // The user changed a cell's text.
    void modificado();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString texto(int fila, int columna) const;
    void pon_texto(int fila, int columna, const QString& t);
    std::optional<QString> apertura(const QKeyEvent& k) const;
    void intro_en_codigo();
    void busca_en_editor();

    QTableWidget* rejilla_;
    EditorCelda* editor_;
    DisenoRejillaPrecios diseno_;
    std::function<QString(int)> articulo_;
    QWidget* boton_nuevo_ = nullptr;
};

// The header text of the price columns: "Precio" + LF + "sin " / "con " + the tax name.
QString cabecera_precio(bool con_impuesto);

}  // namespace tarnex
