#include "schema/PasosVerifactu.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void registros_verifactu(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    crea_si_falta(bd, tabla("Registros VeriFactu",
                            {contador("ID"), largo("Orden"), texto("Cadena", 120), texto("TipoDocumento", 50),
                             largo("Numero"), texto("Operacion", 20), texto("IDEmisorFactura", 9),
                             texto("NumSerieFactura", 60), texto("FechaExpedicionFactura", 10),
                             texto("TipoFactura", 2), texto("CuotaTotal", 20), texto("ImporteTotal", 20),
                             texto("Huella", 64), texto("HuellaAnterior", 64), texto("FechaHoraHusoGenRegistro", 25),
                             texto("Subsanacion", 1), texto("RechazoPrevio", 1), memo("Xml"), texto("Estado", 30),
                             texto("Codigo", 10), memo("Descripcion"), texto("CSV", 100), fecha("FechaEnvio"),
                             largo("Intentos"), fecha("ProximoIntento"), si_no("Incidencia"),
                             texto("EstadoRegistroDuplicado", 30), texto("hash", 32)},
                            {DefIndice("RVF_ID", {"ID"}, true, true),
                             DefIndice("RVF_ORDEN", {"Cadena", "Orden"}, false, true),
                             DefIndice("RVF_DOC", {"TipoDocumento", "Numero"}),
                             DefIndice("RVF_ESTADO", {"Estado"})}));
    for (const char* t : {"Cabecera Facturas de Venta", "Cabecera Facturas Rectificativas de Venta",
                          "Cabecera Tickets de Venta"})
        if (bd.existe_tabla(QString::fromLatin1(t)))
            agrega_cada_si_falta(bd, QString::fromLatin1(t), {memo("QrVerifactu"), texto("EstadoVerifactu", 30)});
}

// What a sales rectifying invoice says of itself to the AEAT: its cause (R1 to R4, by the article
// of the VAT law it rests on) and whether it states the differences (I) or replaces the invoice
// it rectifies (S). A stored invoice keeps them empty, read as R1 and I, as it was declared.
void rectificacion_verifactu(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString t = QStringLiteral("Cabecera Facturas Rectificativas de Venta");
    if (bd.existe_tabla(t))
        agrega_cada_si_falta(bd, t, {texto("CausaRectificacion", 2), texto("TipoRectificacion", 1)});
}

}  // namespace

void registra_pasos_verifactu() {
    registra_paso({.numero = 150, .nombre = QStringLiteral("comprueba_RegistrosVeriFactu"),
                   .clave = QStringLiteral("RegistrosVeriFactu"), .trabajo = registros_verifactu});
    registra_paso({.numero = 156, .nombre = QStringLiteral("comprueba_RectificacionVerifactu"),
                   .clave = QStringLiteral("RectificacionVerifactu"), .trabajo = rectificacion_verifactu});
}

}  // namespace tarnex
