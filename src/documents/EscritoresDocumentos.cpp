// The family writers by the catalogue's row: the service reads the kind and asks here, so that no
// caller picks a writer by hand and the service's folder needs none of the families' headers.

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "documents/compras/EscritorCompras.h"
#include "documents/partes/PartesAsistencia.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/EscritorVentas.h"
#include "documents/ventas/FacturasPeriodicas.h"

namespace tarnex {

const EscritorDocumentos& escritor_de(const ClaseDocumento& clase) {
    if (clase.escrito) {
        switch (clase.familia) {
            case Familia::Documentos: return clase.es_compra() ? escritor_compras() : escritor_ventas();
            case Familia::Plantillas: return escritor_periodicas();
            case Familia::Partes: return escritor_partes();
        }
    }
    throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(clase.nombre));
}

}  // namespace tarnex
