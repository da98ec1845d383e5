#pragma once

// The line grid of the article window's detail pages (composition, lots, bar codes, serial
// numbers): cells edited in the grids' edit box, new and delete line buttons, sorting
// by a header click, and the print, spreadsheet and word-processor tools. Adding, deleting,
// sorting and every typed change tell the page through `cambiado`.

#include "masters/articles/LineasArticulo.h"

#include <QWidget>
#include <functional>
#include <vector>

class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace tarnex {

class EditorCelda;

struct OpcionesRejillaLineas {
    QString nombre;            // "Lotes": gridLotes, txtLotes, toolLotesImprimir...
    QString boton_nuevo;       // "btnLoteNuevo"
    QString boton_eliminar;    // "btnLoteEliminar"
    QString ayuda_nuevo;       // tooltip of the new-line button
    QString ayuda_eliminar;
    std::vector<ColumnaLinea> columnas;
    std::vector<int> anchos;   // twips
    std::vector<bool> editables;   // empty: every column
    QString prefijo_fichero;   // "lotes_"
    QString titulo_impresion;  // "Lotes y Caducidad"
};

class RejillaLineasArticulo : public QWidget {
    Q_OBJECT
public:
    explicit RejillaLineasArticulo(OpcionesRejillaLineas opciones, QWidget* parent = nullptr);

    QTableWidget* rejilla() const { return grid_; }
    QLineEdit* editor() const;
    EditorCelda* celda() const { return celda_; }
    // The row of tools above the grid, where a page may add its own controls.
    QHBoxLayout* herramientas() const { return herramientas_; }

    std::vector<FilaLinea> filas() const;
    void pon_filas(const std::vector<FilaLinea>& filas);
    void limpia();
    void texto(int fila, int columna, const QString& t);

    void linea_nueva();
    void linea_eliminar();
    // Writes a shown edit box back; false when its text is refused (it stays open).
    bool termina_edicion();
    // Opens the edit box on the current cell with the typed text (or the cell's text).
    void edita_celda(const QString& tecleado);
    void ordena(int columna);
    void habilita(bool activo);

    // `referencia` names the exported files, `titulo2` heads the print beside the print title.
    void imprime(const QString& titulo2);
    void exporta_hoja(const QString& referencia);
    void exporta_documento(const QString& referencia);

    // Which article the exports and the print are about.
    std::function<QString()> referencia;
    std::function<QString()> titulo_articulo;
    // A key pressed on the grid (`en_caja` false) or in its edit box, before either handles it;
    // true when the page took it.
    std::function<bool(const QKeyEvent& tecla, bool en_caja)> tecla;

signals:
    void cambiado();
    // A cell was written from the edit box.
    void celda_escrita(int fila, int columna);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void oculta_editor();
    void pinta(int fila);
    bool editable(int columna) const;

    OpcionesRejillaLineas op_;
    QTableWidget* grid_;
    EditorCelda* celda_;
    QHBoxLayout* herramientas_;
    QList<QWidget*> controles_;
    bool llenando_ = false;
};

}  // namespace tarnex
