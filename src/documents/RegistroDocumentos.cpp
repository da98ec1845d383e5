#include "documents/RegistroDocumentos.h"

#include "core/data/TotalesDocumento.h"
#include "documents/empresa/PestanasEmpresa.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/TotalesNombrados.h"

namespace tarnex {

void registra_documentos() {
    fija_total_documento(&total_documento_por_clausula);
    fija_importe_en_moneda(&importe_en_moneda_por_clausula);
    fija_campo_calculado([](const QString& tabla, const QVariant& clave, const QString& campo) {
        return campo_calculado(tabla, clave, campo);
    });
    registra_pestanas_empresa();
}

}  // namespace tarnex
