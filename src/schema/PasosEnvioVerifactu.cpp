#include "schema/PasosEnvioVerifactu.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

DefCampo contador(const QString& nombre) {
    DefCampo c(nombre, TipoCampo::Largo);
    c.AutoIncremento = true;
    return c;
}

void envio_verifactu(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // The records: the same definition as the issue's own step, which finds it present.
    crea_si_falta(bd, tabla("Registros VeriFactu",
                            {contador("ID"), largo("Orden"), texto("Cadena", 120), texto("TipoDocumento", 50),
                             largo("Numero"), texto("Operacion", 20), texto("IDEmisorFactura", 9),
                             texto("NumSerieFactura", 60), texto("FechaExpedicionFactura", 10),
                             texto("TipoFactura", 2), texto("CuotaTotal", 20), texto("ImporteTotal", 20),
                             texto("Huella", 64), texto("HuellaAnterior", 64),
                             texto("FechaHoraHusoGenRegistro", 25), texto("Subsanacion", 1),
                             texto("RechazoPrevio", 1), memo("Xml"), texto("Estado", 30), texto("Codigo", 10),
                             memo("Descripcion"), texto("CSV", 100), fecha("FechaEnvio"), largo("Intentos"),
                             fecha("ProximoIntento"), si_no("Incidencia"), texto("EstadoRegistroDuplicado", 30),
                             texto("hash", 32)},
                            {DefIndice("RVF_ID", {"ID"}, true, true),
                             DefIndice("RVF_CADENA", {"Cadena", "Orden"}, false, true),
                             DefIndice("RVF_DOC", {"TipoDocumento", "Numero"}),
                             DefIndice("RVF_ESTADO", {"Estado"})}));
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
