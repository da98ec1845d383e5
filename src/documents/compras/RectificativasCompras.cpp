/*
 * Saves and deletes purchase rectifying invoices through the purchase core, and decides before a
 * save whether the invoice may change its lines at all. A stored invoice made from delivery notes
 * may get just a short header update, written straight to the table; the other saves go to the
 * core, whose results are translated into this class's own.
 */
#include "documents/compras/RectificativasCompras.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "documents/compras/LineasCompras.h"
#include "documents/totales/LineasAlbaran.h"

namespace tarnex {

void guarda_cabecera_albaranes(const TipoCompras& tipo, const PantallaCompras& p) {
    using namespace campo_compras;
    BaseDatos& bd = base_datos_empresa();
    const std::pair<QString, QVariant> campos[] = {
        {tipo.columna_su_numero(), p.campo(SuNumero)},
        {QStringLiteral("Forma de Pago"), a_largo(p.campo(FormaPago))},
        {QStringLiteral("Transportista"), p.campo(Transportista)},
        {QStringLiteral("Tipo Portes"), p.portes_debidos ? QStringLiteral("D") : QStringLiteral("P")},
    };
    const DefTabla def = bd.definicion_tabla(tipo.tabla_cabecera());
    QStringList asignaciones;
    QVariantList valores;
    // A column that this kind's table lacks is left out, so the same list serves tables that
    // differ; the document's number is appended last, for the WHERE.
    for (const auto& [n, v] : campos)
        if (def.posicion_campo(n) >= 0) {
            asignaciones << cita_identificador(n) + QStringLiteral(" = ?");
            valores << v;
        }
    valores << p.numero();
    bd.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE [Numero] = ?")
                   .arg(cita_identificador(tipo.tabla_cabecera()), asignaciones.join(QStringLiteral(", "))),
               valores);
}

RectificativasCompras::RectificativasCompras() : documentos_(documentos::RectificativasCompra) {}

bool RectificativasCompras::con_albaranes(qint32 numero) const {
    return factura_con_albaranes(tipo().tabla_lineas(), numero);
}

namespace {

// A result added to the core needs its own case here, or callers will be told Hecho.
RectificativasCompras::Resultado traduce(DocumentosCompras::Resultado r) {
    using R = RectificativasCompras::Resultado;
    switch (r) {
        case DocumentosCompras::Resultado::NumeroExiste: return R::NumeroExiste;
        case DocumentosCompras::Resultado::NoEncontrado: return R::NoEncontrado;
        case DocumentosCompras::Resultado::SextoTipoIva: return R::SextoTipoIva;
        default: return R::Hecho;
    }
}

}  // namespace

RectificativasCompras::Resultado RectificativasCompras::guarda(const PantallaCompras& p, bool nuevo,
                                                               bool solo_cabecera) const {
    // The query for delivery notes comes last, so it runs only when the other conditions hold. A
    // new invoice or a header-only save goes to the core even when it has notes.
    if (!nuevo && !solo_cabecera && !OpcionesCompra::actuales().modificar_facturas_albaranes &&
        con_albaranes(p.numero())) {
        guarda_cabecera_albaranes(tipo(), p);
        return Resultado::SoloCabecera;
    }
    return traduce(documentos_.guarda(p, nuevo, solo_cabecera));
}

RectificativasCompras::Resultado RectificativasCompras::elimina(qint32 numero, bool borrar_pagos) const {
    return traduce(documentos_.elimina(numero, borrar_pagos));
}

}  // namespace tarnex
