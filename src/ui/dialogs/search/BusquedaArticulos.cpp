/*
 * Runs a multi-select article search by driving the window "frmBuscar" purely through named
 * properties: criteria go in before it is shown, and the results come out of its properties and
 * the shared key list afterwards.
 */
#include "ui/dialogs/search/BusquedaArticulos.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"

#include <QWidget>
#include <memory>

namespace tarnex {

ArticulosElegidos busca_articulos_varios(bool no_compuestos, const QString& solo) {
    // Declared outside the try, so an exception midway still returns whatever had been read by
    // then.
    ArticulosElegidos r;
    try {
        std::unique_ptr<QWidget> d(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
        // No window: the defaults go back (not confirmed, no keys) and the shared list stays
        // untouched.
        if (!d) return r;
        estado().ClavesSeleccionadas = QStringList{QString()};
        fija_propiedad(d.get(), QStringLiteral("Tabla"), QStringLiteral("Articulos"));
        fija_propiedad(d.get(), QStringLiteral("Campo1"), QStringLiteral("Referencia"));
        fija_propiedad(d.get(), QStringLiteral("Campo2"), QStringLiteral("Descripcion"));
        fija_propiedad(d.get(), QStringLiteral("CampoBusqueda"), QStringLiteral("Descripcion"));
        fija_propiedad(d.get(), QStringLiteral("Actualiza"), false);
        fija_propiedad(d.get(), QStringLiteral("SeleccionMultiple"), true);
        if (no_compuestos) fija_propiedad(d.get(), QStringLiteral("NoCompuestos"), true);
        // The caller's text is itself the property name, so it must match exactly.
        if (!solo.isEmpty()) fija_propiedad(d.get(), solo, true);
        muestra_ventana(d.get(), true);
        r.eleccion = lee_propiedad(d.get(), QStringLiteral("Eleccion")).toBool();
        r.resultado1 = lee_propiedad(d.get(), QStringLiteral("Resultado1")).toString();
        if (tiene_propiedad(d.get(), QStringLiteral("Resultado2")))
            r.resultado2 = lee_propiedad(d.get(), QStringLiteral("Resultado2")).toString();
        // Blank entries are skipped, so {"", "A1"} gives just "A1"; keys are copied even when
        // eleccion is false.
        for (const QString& c : estado().ClavesSeleccionadas)
            if (!c.isEmpty()) r.claves << c;
    } catch (...) {
        muestra_error();
    }
    // The shared list goes back to one empty entry whatever came of it.
    estado().ClavesSeleccionadas = QStringList{QString()};
    return r;
}

}  // namespace tarnex
