#include "ui/dialogs/VentanasDialogos.h"

#include "core/widgets/RegistroVentanas.h"
#include "ui/dialogs/options/frmOpcionesEtiquetas.h"
#include "ui/dialogs/options/frmOpcionesGenerales.h"
#include "ui/dialogs/search/frmBuscar.h"

namespace tarnex {

void registra_ventanas_dialogos() {
    registra_ventana(QStringLiteral("frmBuscar"), [] { return new frmBuscar; });
    registra_ventana(QStringLiteral("frmOpcionesGenerales"), [] { return new frmOpcionesGenerales; });
    registra_ventana(QStringLiteral("frmOpcionesEtiquetas"), [] { return new frmOpcionesEtiquetas; });
}

}  // namespace tarnex
