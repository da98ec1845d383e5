#pragma once

// The yearly operations with each client or supplier for tax form 347: invoices less rectifying
// invoices, each at its whole consideration (VAT and surcharge included, the withholding not
// taken off) in euros, by quarter, for the parties whose net total reaches a minimum in absolute value; a
// year that nets to a refund is listed with its sign.

#include <QString>
#include <functional>
#include <vector>

namespace tarnex {
class BaseDatos;
}

namespace tarnex::informes {

struct Fila347 {
    QString codigo;  // as read from the invoices
    double total = 0;
    double trimestres[4]{};
};

// `tipo` "Cliente" or "Proveedor", `compra_venta` "Venta" or "Compra". `minimo` is the typed
// minimum: empty or no number lists every party invoiced in the year (by an invoice or a
// rectifying invoice). Parties follow the order in
// which their invoices come; invoices without a party are left out. Each document is totalled once.
std::vector<Fila347> listado_347(BaseDatos& bd, const QString& tipo, const QString& compra_venta, int anyo,
                                 const QString& minimo, const std::function<void(int)>& progreso = {});

}  // namespace tarnex::informes
