#pragma once

// What serving a client order and receiving a supplier order ask of the order before they make a
// document of it: that it is still as the user saw it. Both are judged with the file held.

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace tarnex {

// An order line as the check compares it: its article, what was ordered, what was served (or
// received) so far and what is pending.
struct LineaPedidoVista {
    QString articulo;
    double pedida = 0, servida = 0, pendiente = 0;
};

// The words of the two kinds: "servir" and "servido", "recibir" and "recibido".
struct VerbosPedido {
    QString infinitivo, participio;
};

// Why the document may not be made: `nombre` ("El pedido nº 0000012") as it is now (`ahora`)
// against what was shown (`mostrado`). With nothing shown, `pide` (article case-folded ->
// quantity the document takes) may not pass what is pending of any article now. Quantities
// compare rounded by `redondea`. The text ends with what to do; nothing when it may.
std::optional<QString> pedido_cambiado(const QString& nombre, const std::vector<LineaPedidoVista>& ahora,
                                       const std::vector<LineaPedidoVista>& mostrado,
                                       const QHash<QString, double>& pide, const VerbosPedido& verbos,
                                       double (*redondea)(double));

}  // namespace tarnex
