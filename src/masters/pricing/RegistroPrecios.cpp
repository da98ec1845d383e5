#include "masters/pricing/RegistroPrecios.h"

#include "core/widgets/RegistroVentanas.h"
#include "masters/pricing/frmPreciosEspecialesArticulos.h"
#include "masters/pricing/frmOfertas.h"
#include "masters/pricing/frmPreciosParte.h"
#include "masters/pricing/frmTablaDescuentos.h"
#include "masters/pricing/frmTiposImpuestos.h"

#include <QPointer>
#include <functional>

namespace tarnex {

namespace {

// The open instance of a window, or a new one.
FabricaVentana compartida(std::function<QWidget*()> crea) {
    auto abierta = std::make_shared<QPointer<QWidget>>();
    return [abierta, crea = std::move(crea)]() -> QWidget* {
        if (*abierta && (*abierta)->isVisible()) return abierta->data();
        QWidget* w = crea();
        *abierta = w;
        return w;
    };
}

}  // namespace

void registra_ventanas_precios() {
    registra_ventana(QStringLiteral("frmPreciosVentaClientes"), compartida([] {
                         return new frmPreciosParte(diseno_precios_clientes());
                     }));
    registra_ventana(QStringLiteral("frmPreciosCompraProveedores"), compartida([] {
                         return new frmPreciosParte(diseno_precios_proveedores());
                     }));
    registra_ventana(QStringLiteral("frmPreciosEspecialesArticulos"),
                     compartida([] { return new frmPreciosEspecialesArticulos; }));
    registra_ventana(QStringLiteral("frmTablaDescuentos"), [] { return new frmTablaDescuentos; });
    registra_ventana(QStringLiteral("frmTiposImpuestos"), [] { return new frmTiposImpuestos; });
    registra_ventana(QStringLiteral("frmOfertas"), [] { return new frmOfertas; });
}

}  // namespace tarnex
