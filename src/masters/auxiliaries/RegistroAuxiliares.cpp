#include "masters/auxiliaries/RegistroAuxiliares.h"

#include "core/widgets/RegistroVentanas.h"
#include "masters/auxiliaries/frmArticulosCompuestos.h"
#include "masters/auxiliaries/frmArticulosMantenimiento.h"
#include "masters/auxiliaries/frmFabricaciones.h"

namespace tarnex {

void registra_ventanas_auxiliares() {
    registra_ventana(QStringLiteral("frmFabricaciones"), [] { return new frmFabricaciones; });
    registra_ventana(QStringLiteral("frmArticulosMantenimiento"),
                     [] { return new frmArticulosMantenimiento; });
    // No command opens the composition editor: a caller sets the article and shows it.
    registra_ventana(QStringLiteral("frmArticulosCompuestos"), [] { return new frmArticulosCompuestos; });
}

}  // namespace tarnex
