#pragma once

// The delivery notes of an invoicing window's list as an item model over the window's own notes
// (number, date, a hidden column, work, amount): no widget item per cell, so that filling the list
// for the next client costs the notes' count of nothing. Each note's row is white or the window
// colour as it was loaded (alternating, the first white), also after a move to the other list; the
// hidden column has no colour.

#include "documents/ventas/FacturacionAlbaranes.h"

#include "core/widgets/ModeloTabla.h"
#include <QColor>
#include <vector>

class QTableView;

namespace tarnex {

class ModeloAlbaranesPendientes : public ModeloTabla {
    Q_OBJECT
public:
    // `notas` lives as long as the model; the model reads it in place and shows what it held at
    // the last `muestra`.
    explicit ModeloAlbaranesPendientes(const std::vector<AlbaranPendiente>* notas, QObject* padre = nullptr);

    // The list as the notes stand now: the rows it had are told changed and only the difference is
    // removed or inserted, never a reset, so the view keeps its widths and its hidden column.
    void muestra();
    // The number of the note in that row, as its first column shows it (empty beyond the rows).
    QString numero(int fila) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;

private:
    const AlbaranPendiente* nota(int fila) const;

    const std::vector<AlbaranPendiente>* notas_;
    int filas_ = 0;  // the rows the view was told of
    QColor ventana_;
};

// A view over such a model, laid out as the notes' lists are (captions white on blue, widths in
// twips, the hidden column, whole rows picked one at a time).
void prepara_lista_albaranes(QTableView* g, ModeloAlbaranesPendientes* modelo);

}  // namespace tarnex
