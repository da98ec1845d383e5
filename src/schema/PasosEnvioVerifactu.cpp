#include "schema/PasosEnvioVerifactu.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void envio_verifactu(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // The sender's row: when the AEAT lets the next request go (its last TiempoEsperaEnvio), and
    // the last request's answer for the history window.
    crea_si_falta(bd, tabla("Envio VeriFactu",
                            {contador("ID"), fecha("ProximoEnvio"), largo("TiempoEsperaEnvio"),
                             fecha("UltimoEnvio"), texto("UltimoCSV", 100), texto("UltimoEstado", 30),
                             memo("UltimaRespuesta")},
                            {DefIndice("EVF_ID", {"ID"}, true, true)}));
}

}  // namespace

void registra_pasos_envio_verifactu() {
    registra_paso({.numero = 153, .nombre = QStringLiteral("comprueba_EnvioVerifactu"),
                   .clave = QStringLiteral("EnvioVerifactu"), .trabajo = envio_verifactu});
}

}  // namespace tarnex
