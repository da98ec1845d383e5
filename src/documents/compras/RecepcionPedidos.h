#pragma once

// Receiving a supplier order, without widgets: what the order asked for, what its delivery notes
// and purchase invoices already brought and what is still pending, and the write of what is
// received now as a purchase delivery note, invoice or rectifying invoice (one transaction: the
// header, the lines with their stock and purchase prices as the target kind's save takes them,
// the order's mark).

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tarnex {

struct ResultadoDocumento;
struct LineaDocumento;

class BaseDatos;

// One line of the order as the receive window shows it (display texts).
struct LineaPedidoRecepcion {
    qint32 linea = 0;
    QString articulo, descripcion, coste, lote, caducidad, precio, descuento, iva, re, obra;
    double pedida = 0;     // ordered
    double servida = 0;    // received so far, this line's share
    double pendiente = 0;  // ordered - received (negative when received in excess)
    double a_recibir = 0;  // what the lines to receive start with: never below 0
};

struct PedidoRecepcion {
    qint32 numero = 0;
    QString descuento_pp, gastos, portes;  // formatted: kind 4, the order's currency
    qint16 moneda = 2;
    std::vector<LineaPedidoRecepcion> lineas;  // in `Linea` order
};

// The order with its received and pending quantities; nothing when there is no such order.
// Received is counted per article over the delivery notes and purchase invoices whose
// `Pedido Recibido` names the order, and shared over that article's lines in `Linea` order
// (each takes up to what it ordered, the last takes any excess).
std::optional<PedidoRecepcion> lee_pedido_recepcion(qint32 numero);
// The same read from `bd` in the caller's transaction (the receipt's own, with the file held).
std::optional<PedidoRecepcion> lee_pedido_recepcion(BaseDatos& bd, qint32 numero);
// What changed in the stored order since its lines were shown as `mostrado` (another workstation
// received some of it, or its lines are others): the text that names the order and the line, or
// nothing. With nothing shown, `a_recibir` may bring no article past what is pending of it now.
std::optional<QString> pedido_recepcion_cambiado(BaseDatos& bd, qint32 pedido,
                                                 const std::vector<LineaPedidoRecepcion>& mostrado,
                                                 const std::vector<LineaDocumento>& a_recibir);

// The seven-digit number of an order from the series and counter texts ("5", "12" -> 0500012).
QString numero_pedido_texto(const QString& serie, const QString& contador);

// What "Recibir en:" offers, in order, and what each entry writes.
struct DestinoRecepcion {
    QString entrada;       // "Albaran de Compra"...
    QString tipo;          // "Albaranes de Compra"...
    QString campo_su;      // the header field that takes the order's `Su Pedido`
    QString ventana;       // the window that shows the new document
    QString articulo;      // " el " / " la ", for the closing question
};
const std::vector<DestinoRecepcion>& destinos_recepcion();
const DestinoRecepcion* destino_recepcion(const QString& entrada);

// One line to receive, as the grid holds it (display texts).
struct LineaRecepcion {
    QString articulo, descripcion, coste, lote, caducidad, cantidad, precio, descuento, iva, re, obra;
};

struct Recepcion {
    qint32 pedido = 0;
    QString entrada;       // the chosen "Recibir en:" entry
    QString numero_texto;  // the new document's number as confirmed (series + counter)
    QString descuento_pp, gastos, portes;
    std::vector<LineaRecepcion> lineas;
    // The order's lines as the window loaded them (`lee_pedido_recepcion`), with what was received.
    std::vector<LineaPedidoRecepcion> mostrado;
};

// Rechazada: the target's save refused the document (more tax rates than the totals hold), or
// the order was received at another workstation since it was shown (read again with the file
// held; the text names the order and line).
enum class ResultadoRecepcion { Hecha, SinPedido, NumeroExiste, Rechazada };

// Writes the received document in one transaction, through the document service: the header from
// the order (today's date, `Pedido Recibido` = the order), one line per grid row with its stock in
// (article, components, lot; no serial numbers) and the purchase prices the target's save
// updates, then the order's `Facturado` and `Documento`. Nothing is written for a missing order or a taken number; an
// error rolls everything back and reaches the caller. Shows nothing: a taken number or a refusal
// leaves the service's answer in `rechazo` when given.
ResultadoRecepcion recibir_pedido(const Recepcion& r, ResultadoDocumento* rechazo = nullptr);

// "Proceso terminado con éxito." ... "¿Desea comprobarlo ahora?" for the document made.
QString texto_fin_recepcion(const DestinoRecepcion& d, const QString& numero_texto);

// Tests: runs inside the transaction after the lines were written.
void fija_fallo_prueba_recepcion(std::function<void()> f);

}  // namespace tarnex
