#pragma once

// What the purchase rectifying invoice window decides when it writes, without widgets: saving an
// invoice (header; the stored lines' stock and average taken back, the lines replaced, each line's
// stock in and prices; the planned payments of a new invoice, marked as a rectifying invoice's)
// and deleting one (delivery notes released, stock and average taken back, the last purchase
// price found again, only its own payments deleted or kept). Each is one transaction and logs
// after it landed. Reading, words and numbering of the kind are DocumentosCompras'.

#include "documents/compras/DocumentosCompras.h"

#include <functional>

namespace tarnex {

class RectificativasCompras {
public:
    RectificativasCompras();

    const DocumentosCompras& documentos() const { return documentos_; }
    const TipoCompras& tipo() const { return documentos_.tipo(); }

    enum class Resultado {
        Hecho,
        NumeroExiste,   // a new invoice's number is taken: nothing written
        NoEncontrado,   // the stored invoice went meanwhile: nothing written
        // The stored invoice was made from delivery notes and "ModificarFacturasAlbaranes" is
        // not "Si": only `Su Factura`, `Forma de Pago`, `Transportista` and `Tipo Portes` were
        // stored, nothing logged.
        SoloCabecera,
    };

    // One transaction. A new invoice gets the company's currency, a stored one keeps its own.
    // Unless `solo_cabecera`: the stored lines' stock goes out and their average is taken back,
    // the screen's lines are written (a delivery note stays one reference line, which moves
    // nothing), each line brings its stock in and updates its article's prices, the articles that
    // left get their last purchase price found again, and a new invoice stores its planned
    // payments with `Rectificativa` true. Log "CREACION" or "MODIFICACION" after the commit.
    // Errors throw with nothing written.
    Resultado guarda(const PantallaCompras& p, bool nuevo, bool solo_cabecera) const;

    // One transaction: the notes taken in released, the stored lines' stock out and average back,
    // the invoice's payments (only those marked `Rectificativa`) deleted or kept without their
    // invoice, lines and header deleted, the last purchase prices found again. Log "ELIMINACION".
    Resultado elimina(qint32 numero, bool borrar_pagos) const;

    // The stored invoice holds delivery-note reference lines.
    bool con_albaranes(qint32 numero) const;

    // Runs inside each transaction after the lines (tests force a failure there).
    void fija_fallo_prueba(std::function<void()> f) { fallo_prueba_ = std::move(f); }

private:
    void registra(const QString& accion, qint32 numero) const;

    DocumentosCompras documentos_;
    std::function<void()> fallo_prueba_;
};

}  // namespace tarnex
