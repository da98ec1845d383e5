#include "exchange/RegistroIntercambio.h"

#include "core/widgets/RegistroVentanas.h"
#include "exchange/dbase_link/frmEnlaceContaplus.h"

namespace tarnex {

void registra_intercambio() {
    registra_ventana(QStringLiteral("frmEnlaceContaplus"), [] { return new frmEnlaceContaplus; });
    registra_ventana(QStringLiteral("frmEnlaceContabilidad"), [] { return new frmEnlaceContabilidad; });
}

}  // namespace tarnex
