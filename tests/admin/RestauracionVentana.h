#pragma once

// The restore as the user makes it: an archive as the backup writes one, restored through the
// backup window with its 01.MDB ticked.

#include "admin/frmCopiaSeguridad.h"
#include "core/widgets/RegistroVentanas.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QLineEdit>
#include <QProcess>
#include <QString>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

namespace tarnex::pruebas {

// `fichero` written into the zip archive `archivo` as its entry 01.MDB, dated `momento`, as the
// backup writes one.
inline void archiva_como_copia(const QString& fichero, const QString& archivo, const QDateTime& momento) {
    QProcess p;
    p.start("python3", {"-c",
                        "import sys, zipfile\n"
                        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                        "    i = zipfile.ZipInfo('01.MDB', tuple(int(x) for x in sys.argv[3].split(',')))\n"
                        "    i.compress_type = zipfile.ZIP_DEFLATED\n"
                        "    z.writestr(i, open(sys.argv[2], 'rb').read())\n",
                        archivo, fichero, momento.toString("yyyy,M,d,H,m,s")});
    EXPECT_TRUE(p.waitForFinished(120000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
}

// The backup window shown with the archive `archivo` listed, its entries not ticked.
inline std::unique_ptr<frmCopiaSeguridad> ventana_con_archivo(const QString& archivo) {
    std::unique_ptr<frmCopiaSeguridad> v(qobject_cast<frmCopiaSeguridad*>(crea_ventana("frmCopiaSeguridad")));
    v->setAttribute(Qt::WA_DeleteOnClose, false);
    v->show();
    v->findChild<QLineEdit*>("bdCampo1")->setText(archivo);
    v->lista_archivo();
    return v;
}

// Restores the archive's 01.MDB through the window, answering as the test's messages do.
inline void restaura_en_ventana(const QString& archivo) {
    const std::unique_ptr<frmCopiaSeguridad> v = ventana_con_archivo(archivo);
    QTreeView* l = v->findChild<QTreeView*>("lvFicheros");
    ASSERT_EQ(l->model()->data(l->model()->index(0, 0)).toString(), "01.MDB");
    l->model()->setData(l->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    v->restaurar();
}

}  // namespace tarnex::pruebas
