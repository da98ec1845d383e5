#pragma once

// The restore as the user makes it: the backup window, the archive named, its 01.MDB ticked.

#include "admin/frmCopiaSeguridad.h"
#include "core/widgets/RegistroVentanas.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QString>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

namespace tarnex::pruebas {

// Restores the archive's 01.MDB through the window, answering as the test's messages do.
inline void restaura_en_ventana(const QString& archivo) {
    std::unique_ptr<frmCopiaSeguridad> v(qobject_cast<frmCopiaSeguridad*>(crea_ventana("frmCopiaSeguridad")));
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    v->show();
    v->findChild<QLineEdit*>("bdCampo1")->setText(archivo);
    v->lista_archivo();
    QTreeView* l = v->findChild<QTreeView*>("lvFicheros");
    ASSERT_EQ(l->model()->data(l->model()->index(0, 0)).toString(), "01.MDB");
    l->model()->setData(l->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    v->restaurar();
}

}  // namespace tarnex::pruebas
