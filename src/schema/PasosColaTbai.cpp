/*
 * Registers two upgrade steps that work on the same three issued headers: invoices, corrective
 * invoices and tickets. Step 50 creates the queue and batch tables and adds the state columns;
 * step 85 makes sure the QR content and the signature are stored in memo columns. Neither step
 * reads a column the other adds, and both add only what is missing, so a file that is already
 * partly upgraded can go through them.
 */
#include "schema/PasosColaTbai.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void cola_tbai(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // CTB_DOC goes without the two flags that CTB_ID has: type and number serve to find a
    // document's rows, not to identify one. The same document can therefore be queued again, for
    // instance with another Operacion.
    crea_si_falta(bd, tabla("ColaTbai",
                            {contador("ID"), texto("TipoDocumento", 50), largo("Numero"),
                             texto("Operacion", 20), texto("Fichero", 255), memo("Mensaje"),
                             fecha("Fecha"), texto("Estado", 20), largo("Intentos"), largo("Lote"),
                             memo("Respuesta")},
                            {DefIndice("CTB_ID", {"ID"}, true, true),
                             DefIndice("CTB_DOC", {"TipoDocumento", "Numero"})}));
    // The history table is only extended, not created, so a file without it goes on without these
    // columns.
    if (bd.existe_tabla(QStringLiteral("Historico_tbai")))
        agrega_cada_si_falta(bd, QStringLiteral("Historico_tbai"),
                             {texto("TipoDocumento", 50), texto("Operacion", 20), fecha("Fecha"),
                              texto("Estado", 20)});
    for (const char* t : {"Cabecera Facturas de Venta", "Cabecera Facturas Rectificativas de Venta",
                          "Cabecera Tickets de Venta"})
        if (bd.existe_tabla(QString::fromLatin1(t)))
            agrega_cada_si_falta(bd, QString::fromLatin1(t),
                                 {texto("EstadoTbai", 20), texto("CodigosTbai", 250)});
    crea_si_falta(bd, tabla("LotesLroe",
                            {contador("ID"), fecha("Fecha"), texto("Modelo", 3), si_no("Tickets"),
                             texto("Carpeta", 255), texto("Estado", 30),
                             texto("Identificativo", 100), memo("Respuesta")},
                            {DefIndice("LLR_ID", {"ID"}, true, true)}));
}

// The whole signature: an RSA-2048 SignatureValue has 344 characters and did not fit its 250.
// Tickets get the identifier, QR and signature columns that only the invoices had.
void firma_completa(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const char* t : {"Cabecera Facturas de Venta", "Cabecera Facturas Rectificativas de Venta",
                          "Cabecera Tickets de Venta"}) {
        const QString tabla = QString::fromLatin1(t);
        if (!bd.existe_tabla(tabla)) continue;
        // Adds only the columns that are missing. One that already exists as text is not converted
        // by this call, which is why the loop below is needed.
        agrega_cada_si_falta(bd, tabla, {texto("QrLabel", 250), memo("QrContenido"), memo("SignatureValue")});
        // Read after the columns are added, so that the positions looked up below include them.
        const DefTabla d = bd.definicion_tabla(tabla);
        for (const char* c : {"QrContenido", "SignatureValue"}) {
            const int p = d.posicion_campo(QString::fromLatin1(c));
            // An invoice header with SignatureValue as text is changed to memo here; a ticket
            // header that has just received it as memo is left alone. The type test also makes a
            // second run change nothing.
            if (p >= 0 && d.Campos[static_cast<std::size_t>(p)].Tipo == TipoCampo::Texto)
                bd.modifica_campo(tabla, QString::fromLatin1(c), memo(QString::fromLatin1(c)));
        }
    }
}

}  // namespace

// Has to be called before the chain runs, or neither step is in it. The fields not named here keep
// the defaults of PasoEsquema.
void registra_pasos_cola_tbai() {
    registra_paso({.numero = 50, .nombre = QStringLiteral("comprueba_ColaTbai"),
                   .clave = QStringLiteral("ColaTbai"), .trabajo = cola_tbai});
    registra_paso({.numero = 85, .nombre = QStringLiteral("comprueba_FirmaTbai"),
                   .clave = QStringLiteral("FirmaTbaiCompleta"), .trabajo = firma_completa});
}

}  // namespace tarnex
