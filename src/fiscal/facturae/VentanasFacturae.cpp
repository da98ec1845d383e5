#include "core/widgets/RegistroVentanas.h"
#include "fiscal/facturae/Face.h"
#include "fiscal/facturae/frmFacElectrCon.h"

namespace tarnex {

void registra_ventanas_facturae() {
    registra_ventana(QStringLiteral("Face"), [] { return new Face; });
    registra_ventana(QStringLiteral("frmFacElectrCon"), [] { return new frmFacElectrCon; });
}

}  // namespace tarnex
