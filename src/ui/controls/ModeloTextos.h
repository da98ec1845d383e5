#pragma once

// The rows of a result list held in memory as texts (a run's report of what it did): a view shows
// them without a widget item per cell. A click on a heading sorts by that column as text,
// ascending, or descending when it was ascending; the other columns lose their mark.

#include "core/widgets/ModeloTabla.h"
#include <QSet>
#include <QStringList>
#include <vector>

class QAbstractItemView;
class QTreeView;

namespace tarnex {

class ModeloTextos : public ModeloTabla {
    Q_OBJECT
public:
    using ModeloTabla::ModeloTabla;

    // New captions and rows, in the order given and without sort marks.
    void fija(const QStringList& cabeceras, std::vector<QStringList> filas);
    void vacia() { fija({}, {}); }
    // No rows; the captions stay.
    void quita_filas() { fija(cabeceras_, {}); }
    // Columns whose captions and cells go to the right.
    void alinea_derecha(const QSet<int>& columnas);
    // Columns whose cells show their text as a tip too (a name the column may cut).
    void con_ayuda(const QSet<int>& columnas) { ayuda_ = columnas; }
    // Texts sort without regard to letter case, as a table keyed that way orders them.
    void sin_mayusculas() { mayusculas_ = Qt::CaseInsensitive; }
    // The rows carry a check box in their first column, clear as they come.
    void con_casillas() { casillas_ = true; }
    bool marcada(int fila) const;
    // A row that may not be marked: it shows no box and stays clear.
    void quita_casilla(int fila);
    void marca(int fila, bool si);
    // A row added, or a text changed, goes to its place in the order the list is sorted by.
    void anade(const QStringList& fila, bool marcada = false);
    // Rows added at the end at once, with their check boxes (none given: clear).
    void anade(std::vector<QStringList> filas, const std::vector<bool>& marcas = {});
    void pon_texto(int fila, int columna, const QString& texto);
    void quita(int fila);
    // The heading click: as `ordenar_columna_lista` does for an item list.
    void ordena_columna(int columna);
    // The sort mark of a column: 0 none, 1 ascending, 2 descending.
    int marca_orden(int columna) const { return columna == columna_ ? (orden_ == Qt::AscendingOrder ? 1 : 2) : 0; }
    QString texto(int fila, int columna) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    void sort(int columna, Qt::SortOrder orden) override;

private:
    void reordena();
    bool con_casilla(int fila) const;

    QStringList cabeceras_;
    std::vector<QStringList> filas_;
    std::vector<char> marcas_;  // beside filas_, row by row: 0 clear, 1 marked, 2 no box
    bool casillas_ = false;
    QSet<int> derecha_;
    QSet<int> ayuda_;
    Qt::CaseSensitivity mayusculas_ = Qt::CaseSensitive;
    int columna_ = -1;
    Qt::SortOrder orden_ = Qt::AscendingOrder;
};

// A click on a heading of `vista` sorts `modelo` by that column (`ordena_columna`); the heading
// shows the mark.
void ordena_al_pulsar(QTreeView* vista, ModeloTextos* modelo);
// The heading of `vista` shows the sort mark of `modelo`.
void muestra_marca(QTreeView* vista, const ModeloTextos& modelo);
// A click anywhere on a row of `vista` that carries a check box ticks or clears it, as a click on
// the box does (and Space).
void marca_al_pulsar(QAbstractItemView* vista);

}  // namespace tarnex
