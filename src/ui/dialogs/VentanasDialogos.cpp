/*
 * Ties the names of the dialog windows to small factories, each making a new window when it is
 * called.
 */
#include "ui/dialogs/VentanasDialogos.h"

#include "core/widgets/RegistroVentanas.h"
#include "ui/dialogs/correo/frmCorreos.h"
#include "ui/dialogs/frmAnotaciones.h"
#include "ui/dialogs/frmCarpetas.h"
#include "ui/dialogs/frmContrasenas.h"
#include "ui/dialogs/frmDescuentosSucesivos.h"
#include "ui/dialogs/frmModoB.h"
#include "ui/dialogs/frmTarifaDescuento.h"
#include "ui/dialogs/options/frmOpcionesEtiquetas.h"
#include "ui/dialogs/options/frmOpcionesGenerales.h"
#include "ui/dialogs/search/frmBuscar.h"

namespace tarnex {

// The text is the key of the window, so renaming one here means renaming it wherever it is asked
// for. The constructors sit inside the lambdas, so registering a window doesn't build it.
void registra_ventanas_dialogos() {
    registra_ventana(QStringLiteral("frmBuscar"), [] { return new frmBuscar; });
    registra_ventana(QStringLiteral("frmTarifaDescuento"), [] { return new frmTarifaDescuento; });
    registra_ventana(QStringLiteral("frmDescuentosSucesivos"),
                     [] { return new frmDescuentosSucesivos; });
    registra_ventana(QStringLiteral("frmAnotaciones"), [] { return new frmAnotaciones; });
    registra_ventana(QStringLiteral("frmCarpetas"), [] { return new frmCarpetas; });
    // The key is spelt with "ñ" and the class with "n", so here the class name can't stand in for
    // the key.
    registra_ventana(QStringLiteral("frmContraseñas"), [] { return new frmContrasenas; });
    registra_ventana(QStringLiteral("frmModoB"), [] { return new frmModoB; });
    registra_ventana(QStringLiteral("frmOpcionesGenerales"), [] { return new frmOpcionesGenerales; });
    registra_ventana(QStringLiteral("frmOpcionesEtiquetas"), [] { return new frmOpcionesEtiquetas; });
    registra_ventana(QStringLiteral("frmCorreos"), [] { return new frmCorreos; });
}

}  // namespace tarnex
