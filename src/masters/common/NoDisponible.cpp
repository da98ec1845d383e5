/*
 * Tells the user that a command is not available yet, and checks the window registry before
 * creating a window, so callers must expect a null result.
 */
#include "masters/common/NoDisponible.h"

#include "core/base/Mensajes.h"
#include "core/widgets/RegistroVentanas.h"

#include <QWidget>

namespace tarnex {

void opcion_no_disponible() {
    MsgBox(QStringLiteral("Esta opción todavía no está disponible."), Botones::Aceptar,
           Icono::Informacion);
}

QWidget* crea_ventana_o_avisa(const QString& nombre) {
    if (!ventana_registrada(nombre)) {
        opcion_no_disponible();
        return nullptr;
    }
    return crea_ventana(nombre);
}

}  // namespace tarnex
