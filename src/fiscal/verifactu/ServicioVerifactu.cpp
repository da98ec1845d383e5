#include "documents/emision/ServiciosVerifactu.h"
#include "fiscal/verifactu/CadenaVerifactu.h"
#include "fiscal/verifactu/EstadoVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"

namespace tarnex {

void registra_servicios_verifactu() {
    servicio_registro_verifactu.instala(&registra_alta_verifactu);
    servicio_estado_verifactu.instala(&estado_documento_verifactu);
    servicio_numero_cadena_verifactu.instala([](BaseDatos& bd, const QString& serie, int anio) {
        return mayor_numero_verifactu(bd, nif_emisor(bd), serie, anio);
    });
    // The sender installs its own start over this one; until then the queue waits in the file.
    if (!servicio_envio_verifactu) servicio_envio_verifactu.instala([] {});
}

}  // namespace tarnex
