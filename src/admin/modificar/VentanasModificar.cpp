/*
 * Ties the name "frmModificar" to a function that creates a new window at each call.
 */
#include "admin/modificar/VentanasModificar.h"

#include "admin/modificar/frmModificar.h"
#include "core/widgets/RegistroVentanas.h"

namespace tarnex {

void registra_ventanas_modificar() {
    registra_ventana(QStringLiteral("frmModificar"), [] { return new frmModificar; });
}

}  // namespace tarnex
