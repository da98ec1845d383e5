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
    // Deleting a purchase looks up each article's latest purchase line: by article, not by a
    // pass over every line ever bought.
    const struct {
        const char* tabla;
        const char* indice;
    } lineas[] = {{"Lineas Facturas de Compra", "LFC_ART"}, {"Lineas Albaranes de Compra", "LAC_ART"}};
    for (const auto& l : lineas) {
        const QString tabla = QString::fromLatin1(l.tabla);
        const QString indice = QString::fromLatin1(l.indice);
        if (bd.existe_tabla(tabla) && !tiene_indice(bd, tabla, indice))
            bd.crea_indice(tabla, DefIndice(indice, {QStringLiteral("Articulo")}));
    }
}

}  // namespace

void registra_pasos_compras() {
    registra_paso({.numero = 93, .nombre = QStringLiteral("comprueba_SuNota"),
                   .clave = QStringLiteral("SuNota"), .trabajo = su_nota});
}

}  // namespace tarnex
