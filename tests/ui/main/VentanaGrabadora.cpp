#include "VentanaGrabadora.h"

#include <QTimer>

namespace tarnex::pruebas {

VentanaGrabadora::VentanaGrabadora(const QString& nombre) {
    setObjectName(nombre);
    actual_.ventana = nombre;
}

VentanaGrabadora::~VentanaGrabadora() = default;

std::vector<Apertura>& VentanaGrabadora::aperturas() {
    static std::vector<Apertura> a;
    return a;
}

std::function<void(VentanaGrabadora*)>& VentanaGrabadora::al_mostrar() {
    static std::function<void(VentanaGrabadora*)> f;
    return f;
}

void VentanaGrabadora::anota(const QString& n, const QVariant& v) {
    valores_.insert(n, v);
    actual_.propiedades << n + QLatin1Char('=') + v.toString();
}

void VentanaGrabadora::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Apertura a = actual_;
    a.ayuda = property("HelpContextID").toInt();
    a.modal = windowModality() != Qt::NonModal;
    aperturas().push_back(a);
    actual_.propiedades.clear();
    if (al_mostrar()) al_mostrar()(this);
    if (a.modal) QTimer::singleShot(0, this, &QWidget::close);
}

}  // namespace tarnex::pruebas
