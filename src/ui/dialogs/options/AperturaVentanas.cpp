#include "ui/dialogs/options/AperturaVentanas.h"

#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace tarnex::opciones {

bool abre_ventana_modal(const QString& nombre, QWidget* propietario) {
    if (!ventana_registrada(nombre)) {
        muestra_ventana_no_disponible();
        return false;
    }
    try {
        std::unique_ptr<QWidget> v(crea_ventana(nombre));
        if (propietario) v->setParent(propietario, v->windowFlags() | Qt::Dialog);
        muestra_ventana(v.get(), true);
        return true;
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
}

}  // namespace tarnex::opciones
