/*
 * Adapts a document in memory to the totals engine: the header is copied into the engine's own,
 * and the lines are either viewed in place or copied with a work mark.
 */
#include "documents/modelo/TotalesModelo.h"

namespace tarnex {

CabeceraTotales cabecera_totales(const Documento& d) {
    CabeceraTotales cab;
    // Without a kind, `tipo` keeps the engine's default.
    if (d.clase) cab.tipo = d.clase->nombre;
    cab.moneda = d.moneda;
    cab.descuento_pp = d.descuento_pp;
    cab.gastos = d.gastos;
    cab.portes = d.portes;
    cab.retencion = d.retencion;
    cab.comision = d.comision;
    cab.aplicar_comision = d.aplicar_comision;
    return cab;
}

TotalesDocumento calcula_totales_documento(const Documento& d,
                                           const std::function<bool(const LineaDocumento&)>& trabajo) {
    const CabeceraTotales cab = cabecera_totales(d);
    // An empty list needs its own path, since `front()` on an empty vector is undefined.
    if (!trabajo) {
        // Every line is work: the lines are read in place.
        if (d.lineas.empty()) return calcula_totales_documento(cab, std::vector<LineaTotales>{});
        const LineaDocumento& l = d.lineas.front();
        // Each pointer is to the first line's field, and the stride of `sizeof(LineaDocumento)`
        // leads to the next line's.
        return calcula_totales_documento(cab, VistaLineas{d.lineas.size(), sizeof(LineaDocumento), &l.articulo,
                                                          &l.cantidad, &l.precio, &l.residuo, &l.descuento, &l.iva,
                                                          &l.re});
    }
    std::vector<LineaTotales> lineas;
    lineas.reserve(d.lineas.size());
    for (const LineaDocumento& l : d.lineas)
        lineas.push_back({l.articulo, l.cantidad, l.precio, l.residuo, l.descuento, l.iva, l.re, trabajo(l)});
    return calcula_totales_documento(cab, lineas);
}

}  // namespace tarnex
