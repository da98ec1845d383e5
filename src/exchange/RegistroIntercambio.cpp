#include "exchange/RegistroIntercambio.h"

#include "core/widgets/RegistroVentanas.h"
#include "exchange/dbase_link/frmEnlaceContaplus.h"
#include "exchange/spreadsheet_link/VentanaEnlaceHojas.h"

namespace tarnex {

void registra_intercambio() {
    registra_ventana(QStringLiteral("frmEnlaceContaplus"), [] { return new frmEnlaceContaplus; });
    registra_ventana(QStringLiteral("frmEnlaceContabilidad"), [] { return new frmEnlaceContabilidad; });
    registra_ventana(QStringLiteral("frm_Contasol"), [] { return new frm_Contasol; });
    registra_ventana(QStringLiteral("frm_a3"), [] { return new frm_a3; });
}

}  // namespace tarnex
