#include "admin/VentanasAdmin.h"

#include "admin/escritorio/frmUtiAgenda.h"
#include "core/widgets/RegistroVentanas.h"

namespace tarnex {

void registra_ventanas_admin() {
    registra_ventana(QStringLiteral("frmUtiAgenda"), [] { return new frmUtiAgenda; });
}

}  // namespace tarnex
