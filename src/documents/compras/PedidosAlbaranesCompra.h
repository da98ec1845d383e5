#pragma once

// What the purchase document window decides for its two kinds, supplier orders and purchase
// delivery notes, without widgets: saving (header, lines, the supplier recorded in the articles;
// a delivery note also gives back the stock and average price of its stored lines, then brings its
// lines in and updates their prices), deleting and the registered-note guard; conversions into
// another kind go through the document service. Each command is one transaction; the window writes the log line once the command
// has landed. Reading, kind words, the stock and price steps come from the purchase core.

#include "documents/compras/DocumentosCompras.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace tarnex {

class BaseDatos;

// The two kinds of the window, in menu order.
QStringList tipos_pedidos_albaranes_compra();
bool es_tipo_pedido_albaran_compra(const QString& tipo);

// The purchase options as this window's writer reads them: the line discount is left out of the
// purchase price under "DescuentoPrecioVenta" (not "DescuentoPrecioCompra"), and a sale price
// moves only for a tariff whose margin is above 0.
OpcionesCompra opciones_pedidos_albaranes(const OpcionesCompra& o);

// The line steps of a delivery note's save over lines already written: each article records the
// supplier among its suppliers; for a delivery note (`albaran`) each line's stock comes in and its
// prices are updated. The conversion into a delivery note runs them too.
void entra_lineas_doc_compras(BaseDatos& bd, bool albaran, const std::vector<LineaCompra>& lineas,
                              qint32 proveedor, const OpcionesCompra& o);

class PedidosAlbaranesCompra {
public:
    // "Pedidos a Proveedores" or "Albaranes de Compra"; another name throws.
    explicit PedidosAlbaranesCompra(const QString& tipo);

    const TipoCompras& tipo() const { return core_.tipo(); }
    const DocumentosCompras& core() const { return core_; }
    bool es_albaran() const { return tipo().nombre == documentos::AlbaranesCompra; }

    enum class Resultado {
        Hecho,
        NoEncontrado,   // the stored document went meanwhile
        Registrado,     // a delivery note stored as invoiced (and still ticked, for a save)
    };

    // One transaction: the header with its "Facturado" box (a stored one keeps its `Moneda`); a
    // delivery note gives back the stock and average price of its stored lines; the lines
    // replaced; each article records the supplier; a delivery note brings its lines in with their
    // prices and finds the last purchase price again for the articles that left. Errors throw
    // with nothing written.
    Resultado guarda(const Documento& d, bool nuevo) const;
    // One transaction: a delivery note's stock and average price given back (refused while it is
    // stored as invoiced), lines and header deleted, the last purchase prices found again.
    Resultado elimina(qint32 numero) const;

    // A delivery note stored as invoiced (`Facturado`); false for orders and missing documents.
    bool registrado(qint32 numero) const;

    // Runs inside each transaction after the lines (tests force a failure there).
    void fija_fallo_prueba(std::function<void()> f) { fallo_prueba_ = std::move(f); }
    const std::function<void()>& fallo_prueba() const { return fallo_prueba_; }

private:
    // The stored `Facturado` (0 when unset); Null when the document is not stored.
    QVariant facturado_guardado(BaseDatos& bd, qint32 numero) const;

    DocumentosCompras core_;
    std::function<void()> fallo_prueba_;
};

}  // namespace tarnex
