/*
 * Defines the one print-engine slot the program shares and forwards print calls through it.
 */
#include "documents/emision/ImpresionDocumentos.h"

namespace tarnex {

Servicio<void(qint32, qint32, bool)> servicio_impresion_documento_formato("impresion_documento_formato",
                                                                         "printing");

void imprime_documento_formato(qint32 formato, qint32 numero, bool prueba) {
    // Nothing is caught here, so a missing or failing engine reaches the caller as an exception.
    servicio_impresion_documento_formato(formato, numero, prueba);
}

}  // namespace tarnex
