#include "ui/dialogs/frmCarpetas.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/dialogs/BotonesDialogos.h"
#include "ui/dialogs/Carpetas.h"
#include "ui_frmCarpetas.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace tarnex {

frmCarpetas::frmCarpetas(QWidget* padre) : QDialog(padre), ui_(std::make_unique<Ui::frmCarpetas>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    etiCampo0 = ui_->etiCampo0;
    driveCarpetas = ui_->driveCarpetas;
    dirCarpetas = ui_->dirCarpetas;
    btnAceptar = ui_->btnAceptar;
    btnCancelar = ui_->btnCancelar;
    pon_imagen_boton(btnAceptar, QStyle::SP_DialogApplyButton);
    pon_imagen_boton(btnCancelar, QStyle::SP_DialogCancelButton);

    for (const QString& u : carpetas::unidades()) driveCarpetas->addItem(u);

    connect(btnAceptar, &QToolButton::clicked, this, &frmCarpetas::Aceptar);
    connect(btnCancelar, &QToolButton::clicked, this, &frmCarpetas::Cancelar);
    connect(dirCarpetas, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        abre_carpeta(item->data(Qt::UserRole).toString());
    });
    connect(driveCarpetas, &QComboBox::activated, this, [this](int i) {
        // A drive that cannot be read keeps the folder shown, and its drive.
        if (!abre_carpeta(driveCarpetas->itemText(i))) pon_unidad(abierta_);
    });
}

frmCarpetas::~frmCarpetas() = default;

void frmCarpetas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (cargado_) return;
    cargado_ = true;
    centra_formulario(this, true);
    muestra_carpeta();
}

void frmCarpetas::muestra_carpeta() {
    // With nothing asked for, or before a folder that cannot be shown, the program folder.
    if (abierta_.isEmpty()) {
        QString inicio = estado().CarpetaPrograma;
        if (inicio.isEmpty()) inicio = carpeta_programa_por_defecto();
        try {
            abierta_ = carpetas::carpeta_existente(inicio);
            pon_unidad(abierta_);
            abre_carpeta(abierta_);
        } catch (const ErrorTarnex&) {
            // A program folder that cannot be listed leaves the tree empty; the user picks a drive.
        }
    }
    if (!carpeta.isEmpty()) abre_carpeta(carpeta);
}

void frmCarpetas::pon_unidad(const QString& ruta) {
    const int i = driveCarpetas->findText(carpetas::unidad_de(ruta), Qt::MatchFixedString);
    if (i >= 0) driveCarpetas->setCurrentIndex(i);
}

bool frmCarpetas::abre_carpeta(const QString& ruta) {
    QString nueva;
    try {
        nueva = carpetas::carpeta_existente(ruta);
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
        return false;
    }
    abierta_ = nueva;
    pon_unidad(nueva);
    dirCarpetas->clear();
    const QIcon abierta = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon cerrada = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const carpetas::Entrada& en : carpetas::entradas(nueva)) {
        auto* item = new QListWidgetItem(en.abierta ? abierta : cerrada,
                                         QString(en.nivel * 3, QLatin1Char(' ')) + en.nombre);
        item->setData(Qt::UserRole, en.ruta);
        dirCarpetas->addItem(item);
        if (en.ruta == nueva) dirCarpetas->setCurrentItem(item);
    }
    return true;
}

void frmCarpetas::Aceptar() {
    Resultado = abierta_;
    Eleccion = true;
    accept();
}

void frmCarpetas::Cancelar() {
    Resultado.clear();
    Eleccion = false;
    reject();
}

}  // namespace tarnex
