#include "core/widgets/RegistroVentanas.h"
#include "fiscal/tbai/frmEpigrafe.h"
#include "fiscal/tbai/frmTbaiHistorico.h"

namespace tarnex {

void registra_ventanas_tbai() {
    registra_ventana(QStringLiteral("frmEpigrafe"), [] { return new frmEpigrafe; });
    registra_ventana(QStringLiteral("frmTbaiHistorico"), [] { return new frmTbaiHistorico; });
    registra_ventana(QStringLiteral("frmtbaiLore"), [] { return new frmtbaiLore; });
}

}  // namespace tarnex
