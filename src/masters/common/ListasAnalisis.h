#pragma once

// The lists of the analysis tabs (statistics, accumulated figures, documents) as views over
// models: statistics already written as texts in the shared text model, accumulated figures and
// documents as numbers and typed rows written only when shown. And their column widths: given in twips, never cutting a caption or
// a figure.

#include "masters/common/FigurasTercero.h"
#include "ui/controls/ModeloTextos.h"

#include "core/widgets/ModeloTabla.h"
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <vector>

class QTreeView;

namespace tarnex {

// Twips in pixels at the usual 96 dots per inch.
constexpr int twips(int t) { return t * 96 / 1440; }
// Every column at least as wide as its caption.
void ajusta_cabeceras(QTreeView* lista);
// Every column at least as wide as its caption and what it shows; the widths given stay a minimum.
void ajusta_columnas(QTreeView* lista);

// Figures as texts whose right-hand columns carry their captions to the right too.
class ModeloFiguras : public ModeloTextos {
    Q_OBJECT
public:
    using ModeloTextos::ModeloTextos;

    // The captions of the columns `columnas` go to the right; the others stay to the left,
    // whatever their cells do.
    void cabeceras_derecha(const QSet<int>& columnas) { cabeceras_derecha_ = columnas; }
    // New captions and rows; from the column `desde` on, cells and captions to the right.
    void fija_derecha(const QStringList& cabeceras, std::vector<QStringList> filas, int desde = 1);

    QStringList cabeceras() const;

    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

private:
    QSet<int> cabeceras_derecha_;
};

// The accumulated figures of an analysis tab: one row per month, then "Suma" and "Media
// Mensual", each a caption and its numbers. The model writes the numbers for the list, the print
// and the chart's labels; the chart and the sums read the numbers themselves.
class ModeloAcumulados : public ModeloTabla {
    Q_OBJECT
public:
    using ModeloTabla::ModeloTabla;

    // New captions ("Mes y Año" first) and how each figure column writes; no rows.
    void fija_columnas(const QStringList& cabeceras, std::vector<FormatoFigura> formatos);
    // Every figure column the same way.
    void fija_columnas(const QStringList& cabeceras, FormatoFigura formato);
    // No rows; the columns stay.
    void vacia();
    // A row at the end; missing figures count as none, extra ones are dropped.
    void anade(const QString& titulo, std::vector<double> valores, bool media = false);
    void anade(CifrasMes fila) { anade(fila.titulo, std::move(fila.valores), fila.media); }
    void anade(std::vector<CifrasMes> filas);

    QStringList cabeceras() const { return cabeceras_; }
    // The figures' captions stay to the left, over figures to the right.
    void cabeceras_a_la_izquierda() { cabeceras_derecha_ = false; }
    QString titulo(int fila) const;
    // The number of figure column `columna` (1 on), 0 past the ends.
    double valor(int fila, int columna) const;
    QString texto(int fila, int columna) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

private:
    QStringList cabeceras_;
    std::vector<FormatoFigura> formatos_;
    std::vector<CifrasMes> filas_;
    bool cabeceras_derecha_ = true;
};

// How a column of the documents list writes its value.
enum class FormatoColumna {
    Texto,    // as it is
    Valor,    // the program's formatter: a number, a date, a percentage
    Importe,  // an amount, with the other currency when both are shown
    Cantidad, // a quantity, at the quantity decimals
};

struct ColumnaDocumentos {
    QString cabecera;
    FormatoColumna formato = FormatoColumna::Texto;
    bool derecha = false;  // cells and caption to the right
};

// One row of the documents list: its values by column (the kind, the number, the date, the
// amounts as numbers, names as texts) and the company file it came from (empty for the open one).
struct FilaDocumentos {
    QVariantList valores;
    QString fichero;
};

// The documents of a master's analysis tab. A click on a caption sorts by what the column shows,
// as text, ascending, or descending when it was ascending (the rows that compare alike keep their
// order); the other columns lose their mark.
class ModeloDocumentos : public ModeloTabla {
    Q_OBJECT
public:
    using ModeloTabla::ModeloTabla;

    // New columns and no rows.
    void fija_columnas(std::vector<ColumnaDocumentos> columnas);
    // No rows; the columns stay.
    void vacia();
    void anade(FilaDocumentos fila);
    // The row that says the list found nothing: "[Ninguno]" in the first column.
    void anade_ninguno();
    // True for the "[Ninguno]" row (and past the end): nothing to open or add.
    bool es_ninguno(int fila) const;

    const FilaDocumentos& fila(int i) const { return filas_[size_t(i)]; }
    QVariant valor(int fila, int columna) const;
    // The kind of the row's document, the text of its first column.
    QString tipo(int fila) const { return valor(fila, 0).toString(); }
    QString texto(int fila, int columna) const;
    const ColumnaDocumentos& columna(int c) const { return columnas_[size_t(c)]; }
    // Every caption to the left, over cells to the right or not.
    void cabeceras_a_la_izquierda() { cabeceras_derecha_ = false; }

    void ordena_columna(int columna);
    int marca_orden(int columna) const { return columna == columna_ ? (orden_ == Qt::AscendingOrder ? 1 : 2) : 0; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    void sort(int columna, Qt::SortOrder orden) override;

private:
    std::vector<ColumnaDocumentos> columnas_;
    std::vector<FilaDocumentos> filas_;
    bool cabeceras_derecha_ = true;
    int columna_ = -1;
    Qt::SortOrder orden_ = Qt::AscendingOrder;
};

// A click on a caption of `vista` sorts `modelo` by that column, and the caption shows the mark.
void ordena_al_pulsar(QTreeView* vista, ModeloDocumentos* modelo);
// The rows of the view's selection, in the order the view shows them.
std::vector<int> filas_seleccionadas(const QTreeView* vista);
// The row of the view's current index, -1 with none.
int fila_actual(const QTreeView* vista);

}  // namespace tarnex
