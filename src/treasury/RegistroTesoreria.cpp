#include "treasury/RegistroTesoreria.h"

#include "core/widgets/RegistroVentanas.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/frmEmisionRecibos.h"

namespace tarnex {

void registra_tesoreria() {
    registra_ventana(QStringLiteral("frmRecibosPagos"), [] { return new frmRecibosPagos; });
    registra_ventana_emision_recibos();
}

}  // namespace tarnex
