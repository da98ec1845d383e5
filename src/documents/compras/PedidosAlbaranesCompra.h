#pragma once

// What the purchase document window decides for its two kinds, supplier orders and purchase
// delivery notes, without widgets: saving (header, lines, the supplier recorded in the articles;
// a delivery note also gives back the stock and average price of its stored lines, then brings its
// lines in and updates their prices), deleting, the registered-note guard, and the conversion into
// another kind. Each command is one transaction; the window writes the log line once the command
// has landed. Reading, kind words, the stock and price steps come from the purchase core.

#include "documents/compras/DocumentosCompras.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace tarnex {

class BaseDatos;

// Header fields of this window besides the common purchase ones.
namespace campo_compras {
constexpr int Documento = 23;
}  // namespace campo_compras

// The two kinds of the window, in menu order.
QStringList tipos_pedidos_albaranes_compra();
bool es_tipo_pedido_albaran_compra(const QString& tipo);

// What the window saves: the common purchase screen and the "Facturado" box.
struct PantallaDocCompras : PantallaCompras {
    bool facturado = false;
};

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
        NumeroExiste,   // a new document's number is taken; nothing written
        NoEncontrado,   // the stored document went meanwhile
        Registrado,     // a delivery note stored as invoiced (and still ticked, for a save)
    };

    // One transaction: the header (a stored one keeps its `Moneda`); a delivery note gives back the
    // stock and average price of its stored lines; the lines replaced; each article records the
    // supplier; a delivery note brings its lines in with their prices and finds the last purchase
    // price again for the articles that left. Errors throw with nothing written.
    Resultado guarda(const PantallaDocCompras& p, bool nuevo) const;
    // One transaction: a delivery note's stock and average price given back (refused while it is
    // stored as invoiced), lines and header deleted, the last purchase prices found again.
    Resultado elimina(qint32 numero) const;

    // A delivery note stored as invoiced (`Facturado`); false for orders and missing documents.
    bool registrado(qint32 numero) const;

    // The conversions are defined with them (documents/conversion stands on the purchase core).
    // The stored document into `destino` under `nuevo`, one transaction (the window asks for the
    // number and announces the result); a delivery note stored as invoiced is not turned into a
    // purchase invoice again (`Registrado`, nothing written). Errors throw with nothing written.
    enum class Convertido { Hecho, Registrado, NumeroOcupado, SinOrigen };
    Convertido convierte(qint32 numero, const QString& destino, qint32 nuevo) const;
    // A copy of the stored document under `nuevo`, of its own kind, taken in as its save.
    Convertido duplica(qint32 origen, qint32 nuevo) const;
    // After a conversion or copy: a taken number's message, or the question "Nuevo Documento"
    // that offers to open the new document.
    static void anuncia(Convertido r, const QString& destino, qint32 nuevo);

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
