#pragma once

// What the purchase rectifying invoice window decides when it writes, without widgets. The save
// and delete are the purchase core's for this kind (stock in and its reversal, prices, the
// invoice's own payments marked `Rectificativa`); added here is the rule on an invoice made from
// delivery notes: while "ModificarFacturasAlbaranes" is not "Si" a change of its lines stores only
// four header fields.

#include "documents/compras/DocumentosCompras.h"

#include <functional>

namespace tarnex {

// The four header fields that a purchase invoice made from delivery notes still takes:
// the supplier's own number, `Forma de Pago`, `Transportista` and `Tipo Portes`. One statement.
void guarda_cabecera_albaranes(const TipoCompras& tipo, const PantallaCompras& p);

class RectificativasCompras {
public:
    RectificativasCompras();

    const DocumentosCompras& documentos() const { return documentos_; }
    const TipoCompras& tipo() const { return documentos_.tipo(); }

    enum class Resultado {
        Hecho,
        NumeroExiste,   // a new invoice's number is taken: nothing written
        NoEncontrado,   // the stored invoice went meanwhile: nothing written
        SextoTipoIva,   // the lines hold a sixth tax rate: nothing written
        // The stored invoice was made from delivery notes and "ModificarFacturasAlbaranes" is
        // not "Si": only `guarda_cabecera_albaranes` was stored, nothing logged.
        SoloCabecera,
    };

    // The core's save of the kind (one transaction, log after it), unless the rule above applies
    // to a change of the lines.
    Resultado guarda(const PantallaCompras& p, bool nuevo, bool solo_cabecera) const;
    // The core's delete of the kind: only this invoice's payments are deleted or kept.
    Resultado elimina(qint32 numero, bool borrar_pagos) const;

    // The stored invoice holds delivery-note reference lines.
    bool con_albaranes(qint32 numero) const;

    // Runs inside each transaction after the lines (tests force a failure there).
    void fija_fallo_prueba(std::function<void()> f) { documentos_.fija_fallo_prueba(std::move(f)); }

private:
    DocumentosCompras documentos_;
};

}  // namespace tarnex
