/*
 * Opens a record or document window by name, placed on a given code, and tells which window
 * belongs to each document kind. Two static tables drive it: one lists the windows that may be
 * opened and the properties they take, the other maps document names to windows. Opening creates
 * the window, sets its properties by name and only then shows it; a std::exception on the way ends
 * in an error message, not in the caller.
 */
#include "core/widgets/AbrirFormulario.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"

#include <QHash>
#include <QWidget>
#include <memory>

namespace tarnex {

namespace {


struct VentanaAbrible {
    bool refresco;   // gets RefrescoBlanco
    bool documento;  // takes NombreDocumento
};

// Also the list of what may be opened: a name absent from it is refused before any window is
// created.
const QHash<QString, VentanaAbrible>& ventanas_abribles() {
    static const QHash<QString, VentanaAbrible> t = {
        {"frmArticulos", {true, false}},
        {"frmClientes", {true, false}},
        {"frmProveedores", {true, false}},
        {"frmRepresentantes", {false, false}},
        {"frmObras", {false, false}},
        {"frmEmpleados", {false, false}},
        {"frmPartesAsistencia", {true, true}},
        {"frmPartesTrabajo", {false, false}},
        {"frmDocVentas", {true, true}},
        {"frmFacVentas", {true, true}},
        {"frmFacRectificativasVentas", {false, false}},
        {"frmDocCompras", {true, true}},
        {"frmFacCompras", {true, true}},
        {"frmFacRectificativasCompras", {false, false}},
        {"frmCajas", {false, false}},
        {"frmRecibosPagos", {true, true}},
        {"frmIngresosGastos", {false, true}},
    };
    return t;
}

const QHash<QString, QString>& ventanas_de_documento() {
    // The document kinds' windows come from their catalogue; the other records' here.
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h = {
            {"Recibos de Clientes", "frmRecibosPagos"},
            {"Pagos a Proveedores", "frmRecibosPagos"},
            {"Pagos a Representantes", "frmRecibosPagos"},
            {"Pagos a Empleados", "frmRecibosPagos"},
            {"Cobros de Notas de Venta", "frmRecibosPagos"},
            {"Pagos de Notas de Compra", "frmRecibosPagos"},
            {"Partes de Trabajo", "frmPartesTrabajo"},
            {"Ingresos", "frmIngresosGastos"},
            {"Gastos", "frmIngresosGastos"},
            {"Articulos", "frmArticulos"},
            {"Clientes", "frmClientes"},
            {"Proveedores", "frmProveedores"},
            {"Representantes", "frmRepresentantes"},
            {"Empleados", "frmEmpleados"},
            {"Obras", "frmObras"},
        };
        // Built on the first call and kept, so the catalogue has to be complete by then. Kinds
        // without a window are skipped, and insert() replaces an entry above that has the same
        // name.
        for (const ClaseDocumento& c : catalogo_documentos())
            if (!c.ventana.isEmpty()) h.insert(c.nombre, c.ventana);
        return h;
    }();
    return t;
}

}  // namespace

// An unknown document gives the empty text; passed on to abrir_formulario, that is refused as a
// window that cannot be opened.
QString formulario_de_documento(const QString& documento) {
    return ventanas_de_documento().value(documento);
}

void abrir_formulario(const QString& ventana, const QString& codigo, const QString& documento,
                      const QString& fichero_empresa, bool no_modal) {
    // Leaves before the pointer changes, since no window would load to put it back.
    if (documento == QStringLiteral("[Ninguno]")) return;
    mensajes().puntero(Puntero::Espera);
    std::unique_ptr<QWidget> w;
    try {
        const auto it = ventanas_abribles().constFind(ventana);
        // Thrown to the handler of this same function, so the user gets the standard message,
        // which also restores the pointer.
        if (it == ventanas_abribles().constEnd())
            throw ErrorTarnex(
                errores::ClaseNoValida,
                QStringLiteral("La ventana %1 no se puede abrir desde aquí").arg(ventana));
        // Held by the unique_ptr from here, so a failure while setting the properties destroys the
        // window.
        w.reset(crea_ventana(ventana));
        if (it->refresco) fija_propiedad(w.get(), QStringLiteral("RefrescoBlanco"), true);
        fija_propiedad(w.get(), QStringLiteral("CodigoBusqueda"), codigo);
        // A document name for a window that does not take one is ignored without error. For
        // frmRecibosPagos it matters: six document names lead to that window, and this property
        // says which was asked for.
        if (!documento.isEmpty() && it->documento)
            fija_propiedad(w.get(), QStringLiteral("NombreDocumento"), documento);
        if (!fichero_empresa.isEmpty())
            fija_propiedad(w.get(), QStringLiteral("FicheroMDB"), fichero_empresa);
        if (no_modal) {
            // From here on the window owns itself.
            muestra_ventana(w.release(), false);
        } else {
            // The pointer is kept here, so a modal window is destroyed when this function ends.
            muestra_ventana(w.get(), true);
        }
        // The pointer is left as it is: each window puts the default back at the end of its load.
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void refresca_ribbon() {
    // The main window is reached by the name of a command, so this code does not need its class.
    ejecuta_comando(estado().FormularioPrincipal.data(), QStringLiteral("Ribbon0"));
}

}  // namespace tarnex
