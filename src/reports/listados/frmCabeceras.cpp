/*
 * Five check boxes mirror five stored settings, paired by index: a non-empty value ticks a box,
 * and saving writes "Si" for a ticked box or an empty string. Accepting and closing lead to the
 * same save, so closing the window keeps the changes too.
 */
#include "reports/listados/frmCabeceras.h"

#include "core/config/Configuracion.h"
#include "ui/controls/NombresIndexados.h"
#include "ui_frmCabeceras.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>

namespace tarnex::listados {

const char* const frmCabeceras::Ajustes[5] = {"RazonSocialCabeceraEmpresa", "DomicilioCabeceraEmpresa",
                                             "PoblacionCabeceraEmpresa", "TelefonoCabeceraEmpresa",
                                             "NIFCabeceraEmpresa"};

frmCabeceras::frmCabeceras(QWidget* parent) : QDialog(parent), ui(new Ui::frmCabeceras) {
    ui->setupUi(this);
    restaura_nombres_indexados(this);
    setObjectName(QStringLiteral("frmCabeceras"));
    for (int i = 0; i < 5; ++i) {
        chkCabecera_[i] = findChild<QCheckBox*>(QStringLiteral("chkCabecera(%1)").arg(i));
        chkCabecera_[i]->setChecked(
            !GetSetting(QStringLiteral("Opciones"), QString::fromLatin1(Ajustes[i])).isEmpty());
    }
    connect(ui->btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here because the unique_ptr needs the complete Ui::frmCabeceras to delete it.
frmCabeceras::~frmCabeceras() {
}

void frmCabeceras::guarda() {
    // Closing from the window frame arrives twice: closeEvent saves, then QDialog's closeEvent
    // rejects, which calls done.
    if (guardado_) return;
    guardado_ = true;
    for (int i = 0; i < 5; ++i)
        SaveSetting(QStringLiteral("Opciones"), QString::fromLatin1(Ajustes[i]),
                    chkCabecera_[i]->isChecked() ? QStringLiteral("Si") : QString());
}

void frmCabeceras::done(int r) {
    guarda();
    QDialog::done(r);
}

void frmCabeceras::closeEvent(QCloseEvent* e) {
    guarda();
    QDialog::closeEvent(e);
}

void frmCabeceras::keyPressEvent(QKeyEvent* e) {
    // Enter moves the focus on instead of pressing the default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Dropped here, since QDialog would reject and close the window.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

}  // namespace tarnex::listados
