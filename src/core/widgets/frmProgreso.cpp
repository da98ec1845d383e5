/*
 * Shows the state of an Avance and passes the user's wish to stop back to it. refresca reads the
 * text, total and percentage afresh at each call; nothing here calls it on a timer, so the running
 * work must. The Avance is held by reference and must outlive the panel.
 */
#include "core/widgets/frmProgreso.h"

#include "core/base/Avance.h"
#include "core/text/Formato.h"
#include "ui_frmProgreso.h"

namespace tarnex {

frmProgreso::frmProgreso(QWidget* ventana, const QString& titulo, const QString& texto, Avance& avance)
    : QDialog(ventana), ui(new Ui::frmProgreso), avance_(avance), texto_(texto) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmProgreso"));
    if (!titulo.isEmpty()) setWindowTitle(titulo);
    if (!texto.isEmpty()) ui->etiTexto->setText(texto);
    ui->pbProgreso->setRange(0, 100);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmProgreso::reject);
    refresca();
}

frmProgreso::~frmProgreso() {
}

void frmProgreso::refresca() {
    const QString ahora = avance_.texto();
    // Checked first, so a stopped run's own texts no longer replace the notice.
    if (avance_.cancelada()) {
        ui->etiTexto->setText(QStringLiteral("Cancelando ..."));
        ui->cmdCancelar->setEnabled(false);
    } else if (!ahora.isEmpty()) {
        ui->etiTexto->setText(ahora);
    }
    // A total of 0 means the size is unknown, and it also avoids a percentage of nothing.
    if (avance_.total() > 0) {
        ui->pbProgreso->setTextVisible(true);
        ui->pbProgreso->setFormat(QStringLiteral("%p%"));
        ui->pbProgreso->setValue(avance_.porcentaje());
    } else {
        // Size unknown: the count of what is done.
        ui->pbProgreso->setFormat(formatea(QVariant(avance_.hecho())));
        ui->pbProgreso->setValue(0);
    }
}

void frmProgreso::oculta_barra() {
    ui->pbProgreso->hide();
    adjustSize();
}

void frmProgreso::reject() {
    // The panel stays until the run stops at its next whole step.
    avance_.cancela();
    refresca();
}

}  // namespace tarnex
