#pragma once

// The read-only lists of the receive and supplier-invoicing windows (the order's lines, the
// delivery notes): captions white on blue, widths in twips, a hidden column, cells with their
// row's colour.

#include "core/widgets/ModeloTabla.h"
#include <QColor>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

class QTableView;
class QTableWidget;
class QWidget;

namespace tarnex {

struct ColumnaLista {
    const char* titulo;
    int twips;
    Qt::Alignment alineacion;
};

// Columns, captions and widths; `oculta` is kept out of sight (-1: none). Rows are picked whole
// and never edited.
void configura_lista(QTableWidget* g, std::initializer_list<ColumnaLista> columnas, int oculta);

// The rows of such a list as a model: each row its texts and its colour, which go with it when it
// moves to another list; the cells align as their column.
class ModeloLista : public ModeloTabla {
    Q_OBJECT
public:
    struct Fila {
        QStringList textos;
        QColor color;
    };
    ModeloLista(std::initializer_list<ColumnaLista> columnas, QObject* padre = nullptr);

    void vacia();
    void anade(Fila fila);
    // Takes the row out of the list and gives it back.
    Fila toma(int fila);
    QString texto(int fila, int columna) const;
    int twips(int columna) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;

private:
    std::vector<ColumnaLista> columnas_;
    std::vector<Fila> filas_;
};

// The view of such a list over `modelo`, laid out as `configura_lista` lays out a grid.
void configura_lista(QTableView* g, ModeloLista* modelo, int oculta);

// A cell that only shows: the text aligned as its column, on the row's colour.
void celda_lista(QTableWidget* g, int fila, int columna, const QString& texto, Qt::Alignment alineacion,
                 const QColor& color);

// The program's data colour (`ColorDatos`) as the background of a field, combo box or list.
void colorea_datos(QWidget* w);

}  // namespace tarnex
