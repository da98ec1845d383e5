#include "printing/VentanasImpresion.h"

#include "core/widgets/RegistroVentanas.h"
#include "printing/formatos/frmFormatosDocumentos.h"

namespace tarnex {

void registra_ventanas_impresion() {
    registra_ventana(QStringLiteral("frmFormatosDocumentos"),
                     [] { return new frmFormatosDocumentos; });
}

}  // namespace tarnex
