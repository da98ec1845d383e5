#include "documents/emision/ServiciosVerifactu.h"
#include "fiscal/verifactu/EstadoVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"

namespace tarnex {

void registra_servicios_verifactu() {
    servicio_registro_verifactu.instala(&registra_alta_verifactu);
    servicio_estado_verifactu.instala(&estado_documento_verifactu);
    // The sender installs its own start over this one; until then the queue waits in the file.
    if (!servicio_envio_verifactu) servicio_envio_verifactu.instala([] {});
}

}  // namespace tarnex
