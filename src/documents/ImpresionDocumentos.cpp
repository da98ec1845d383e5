/*
 * Holds one replaceable print function in a single slot that installing, querying and printing all
 * share.
 */
#include "documents/ImpresionDocumentos.h"

#include "core/base/ErrorTarnex.h"

namespace tarnex {

namespace {

// Built on first call, so the slot exists however early another file installs an engine.
ServicioImpresionFormato& servicio() {
    static ServicioImpresionFormato s;
    return s;
}

}  // namespace

void fija_impresion_documento_formato(ServicioImpresionFormato s) {
    servicio() = std::move(s);
}

bool hay_impresion_documento_formato() {
    return static_cast<bool>(servicio());
}

void imprime_documento_formato(qint32 formato, qint32 numero, bool prueba) {
    if (!servicio())
        throw ErrorTarnex(errores::ClaseNoValida,
                          QStringLiteral("La impresión de documentos no está disponible"));
    servicio()(formato, numero, prueba);
}

}  // namespace tarnex
