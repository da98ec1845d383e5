/*
 * Holds the one definition of each service the header declares extern; the areas named install the
 * bodies.
 */
#include "core/data/DepuracionDocumentos.h"

namespace tarnex {

Servicio<long(BaseDatos&, const QString&, const QString&)> servicio_depura_documentos("depura_documentos",
                                                                                       "documents");

Servicio<NumerosTraspasados(BaseDatos&, const QString&, const QString&, const QVariantList&)>
    servicio_traspasa_vencimientos("traspasa_vencimientos", "documents");

Servicio<int(BaseDatos&)> servicio_ficheros_banco_copia("ficheros_banco_copia", "treasury");
// No value means no bank file on its way; an empty text, one whose lock names no computer.
Servicio<std::optional<QString>(const QString&)> servicio_puesto_fichero_banco("puesto_fichero_banco", "treasury");

}  // namespace tarnex
