/*
 * Ties the names of the masters windows to functions that create them. Each registration stores a
 * name and a small factory, so no window is built until one is asked for. The small functions
 * cover one area each, and the last one calls them together with those declared by the article,
 * price and auxiliary headers.
 */
#include "masters/RegistroMaestros.h"

#include "core/widgets/RegistroVentanas.h"
#include "masters/agents/frmRepresentantes.h"
#include "masters/articles/frmArticulos.h"
#include "masters/articles/frmArticulosLotes.h"
#include "masters/classification/frmFamilias.h"
#include "masters/classification/frmTiposTrabajos.h"
#include "masters/classification/frmZonas.h"
#include "masters/clients/frmClientes.h"
#include "masters/employees/frmEmpleados.h"
#include "masters/auxiliaries/RegistroAuxiliares.h"
#include "masters/pricing/RegistroPrecios.h"
#include "masters/suppliers/frmProveedores.h"
#include "masters/tesoreria/frmCajas.h"
#include "masters/tesoreria/frmFormasPago.h"
#include "masters/tesoreria/frmIngresosGastos.h"
#include "masters/works/frmObras.h"

namespace tarnex {

// The string is the key under which the window is found, so it must match the name used by whoever
// opens it. The factory makes a new window at each call and hands over a bare pointer, keeping no
// hold on it.
void registra_ventana_clientes() {
    registra_ventana(QStringLiteral("frmClientes"), [] { return new frmClientes; });
}

void registra_ventanas_proveedores() {
    registra_ventana(QStringLiteral("frmProveedores"), [] { return new frmProveedores; });
}

void registra_ventanas_tesoreria() {
    registra_ventana(QStringLiteral("frmCajas"), [] { return new frmCajas; });
    registra_ventana(QStringLiteral("frmFormasPago"), [] { return new frmFormasPago; });
    registra_ventana(QStringLiteral("frmIngresosGastos"), [] { return new frmIngresosGastos; });
}

void registra_ventana_representantes() {
    registra_ventana(QStringLiteral("frmRepresentantes"), [] { return new frmRepresentantes; });
}

void registra_ventana_obras() {
    registra_ventana(QStringLiteral("frmObras"), [] { return new frmObras; });
}

void registra_ventanas_clasificacion() {
    registra_ventana(QStringLiteral("frmTiposTrabajos"), [] { return new frmTiposTrabajos; });
    registra_ventana(QStringLiteral("frmFamilias"), [] { return new frmFamilias; });
    registra_ventana(QStringLiteral("frmZonas"), [] { return new frmZonas; });
}

void registra_ventana_empleados() {
    registra_ventana(QStringLiteral("frmEmpleados"), [] { return new frmEmpleados; });
}

// Registers the whole area at once. A new group of masters windows must be added here too, or it
// will be known only to programs that call its own function.
void registra_ventanas_maestros() {
    registra_ventanas_tesoreria();
    registra_ventana_articulos_lotes();
    registra_ventana_clientes();
    registra_ventanas_articulos();
    registra_ventanas_proveedores();
    registra_ventana_representantes();
    registra_ventana_obras();
    registra_ventanas_clasificacion();
    registra_ventana_empleados();
    registra_ventanas_precios();
    registra_ventanas_auxiliares();
}

}  // namespace tarnex
