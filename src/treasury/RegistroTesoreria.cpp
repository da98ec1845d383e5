#include "treasury/RegistroTesoreria.h"

#include "core/widgets/RegistroVentanas.h"
#include "treasury/recibos/frmRecibosPagos.h"

namespace tarnex {

void registra_tesoreria() {
    registra_ventana(QStringLiteral("frmRecibosPagos"), [] { return new frmRecibosPagos; });
}

}  // namespace tarnex
