/*
 * Gives a window its ribbon, its one-time load and its changed mark. showEvent runs inicializa and
 * then tras_cargar, and subclasses fill in both. mostrando_ keeps marca_modificado silent while
 * code is filling the fields.
 */
#include "masters/pricing/VentanaSencilla.h"

#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/RutinasMantenimiento.h"

#include <QVBoxLayout>

namespace tarnex {

VentanaSencilla::VentanaSencilla(const QString& nombre, const QString& titulo, QWidget* padre)
    : QWidget(padre, Qt::Window) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    raiz = new QVBoxLayout(this);
    ACPRibbon1 = new ACPRibbon(this);
    ACPRibbon1->setObjectName(QStringLiteral("ACPRibbon1"));
    raiz->addWidget(ACPRibbon1);
}

void VentanaSencilla::recibe_teclas() {
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void VentanaSencilla::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (cargado_) return;
    // Set before the load, so hiding and showing the window again never repeats it, not even after
    // a failure.
    cargado_ = true;
    centra_formulario(this, centra_en_principal());
    carga_correcta_ = true;
    try {
        inicializa();
    } catch (const std::exception& ex) {
        carga_correcta_ = false;
        muestra_error(ex);
        // Queued, so the window closes only after showEvent has returned.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    tras_cargar();
}

void VentanaSencilla::marca_modificado() {
    if (mostrando_ || modificado_) return;
    modificado_ = true;
    botones_ribbon_modo(ACPRibbon1, 2, true);
}

void VentanaSencilla::marca_sin_cambios() {
    modificado_ = false;
    botones_ribbon_modo(ACPRibbon1, 2, false);
}

}  // namespace tarnex
