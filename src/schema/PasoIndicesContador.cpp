#include "schema/PasoIndicesContador.h"

#include "core/data/BaseDatos.h"

namespace tarnex {

PasoEsquema paso_indices_contadores() {
    PasoEsquema p;
    p.numero = 53;
    p.nombre = QStringLiteral("indices_contadores");
    p.clave = QStringLiteral("indices_contadores");
    p.politica = PoliticaError::Silenciosa;
    p.trabajo = [](ContextoPaso& ctx) { ctx.bd().indexa_contadores(); };
    return p;
}

}  // namespace tarnex
