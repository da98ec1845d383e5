#include "documents/lineas/HostLineas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"

#include <QWidget>
#include <memory>

namespace tarnex {

EleccionLineas HostLineas::busca_articulos() {
    EleccionLineas r;
    try {
        std::unique_ptr<QWidget> d(crea_ventana_o_avisa(QStringLiteral("frmBuscar")));
        if (!d) return r;
        estado().ClavesSeleccionadas = QStringList{QString()};
        fija_propiedad(d.get(), QStringLiteral("Tabla"), QStringLiteral("Articulos"));
        fija_propiedad(d.get(), QStringLiteral("Campo1"), QStringLiteral("Referencia"));
        fija_propiedad(d.get(), QStringLiteral("Campo2"), QStringLiteral("Descripcion"));
        fija_propiedad(d.get(), QStringLiteral("CampoBusqueda"), QStringLiteral("Descripcion"));
        fija_propiedad(d.get(), QStringLiteral("Actualiza"), false);
        fija_propiedad(d.get(), QStringLiteral("SeleccionMultiple"), true);
        muestra_ventana(d.get(), true);
        r.eleccion = lee_propiedad(d.get(), QStringLiteral("Eleccion")).toBool();
        r.resultado1 = lee_propiedad(d.get(), QStringLiteral("Resultado1")).toString();
        if (tiene_propiedad(d.get(), QStringLiteral("Resultado2")))
            r.resultado2 = lee_propiedad(d.get(), QStringLiteral("Resultado2")).toString();
        for (const QString& c : estado().ClavesSeleccionadas)
            if (!c.isEmpty()) r.claves << c;
    } catch (...) {
        muestra_error();
    }
    // The shared list goes back to one empty entry whatever came of it.
    estado().ClavesSeleccionadas = QStringList{QString()};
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
        if (modelo == QLatin1String("5"))
            fija_propiedad(d.get(), QStringLiteral("CodCliente"), cliente);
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
        mensajes().puntero(Puntero::Normal);
        muestra_ventana(w.get(), true);
        return true;
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
        return false;
    }
}

}  // namespace tarnex
