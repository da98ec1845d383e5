/*
 * Widens text fields by editing a copy of the table's definition and rebuilding the table once for
 * all of them.
 */
#include "schema/AmpliacionTextos.h"

#include "core/base/ErrorTarnex.h"

namespace tarnex::esquema {

namespace {

bool ancho_suficiente(const DefCampo& c, int ancho) {
    return c.Tipo == TipoCampo::Memo || (c.Tipo == TipoCampo::Texto && c.Tamano >= ancho);
}

}  // namespace

bool amplia_textos(BaseDatos& bd, const QString& tabla, const std::vector<Ampliacion>& campos) {
    DefTabla t = bd.definicion_tabla(tabla);
    bool cambia = false;
    for (const Ampliacion& a : campos) {
        DefCampo* c = t.campo(a.campo);
        // Thrown before any rebuild, so the fields already widened in the copy leave the table
        // untouched.
        if (!c)
            throw ErrorTarnex(
                errores::ElementoNoEncontrado,
                QStringLiteral("No se encuentra '%1' en esta colección").arg(a.campo));
        // Asked for 25, a text of 40 or a Memo is skipped, while a text of 13 becomes 25.
        if (ancho_suficiente(*c, a.ancho)) continue;
        c->Tipo = TipoCampo::Texto;
        c->Tamano = a.ancho;
        c->AutoIncremento = false;
        if (a.predeterminado_vacio) c->ValorPredeterminado = QString(QLatin1String(""));
        c->PermitirLongitudCero = true;
        cambia = true;
    }
    // Rebuilding copies the whole table, so it is skipped when every field was wide enough.
    if (cambia) bd.reconstruye_tabla(t.Nombre, t);
    return cambia;
}

bool tiene_ancho(BaseDatos& bd, const QString& tabla, const QString& campo, int ancho) {
    const DefTabla t = bd.definicion_tabla(tabla);
    const DefCampo* c = t.campo(campo);
    return c && ancho_suficiente(*c, ancho);
}

}  // namespace tarnex::esquema
