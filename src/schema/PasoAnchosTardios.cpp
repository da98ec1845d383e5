#include "schema/PasoAnchosTardios.h"

#include "schema/AmpliacionTextos.h"
#include "schema/PasoEsquema.h"

#include "core/data/BaseDatos.h"
#include "core/data/Definiciones.h"

namespace tarnex {

using namespace esquema;

namespace {

// A table the file does not have yet is skipped; a wider field keeps its width.
void amplia(BaseDatos& bd, const char* tabla, const char* campo, int ancho) {
    const QString t = QString::fromUtf8(tabla);
    if (bd.existe_tabla(t)) amplia_textos(bd, t, {{QString::fromUtf8(campo), ancho, false}});
}

void anchos_tardios(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const char* t : {"Cabecera Facturas de Venta Periodicas", "Cabecera Facturas Rectificativas de Compra",
                          "Cabecera Facturas Rectificativas de Venta", "Cabecera Tickets de Venta"})
        amplia(bd, t, "Transportista", 250);
    amplia(bd, "Pagos a Proveedores", "Descripcion", 100);
}

// The history copies the invoice lines' fields as they stood when it was made: a field widened
// later (the article, 13 then 25) refused a line of the invoice it keeps, and with it the save or
// the delete of that invoice.
void anchos_historico(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString historico = QStringLiteral("Historico_Lineas");
    const QString lineas = QStringLiteral("Lineas Facturas de Venta");
    if (!bd.existe_tabla(historico) || !bd.existe_tabla(lineas)) return;
    const DefTabla h = bd.definicion_tabla(historico);
    std::vector<Ampliacion> campos;
    for (const DefCampo& c : bd.definicion_tabla(lineas).Campos) {
        if (c.Tipo != TipoCampo::Texto) continue;
        const int i = h.posicion_campo(c.Nombre);
        if (i < 0) continue;
        const DefCampo& actual = h.Campos[static_cast<std::size_t>(i)];
        if (actual.Tipo == TipoCampo::Texto && actual.Tamano < c.Tamano) campos.push_back({c.Nombre, c.Tamano, false});
    }
    if (!campos.empty()) amplia_textos(bd, historico, campos);
}

}  // namespace

void registra_paso_anchos_tardios() {
    registra_paso({.numero = 95, .nombre = QStringLiteral("comprueba_AnchosTardios"),
                   .clave = QStringLiteral("AnchosTardios"), .trabajo = anchos_tardios});
    registra_paso({.numero = 133, .nombre = QStringLiteral("comprueba_AnchosHistorico"),
                   .clave = QStringLiteral("AnchosHistorico"), .trabajo = anchos_historico});
}

}  // namespace tarnex
