#include "schema/PasosCompras.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void su_nota(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString t = QStringLiteral("Cabecera Notas de Compra");
    if (bd.existe_tabla(t)) agrega_si_falta(bd, t, texto(QStringLiteral("Su Nota"), 25));
}

}  // namespace

void registra_pasos_compras() {
    registra_paso({.numero = 93, .nombre = QStringLiteral("comprueba_SuNota"),
                   .clave = QStringLiteral("SuNota"), .trabajo = su_nota});
}

}  // namespace tarnex
