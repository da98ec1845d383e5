#pragma once

#include "core/data/SentenciaDirecta.h"

#include "core/widgets/ModeloTabla.h"
#include <list>
#include <map>
#include <memory>

namespace tarnex {

// The rows of a table or query for a grid, read page by page as the grid scrolls down to them:
// the first screen of a million rows costs one page. Only the pages seen last are kept; one
// scrolled away from is read again when it comes back into view.
class ModeloFilas : public ModeloTabla {
    Q_OBJECT
public:
    static constexpr int Pagina = 256;
    using ModeloTabla::ModeloTabla;

    // Shows the rows of `lector` (none when null), reading its first page at once: an error there
    // reaches the caller with the grid empty.
    void fija(std::unique_ptr<LectorFilas> lector);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& padre) const override;
    void fetchMore(const QModelIndex& padre) override;

    // A value as the grid shows it.
    static QString texto(const QVariant& v);

private:
    const QVariantList* fila(qint64 r) const;
    void guarda(qint64 pagina, std::vector<QVariantList> filas) const;

    std::unique_ptr<LectorFilas> lector_;
    qint64 filas_ = 0;
    bool fin_ = true;
    mutable std::map<qint64, std::vector<QVariantList>> paginas_;
    mutable std::list<qint64> uso_;  // pages kept, the one used last first
};

}  // namespace tarnex
