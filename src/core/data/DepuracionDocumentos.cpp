#include "core/data/DepuracionDocumentos.h"

namespace tarnex {

Servicio<long(BaseDatos&, const QString&, const QString&)> servicio_depura_documentos("depura_documentos",
                                                                                       "documents");

Servicio<NumerosTraspasados(BaseDatos&, const QString&, const QString&, const QVariantList&)>
    servicio_traspasa_vencimientos("traspasa_vencimientos", "documents");

}  // namespace tarnex
