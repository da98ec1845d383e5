#include "ui/dialogs/frmModoB.h"

#include "core/widgets/RutinasVentanas.h"
#include "ui/dialogs/BotonesDialogos.h"
#include "ui/dialogs/ModoB.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnex {

frmModoB::frmModoB(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmModoB"));
    setWindowTitle(QStringLiteral("Documentos serie B"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(18, 18, 18, 12);
    chkModoB = new QCheckBox(QStringLiteral("Activar Documentos serie &B"), this);
    chkModoB->setObjectName(QStringLiteral("chkModoB"));
    raiz->addWidget(chkModoB);
    raiz->addSpacing(8);
    btnAceptar = boton_con_imagen(this, "btnAceptar", QStringLiteral("&Aceptar"),
                                  QStyle::SP_DialogApplyButton);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addStretch();
    raiz->addLayout(botones);
    connect(btnAceptar, &QToolButton::clicked, this, &frmModoB::Aceptar);
}

void frmModoB::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (cargado_) return;
    cargado_ = true;
    centra_formulario(this, true);
    inicial_ = modo_b::marcado_guardado();
    chkModoB->setChecked(inicial_);
}

void frmModoB::Aceptar() {
    accept();
}

void frmModoB::done(int r) {
    // Every way out (the button, Esc, the close box) ends here.
    if (cargado_ && !cerrado_) {
        cerrado_ = true;
        modo_b::cierra(inicial_, chkModoB->isChecked());
    }
    QDialog::done(r);
}

}  // namespace tarnex
