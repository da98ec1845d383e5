/*
 * Holds one replaceable function for the whole program and forwards each conversion to it
 * unchanged.
 */
#include "documents/ventas/EnlaceConversion.h"

#include "core/widgets/RegistroVentanas.h"

namespace tarnex {

namespace {
FuncionConversion& funcion() {
    // Built on first use, so it exists however early the hook is installed.
    static FuncionConversion f;
    return f;
}
}  // namespace

void fija_conversion_documentos(FuncionConversion f) { funcion() = std::move(f); }

void convierte_documento_enlazado(const QString& origen, qint32 numero, const QString& destino,
                                  qint32 nuevo, bool ofrecer) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (!funcion()) {
        muestra_ventana_no_disponible();
        return;
    }
    funcion()(origen, numero, destino, nuevo, ofrecer);
}

}  // namespace tarnex
