/*
 * Default pickers for the line grids, built on windows created by name. Each sets the window's
 * properties, shows it modally and then reads the outcome back by property name, so those names
 * must match what the window offers. An error is shown here and does not reach the grid.
 */
#include "documents/lineas/HostLineas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/dialogs/search/BusquedaArticulos.h"

#include <QWidget>
#include <memory>

namespace tarnex {

EleccionLineas HostLineas::busca_articulos(const QString& solo) {
    const ArticulosElegidos e = busca_articulos_varios(false, solo);
    return {e.eleccion, e.resultado1, e.resultado2, e.claves};
}

EleccionLineas HostLineas::busca_en_tabla(const QString& tabla, const QString& campo1, const QString& campo2) {
    EleccionLineas r;
    try {
        std::unique_ptr<QWidget> d(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
        // Without a window the result keeps `eleccion` false, which the grid sees as a search with
        // nothing chosen.
        if (!d) return r;
        fija_propiedad(d.get(), QStringLiteral("Tabla"), tabla);
        fija_propiedad(d.get(), QStringLiteral("Campo1"), campo1);
        fija_propiedad(d.get(), QStringLiteral("Campo2"), campo2);
        fija_propiedad(d.get(), QStringLiteral("Actualiza"), false);
        // Modal, so the call returns once the dialog is closed; only then do the properties below
        // hold the user's choice. `unique_ptr` deletes the dialog afterwards.
        muestra_ventana(d.get(), true);
        r.eleccion = lee_propiedad(d.get(), QStringLiteral("Eleccion")).toBool();
        r.resultado1 = lee_propiedad(d.get(), QStringLiteral("Resultado1")).toString();
        r.resultado2 = lee_propiedad(d.get(), QStringLiteral("Resultado2")).toString();
    } catch (...) {
        muestra_error();
    }
    return r;
}

EleccionLineas HostLineas::elige_tarifa_descuento(const QString& modelo, const QString& articulo,
                                                  qint32 cliente) {
    EleccionLineas r;
    try {
        std::unique_ptr<QWidget> d(crea_ventana_o_avisa(QStringLiteral("frmTarifaDescuento")));
        if (!d) return r;
        fija_propiedad(d.get(), QStringLiteral("modelo"), modelo);
        fija_propiedad(d.get(), QStringLiteral("RefArticulo"), articulo);
        // The client is passed for these two modes alone; in the others `cliente` is ignored.
        if (modelo == QLatin1String("5") || modelo == QLatin1String("2"))
            fija_propiedad(d.get(), QStringLiteral("CodCliente"), cliente);
        if (es_compra()) fija_propiedad(d.get(), QStringLiteral("GrupoProveedor"), condiciones_proveedor().tabla_descuento);
        muestra_ventana(d.get(), true);
        r.eleccion = lee_propiedad(d.get(), QStringLiteral("Eleccion")).toBool();
        r.resultado1 = lee_propiedad(d.get(), QStringLiteral("Resultado1")).toString();
        r.resultado2 = lee_propiedad(d.get(), QStringLiteral("Resultado2")).toString();
    } catch (...) {
        muestra_error();
    }
    return r;
}

bool HostLineas::alta_articulo(const QString& codigo) {
    try {
        mensajes().puntero(Puntero::Espera);
        std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmArticulos")));
        if (!w) {
            mensajes().puntero(Puntero::Normal);
            return false;
        }
        fija_propiedad(w.get(), QStringLiteral("AltaRapida"), codigo);
        // The normal pointer returns before the modal window is shown, or the user would work in
        // it under the wait pointer.
        mensajes().puntero(Puntero::Normal);
        muestra_ventana(w.get(), true);
        // True says the window was shown, not that an article was created.
        return true;
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
        return false;
    }
}

}  // namespace tarnex
