#include "documents/lineas/PerfilLineas.h"

namespace tarnex {

PerfilLineas PerfilLineas::facturas_venta() {
    PerfilLineas p;
    p.tipo_documento = QStringLiteral("Facturas de Venta");
    return p;
}

PerfilLineas PerfilLineas::documentos_venta(const QString& tipo) {
    PerfilLineas p;
    p.tipo_documento = tipo;
    p.titulo_caducidad = QStringLiteral("Caduc.");
    p.titulo_cantidad = QStringLiteral("cnt");
    p.sufijo_anchos = QStringLiteral("DocVentas");
    p.clave_primera_vez = QStringLiteral("PrimeraVez34");
    p.redondea_bruto = false;
    p.filas_pronto_pago = false;
    p.pvp_precio_escrito = false;
    p.rojo_solo_con_texto = false;
    p.origen_coste = OrigenCoste::PrecioMedioCompra;
    p.comprueba_stock = tipo != QLatin1String("Presupuestos de Venta");
    p.aviso_compuesto = true;
    p.detalle_vuelve_a_descripcion = false;
    p.residuo_tres_decimales = true;
    p.nueva_desde_primera_al_final = true;
    p.una_clave_al_editor = true;
    return p;
}

}  // namespace tarnex
