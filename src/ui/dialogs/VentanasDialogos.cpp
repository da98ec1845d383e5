#include "ui/dialogs/VentanasDialogos.h"

#include "core/widgets/RegistroVentanas.h"
#include "ui/dialogs/search/frmBuscar.h"

namespace tarnex {

void registra_ventanas_dialogos() {
    registra_ventana(QStringLiteral("frmBuscar"), [] { return new frmBuscar; });
}

}  // namespace tarnex
