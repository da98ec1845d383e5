#pragma once

// The sales family under the document service: the writer that stores budgets, pro-formas,
// orders, delivery notes, invoices, notes and rectifying invoices, and the writers of the bulk
// runs over them.

#include "core/data/FilasPreparadas.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/ventas/ActualizacionRecibos.h"
#include "documents/ventas/DocumentosVentas.h"
#include "documents/ventas/FacturasVentas.h"
#include "documents/ventas/ServirPedidos.h"

#include <memory>
#include <optional>
#include <vector>

namespace tarnex {

// The sales kinds' writer, handed to the document service.
const EscritorDocumentos& escritor_ventas();

// A due as the dues list shows it, and back.
Vencimiento vencimiento_de(const FilaRecibo& f);
FilaRecibo fila_recibo(const Vencimiento& v);
std::vector<FilaRecibo> filas_recibos(const std::vector<Vencimiento>& plan);

// --- Invoices and sales notes made from delivery notes -------------------------------------------
// Bulk invoicing stores through the document service with this writer in the sales writer's
// place: the header and lines as the sales writer writes them (the lines are the notes'
// reference lines, `LineaDocumento::de_albaran`, or lines copied from the notes), then what an
// invoice of notes adds: each reference line's note marked invoiced with `marca` (one no longer
// pending refuses the whole), the dues planned from the written total less what the notes
// were already paid (then one "Pagado" due for that), the last instalment balancing, and the
// seal. No stock, version or work reports: the notes moved the stock.
struct FacturaDeNotas {
    QString marca;                  // empty: the run marks the notes itself
    bool entrega_cuenta = true;     // the header keeps the notes' advances (`entrega_cuenta`)
    // What the notes were paid, when the caller shares it among several documents; none: what
    // the notes the lines refer to were paid, read as they are stored in the write's transaction
    // (paid ones whole, the others' advances).
    std::optional<Importe> cobrado;
    QString realizado_por;          // over the current user when given
    NotasEnMano notas;              // the notes in hand for the written total (none: read)
    // The notes the lines refer to, in their order, when the caller made the lines from them
    // (empty: read from the lines).
    std::vector<qint32> albaranes;
};
std::unique_ptr<EscritorDocumentos> escritor_factura_albaranes(FacturaDeNotas f);

// A pending delivery note's rows as a walk read them for the seals: whether every seal held, the
// lines' seals in order and, when they held, the header's seal text (positions of `Facturado`,
// `Documento` and `hash` among its values), so that marking it reseals it without reading it again.
struct SellosNota {
    bool sellada = false;
    QString lineas;
    TextoSelloFila cabecera;
    int facturado = -1, documento = -1, hash = -1;
};

// Marks the notes of one invoice invoiced with `texto` (each resealed when its seal held), only
// while each is still pending, their rows read for the seals once for all of them:
// none when every note was marked, else the first that was no longer pending (the caller's
// transaction must then roll back, as some notes before it are marked).
// `notas` gives the rows the walk read of each note (none: read here).
std::optional<qint32> marca_albaranes_facturados(BaseDatos& bd, const std::vector<qint32>& albaranes,
                                                 const QString& texto, const NotasEnMano& notas = {});

// --- Documents served from a customer order ------------------------------------------------------
// Serving an order stores the new delivery note, invoice or rectifying invoice through the
// document service with this writer: the sales writer's save (header, lines, stock, version,
// seal; the document brings no dues plan), then what serving adds: the header names the order
// (`Pedido Servido`) and keeps its currency and author, an invoice's receipts split its own
// written total by its payment method, and the order is marked `Facturado` with `marca`.
struct PedidoServido {
    qint32 pedido = 0;
    QString marca;              // "En Albaran de Venta nº 2400015"
    int moneda = 0;             // the order's `Moneda`
    QString realizado_por;      // the order's author
    bool recibos = false;       // an invoice: receipts from the written total
    // The order's lines as shown, with what was served of each: read again with the file held, a
    // serve made since at another workstation refuses this one (Rechazado), order and line named.
    std::vector<LineaPedidoServir> mostrado;
    // A delivery note or an invoice: the order's advance goes with it, up to what it comes to
    // (the order keeps the rest); an invoice's receipts then take it as paid.
    bool entrega = false;
};
std::unique_ptr<EscritorDocumentos> escritor_pedido_servido(PedidoServido p);

// --- The delivery notes a stored invoice stands for ---------------------------------------------
// The delivery-note management window changes only what a stored, not issued sales invoice holds
// of its notes, through the document service with this writer (a stored document, `nuevo`
// false): the notes of `liberados` whose mark still names the invoice (`marcas`) are released,
// the stored reference lines are replaced by the document's (after the other lines, which keep
// their rows and are renumbered 1..n in their order), each of their notes is marked with the first
// of `marcas`, and the change of total is spread over the pending receipts (told in `recibos`).
// Sealed rows whose seal held are resealed; header and other lines are not touched.
struct AlbaranesDeFactura {
    std::vector<qint32> liberados;
    QStringList marcas;                 // the invoice's mark on its notes, then its older forms
    ResultadoRecibos* recibos = nullptr;
};
std::unique_ptr<EscritorDocumentos> escritor_albaranes_factura(AlbaranesDeFactura a);

// What the delivery notes `salen` that stored document `numero` gives up were paid comes off its
// «Pagado» dues, the last ones first (one left at 0,00 goes), in the caller's transaction: the
// document no longer holds that money, and each note brings it again wherever it goes next.
void quita_pagado_de_notas(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const std::vector<qint32>& salen);

}  // namespace tarnex
