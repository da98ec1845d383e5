// The conversions of the window of supplier orders and purchase delivery notes: into another kind,
// and the duplicate, through the conversion of documents.

#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/conversion/ConversionDocumentos.h"

namespace tarnex {

namespace {

// Whatever is neither converted nor a taken number comes out as SinOrigen. Errors do not pass
// through here: these conversions are not interactive, so they reach the caller as exceptions.
PedidosAlbaranesCompra::Convertido resultado(const Conversion& c) {
    switch (c.resultado) {
        case ResultadoConversion::Convertido: return PedidosAlbaranesCompra::Convertido::Hecho;
        case ResultadoConversion::NumeroOcupado: return PedidosAlbaranesCompra::Convertido::NumeroOcupado;
        default: return PedidosAlbaranesCompra::Convertido::SinOrigen;
    }
}

}  // namespace

PedidosAlbaranesCompra::Convertido PedidosAlbaranesCompra::convierte(qint32 numero, const QString& destino,
                                                                     qint32 nuevo) const {
    // Checked before the conversion starts, so a registered document is refused with nothing
    // written. Only the purchase invoice asks for it.
    if (destino == documentos::FacturasCompra && registrado(numero)) return Convertido::Registrado;
    return resultado(convierte_documento(tipo().nombre, numero, destino, nuevo, false));
}

// Source and target are the same kind, so the registered check does not apply.
PedidosAlbaranesCompra::Convertido PedidosAlbaranesCompra::duplica(qint32 origen, qint32 nuevo) const {
    return resultado(convierte_documento(tipo().nombre, origen, tipo().nombre, nuevo, false));
}

// `Convertido` carries no number, so the caller must pass the new document's real one. Other
// results show nothing.
void PedidosAlbaranesCompra::anuncia(Convertido r, const QString& destino, qint32 nuevo) {
    if (r == Convertido::Hecho) anuncia_conversion({ResultadoConversion::Convertido, nuevo}, destino);
    else if (r == Convertido::NumeroOcupado) anuncia_conversion({ResultadoConversion::NumeroOcupado, 0}, destino);
}

}  // namespace tarnex
