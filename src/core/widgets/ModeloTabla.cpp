#include "core/widgets/ModeloTabla.h"

namespace tarnex {

ModeloTabla::ModeloTabla(QObject* padre) : QAbstractTableModel(padre) {
    // Connected before any view is given the model, so the views hear of the change with the ids
    // already right.
    connect(this, &QAbstractItemModel::columnsInserted, this, &ModeloTabla::renueva_persistentes);
    connect(this, &QAbstractItemModel::columnsRemoved, this, &ModeloTabla::renueva_persistentes);
}

void ModeloTabla::renueva_persistentes() {
    QModelIndexList antes, despues;
    for (const QModelIndex& i : persistentIndexList()) {
        const QModelIndex ahora = index(i.row(), i.column());
        if (ahora.isValid() && ahora.internalId() != i.internalId()) {
            antes << i;
            despues << ahora;
        }
    }
    if (!antes.isEmpty()) changePersistentIndexList(antes, despues);
}

}  // namespace tarnex
