#pragma once

// Serving a customer order, without widgets: what the order asks for and what earlier delivery
// notes and invoices already served of it (`CargaPedido`), and the new delivery note, invoice or
// rectifying invoice made from the order and the lines to serve now, stored through the document
// service with its stock, an invoice's receipts and the order's mark (`ServirPedido`).

#include "documents/ventas/LogicaVentas.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tarnex {

class Avance;
class BaseDatos;

// A kind an order can be served into, as "Servir en:" lists it.
struct DestinoServir {
    QString texto;        // "Albaran de Venta"
    QString tipo;         // "Albaranes de Venta"
    bool recibos = false; // an invoice: receipts from the order's payment method
    bool devuelve = false;// a rectifying invoice: its lines put the stock back
};
// The three targets in the list's order.
const std::vector<DestinoServir>& destinos_servir();
// The target of a list text (nullptr for any other text).
const DestinoServir* destino_servir(const QString& texto);

// One order line with its share of what was served.
struct LineaPedidoServir {
    LineaDocVentas linea;
    double servido = 0;
    double pendiente() const { return linea.cantidad - servido; }
};

struct PedidoServir {
    bool existe = false;
    qint32 numero = 0;
    qint16 moneda = 2;       // the order's `Moneda` (1 pesetas)
    qint32 cliente = 0;
    double descuento_pp = 0, gastos = 0, portes = 0;
    std::vector<LineaPedidoServir> lineas;  // in `Linea` order
};

// The order `numero` with what is served of each line: the quantities of the delivery notes and
// invoices whose `Pedido Servido` is the order, by article (letter case aside), each source
// rounded to the quantity decimals. An article's served quantity fills its lines in `Linea` order,
// each up to what it ordered; the last of its lines takes what is left over. Rectifying invoices
// do not count. Lines without article serve nothing.
PedidoServir CargaPedido(qint32 numero);
// The same read from `bd` in the caller's transaction (the serve's own, with the file held).
PedidoServir CargaPedido(BaseDatos& bd, qint32 numero);
// What changed in the stored order `ahora` since its lines were shown as `mostrado` (another
// workstation served some of it, or its lines are others): the text that names the order and the
// line, or nothing. With nothing shown, serving `a_servir` may take no article past what is
// pending of it now.
std::optional<QString> pedido_cambiado(const PedidoServir& ahora, const std::vector<LineaPedidoServir>& mostrado,
                                       const std::vector<LineaDocVentas>& a_servir);

// The quantity the serve grid proposes for a line: what is pending, never below 0.
double cantidad_propuesta(const LineaPedidoServir& l);

// The new number typed at the prompt: seven digits, series and a counter above 0. Empty when it
// will do, else the message to show before asking again.
QString comprueba_numero_servir(const QString& entrada);

struct PeticionServir {
    qint32 pedido = 0;
    QString destino;                    // the text of "Servir en:"
    qint32 numero = 0;                  // the new document's number
    QString descuento_pp, gastos, portes;  // fields 20, 21, 22 as shown
    std::vector<LineaDocVentas> lineas;    // the lines to serve, in grid order
    // The order's lines with what was served of each, as the window loaded them (`CargaPedido`).
    std::vector<LineaPedidoServir> mostrado;
};

enum class ResultadoServir {
    Hecho,
    PedidoNoExiste,   // the order went meanwhile
    NumeroExiste,     // the new number is taken in the target's table
    SinLineas,        // no line with an article and a quantity
    Detenido,         // stopped by the user before the write: nothing written
    Cambiado,         // served (or changed) at another workstation since it was shown: nothing written
};

// The lines worth writing: text lines and article lines with a quantity; a row with neither
// article nor description, or an article line at 0, is left out.
std::vector<LineaDocVentas> lineas_a_servir(const std::vector<LineaDocVentas>& filas);

// Makes the new document from the stored order as a model and saves it through the document
// service, in one transaction: its header from the order's (dated today, the three amounts as
// shown, `Pedido Servido` the order), the lines to serve, their stock (out, or back in for a
// rectifying invoice; serial numbers are not moved), the receipts of an invoice splitting its
// own total by the order's payment method, and the order marked `Facturado` with `Documento`
// "En <target> nº <number>". Errors throw with nothing written. With `avance`, a stop asked
// before the write leaves everything as it was.
// The order is read again with the file held: when what was served of it is no longer what
// `mostrado` says (another workstation served it meanwhile), or with nothing shown the lines take
// more of an article than is pending now, nothing is written and the text that names the order
// and line goes to `rechazo` (Cambiado).
ResultadoServir ServirPedido(const PeticionServir& p, Avance* avance = nullptr, QString* rechazo = nullptr);

// Tests: runs inside the transaction after the lines and their stock.
void fija_fallo_servir_prueba(std::function<void()> f);

}  // namespace tarnex
