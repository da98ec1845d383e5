#pragma once

// The yearly operations with each client or supplier for tax form 347: invoices less rectifying
// invoices, tax included, by quarter, for the parties whose net total reaches a minimum.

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
// minimum: empty or no number lists every party invoiced in the year. Parties follow the order in
// which their invoices come; invoices without a party are left out. Each document is totalled once.
std::vector<Fila347> listado_347(BaseDatos& bd, const QString& tipo, const QString& compra_venta, int anyo,
                                 const QString& minimo, const std::function<void(int)>& progreso = {});

}  // namespace tarnex::informes
