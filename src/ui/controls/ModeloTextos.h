#pragma once

// The rows of a result list held in memory as texts (a run's report of what it did): a view shows
// them without a widget item per cell. A click on a heading sorts by that column as text,
// ascending, or descending when it was ascending; the other columns lose their mark.

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>
#include <vector>

namespace tarnex {

class ModeloTextos : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // New captions and rows, in the order given and without sort marks.
    void fija(const QStringList& cabeceras, std::vector<QStringList> filas);
    void vacia() { fija({}, {}); }
    // Columns whose cells go to the right.
    void alinea_derecha(const QSet<int>& columnas);
    // Columns whose cells show their text as a tip too (a name the column may cut).
    void con_ayuda(const QSet<int>& columnas) { ayuda_ = columnas; }
    // The heading click: as `ordenar_columna_lista` does for an item list.
    void ordena_columna(int columna);
    // The sort mark of a column: 0 none, 1 ascending, 2 descending.
    int marca_orden(int columna) const { return columna == columna_ ? (orden_ == Qt::AscendingOrder ? 1 : 2) : 0; }
    QString texto(int fila, int columna) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    void sort(int columna, Qt::SortOrder orden) override;

private:
    QStringList cabeceras_;
    std::vector<QStringList> filas_;
    QSet<int> derecha_;
    QSet<int> ayuda_;
    int columna_ = -1;
    Qt::SortOrder orden_ = Qt::AscendingOrder;
};

}  // namespace tarnex
