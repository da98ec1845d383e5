#pragma once

// The line grid of the document windows: a table view over the lines' model with one text editor
// laid over the current cell in an orange frame ("Pic1"). The grid is read-only; typing, a double
// click or F4 opens the editor, and everything it decides is LineasDocumento's. Widths are kept
// in twips (15 to a pixel) so that the settings stay as they were.

#include "documents/lineas/LineasDocumento.h"

#include <QTableView>
#include <vector>
#include <memory>

class QFrame;
class QHeaderView;
class QLineEdit;
class QTableWidget;
class QTreeView;

namespace tarnex {

class CajaCelda;
class ModeloTextos;

// The figure an amount's column or label is never narrower than: a document of a small firm.
inline const QString ImporteMuestra = QStringLiteral("999.999,99");

class RejillaLineas : public QTableView {
    Q_OBJECT

public:
    RejillaLineas(const PerfilLineas& perfil, HostLineas& host, QWidget* padre = nullptr);
    ~RejillaLineas() override;

    LineasDocumento& lineas() { return *lineas_; }
    const LineasDocumento& lineas() const { return *lineas_; }
    ModeloLineas& modelo() { return lineas_->modelo(); }

    // Layout at the window's load (captions, widths from the settings) and widths saved at its
    // close.
    void configura_rejilla();
    void guarda_anchos();
    // Width of a column in twips as the settings hold it.
    int ancho_twips(int columna) const;

    // The editor and its frame.
    QLineEdit* txtEdit() const;
    QFrame* Pic1() const;

    // The bases grid of the window: its layout, and the rows of the last totals pass.
    void configura_bases(QTableWidget* bases) const;
    void muestra_bases(QTableWidget* bases) const;
    // The receipts list of an invoice window: its rows under its eleven captions, through
    // `modelo`; `holgada` lays the columns out 8 pixels wider, as the invoice windows have them.
    static void muestra_recibos(QTreeView* lista, ModeloTextos* modelo, std::vector<QStringList> filas = {},
                                bool holgada = false);

    // The caption row of the lines grids: white on blue.
    static void colorea_titulos(QHeaderView* titulos);
    // Twips to pixels and back.
    static int a_pixeles(int twips);
    static int a_twips(int pixeles);

signals:
    // The search button ("Buscar Artículo") follows the current column.
    void busqueda_habilitada(bool si);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void sigue_cursor(int fila, int columna);
    // The width in pixels that shows the figure whole in a cell, in the grid's font or its bold.
    int ancho_cifra(const QString& cifra, bool negrita = false) const;
    void muestra_editor();
    void oculta_editor();
    // The description takes the room the other columns leave, never less than its own width.
    void rellena_descripcion();

    std::unique_ptr<LineasDocumento> lineas_;
    CajaCelda* editor_ = nullptr;
    std::vector<int> pixeles_leidos_;  // widths as set up, to tell unchanged ones
    bool sincronizando_ = false;
    int descripcion_propia_ = -1;  // the description's own width in pixels; -1: it does not fill
    bool rellenando_ = false;
};

}  // namespace tarnex
