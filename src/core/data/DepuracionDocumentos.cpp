#include "core/data/DepuracionDocumentos.h"

namespace tarnex {

Servicio<long(BaseDatos&, const QString&, const QString&)> servicio_depura_documentos("depura_documentos",
                                                                                       "documents");

}  // namespace tarnex
