#pragma once

// The lines of a purchase document and what they move, for every purchase kind: reading and
// writing a kind's stored lines, the stock that a list of lines brings in (or takes out), and
// undoing what a document's stored lines did (stock given back, average price taken back, last
// purchase price found again among the purchases left). The writers of invoices, notes, delivery
// notes, rectifying invoices and received orders are built from these steps; none of them opens a
// transaction of its own: they run inside the caller's.

#include "documents/modelo/Documento.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

class BaseDatos;

// A purchase line is the model's line: the grids keep it, the line tables store it (a purchase
// line table has no residue column: that part of the line is not stored).
using LineaCompra = LineaDocumento;

// The purchase settings of "Opciones" and the company option the writers read, once per save.
struct OpcionesCompra {
    bool conversion_peso = false;          // "ConversionPeso"
    bool descuento_precio_compra = false;  // "DescuentoPrecioCompra"
    bool descuento_precio_venta = false;   // "DescuentoPrecioVenta"
    bool margen_comercial = false;         // "UsarMargenComercial"
    bool pvp_automatico = false;           // `PvpAutomatico`
    bool modificar_facturas_albaranes = false;  // "ModificarFacturasAlbaranes"
    // As set now (settings and program state).
    static OpcionesCompra actuales();
};

// The stored lines of `numero` in `tabla_lineas` ("Lineas Facturas de Compra"...), in `Linea`
// order. Columns the table lacks read as empty.
std::vector<LineaCompra> lineas_compra_guardadas(BaseDatos& bd, const QString& tabla_lineas,
                                                 qint32 numero);
// Deletes the stored lines of `numero` and inserts `lineas` numbered 1, 2, ... in one prepared
// statement (columns the table lacks are left out).
void escribe_lineas_compra(BaseDatos& bd, const QString& tabla_lineas, qint32 numero,
                           const std::vector<LineaCompra>& lineas);

// What one stock-moving line moved, for the price steps and their reversal.
struct EntradaCompra {
    QString articulo;
    double cantidad = 0;   // q: the quantity at the quantity decimals, times `Peso` when it applies
    double stock = 0;      // T: the article's stock right after this line moved
    double neto = 0;       // N × q: what the line added to the average (0 for a free line)
    bool con_precio = false;  // the line's price is not 0: it counts in the average
};

// The quantity a line moves: its quantity at the quantity decimals, times the article's `Peso`
// when "ConversionPeso" is on and the weight is not 0.
double cantidad_compra(BaseDatos& bd, const QString& articulo, double cantidad,
                       const OpcionesCompra& o);

// Moves the stock of each line (article, components, lot, serial number as `que` says; see
// `mueve_stock_linea`) in `sentido` ("mas" in, "menos" out). Reference lines, text lines and
// articles marked `No Actualizar Stock` move nothing and give no entry.
std::vector<EntradaCompra> mueve_stock_compras(BaseDatos& bd, const std::vector<LineaCompra>& lineas,
                                               const QString& sentido, const OpcionesCompra& o,
                                               unsigned que);

// A purchase that brings lines in: for each line in order, its stock in (everything moves) and
// the article's prices from it (`actualiza_precios_compra`) with the header's supplier.
void entra_lineas_compra(BaseDatos& bd, const std::vector<LineaCompra>& lineas, qint32 proveedor,
                         const OpcionesCompra& o);

// Undoes what `entra_lineas_compra` did for a document's stored lines: their stock goes out
// (everything moves), then each article's average price is taken back over all its lines at once,
// A = (a·(s + Σq) − ΣN·q) / s with s the stock after the give-back (0 when s ≤ 0). Returns the
// articles whose lines carried a price, for `recalcula_ultimo_precio_compra` once the caller
// has deleted or replaced the stored lines.
QStringList revierte_lineas_compra(BaseDatos& bd, const std::vector<LineaCompra>& lineas,
                                   const OpcionesCompra& o);

// The last purchase price of each article found again among the purchases stored now: the
// price of its line of the latest date in purchase invoices, a purchase delivery note's taking
// its place only when strictly later; 0 when none is left.
void recalcula_ultimo_precio_compra(BaseDatos& bd, const QStringList& articulos);

// The articles of `tocados` that no line of `lineas` gives a price to: their last purchase price
// must be found again after a re-save.
QStringList sin_precio_en(const QStringList& tocados, const std::vector<LineaCompra>& lineas);

}  // namespace tarnex
