// The copies of the purchase invoice window: a duplicate and the copy into a rectifying invoice
// are conversions, made inside a transaction of the window's logic so that a failure after the
// conversion still leaves every table as it was.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "documents/compras/DocumentosCompras.h"
#include "documents/conversion/ConversionDocumentos.h"

namespace tarnex {

namespace {

DocumentosCompras::Resultado copia(const TipoCompras& tipo, const QString& destino, qint32 origen, qint32 numero,
                                   qint32* nuevo, const std::function<void()>& fallo) {
    using R = DocumentosCompras::Resultado;
    const ClaseDocumento* c = clase_documento(destino);
    if (c && !c->derecho_anadir.isEmpty() && !permiso_usuario(estado().UsuarioActual, c->derecho_anadir))
        return R::SinDerecho;
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    const Conversion r = convierte_documento(tipo.nombre, origen, destino, numero, false);
    if (r.resultado == ResultadoConversion::NumeroOcupado) return R::NumeroExiste;
    if (!r.ok()) return R::SinOrigen;
    if (fallo) fallo();
    tr.confirma();
    if (nuevo) *nuevo = r.numero;
    // The log names the document copied.
    anota_compras(QStringLiteral("DUPLICADO"), tipo.singular(), origen);
    return R::Hecho;
}

}  // namespace

DocumentosCompras::Resultado DocumentosCompras::duplica(qint32 origen, qint32 destino, qint32* nuevo) const {
    return copia(tipo_, tipo_.nombre, origen, destino, nuevo, fallo_prueba_);
}

DocumentosCompras::Resultado DocumentosCompras::copia_rectificativa(qint32 origen, qint32 destino, qint32* nuevo) const {
    return copia(tipo_, documentos::RectificativasCompra, origen, destino, nuevo, fallo_prueba_);
}

void DocumentosCompras::anuncia_copia(const QString& tipo_destino, qint32 numero) {
    anuncia_conversion({ResultadoConversion::Convertido, numero}, tipo_destino);
}

}  // namespace tarnex
