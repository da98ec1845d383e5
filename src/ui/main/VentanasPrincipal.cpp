/*
 * Ties window names to functions that build the windows, so code elsewhere can ask for one by its
 * name. The lambdas hold the constructor calls, which run when a lambda is called.
 */
#include "ui/main/VentanasPrincipal.h"

#include "core/widgets/RegistroVentanas.h"
#include "ui/main/FrmPuestoRed.h"
#include "ui/main/frmAccesosDirectos.h"
#include "ui/main/frmAcerca.h"
#include "ui/main/frmAcercaFinal.h"
#include "ui/main/frmGestion.h"
#include "ui/main/frmInicio.h"

namespace tarnex {

void registra_ventanas_principal() {
    // Each call makes a new object and hands back a bare pointer, so two calls give two separate
    // windows.
    registra_ventana(QStringLiteral("frmGestion"), [] { return new frmGestion; });
    registra_ventana(QStringLiteral("frmInicio"), [] { return new frmInicio; });
    registra_ventana(QStringLiteral("frmAcerca"), [] { return new frmAcerca; });
    registra_ventana(QStringLiteral("frmAcercaFinal"), [] { return new frmAcercaFinal; });
    registra_ventana(QStringLiteral("frmAccesosDirectos"), [] { return new frmAccesosDirectos; });
    registra_ventana(QStringLiteral("FrmPuestoRed"), [] { return new FrmPuestoRed; });
}

}  // namespace tarnex
