/*
 * Makes the treasury windows available by name and installs two bank-file services. The registered
 * lambdas build a window when they are called, so registering creates none.
 */
#include "treasury/RegistroTesoreria.h"

#include "core/data/DepuracionDocumentos.h"
#include "core/widgets/RegistroVentanas.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "treasury/remesas/frmCambioCuenta.h"
#include "treasury/remesas/frmEmisionRecibos.h"
#include "treasury/sepa/SepaHistorico.h"
#include "treasury/sepa/frmbic.h"

namespace tarnex {

void registra_tesoreria() {
    registra_ventana(QStringLiteral("frmRecibosPagos"), [] { return new frmRecibosPagos; });
    registra_ventana_emision_recibos();
    registra_ventana(QStringLiteral("SepaHistorico"), [] { return new SepaHistorico; });
    registra_ventana(QStringLiteral("frmbic"), [] { return new frmbic; });
    registra_ventana(QStringLiteral("frmCambioCuenta"), [] { return new frmCambioCuenta; });
    // The services receive the address of a function, so code that uses them needs no include from
    // the remittance folder.
    servicio_ficheros_banco_copia.instala(&resuelve_ficheros_banco_copia);
    servicio_puesto_fichero_banco.instala(&puesto_fichero_banco_en_camino);
}

}  // namespace tarnex
