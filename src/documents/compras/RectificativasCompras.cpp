#include "documents/compras/RectificativasCompras.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/modLog.h"
#include "core/text/Formato.h"
#include "documents/compras/LineasCompras.h"
#include "documents/compras/PagosCompras.h"
#include "documents/totales/LineasAlbaran.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarnex {

namespace {

using Valores = std::vector<std::pair<QString, QVariant>>;

QVariant fecha_o_nula(const QString& texto) {
    const QDate f = a_fecha(texto);
    return f.isValid() && !es_fecha_cero(f) ? QVariant(f) : QVariant();
}

// The four header fields that an invoice made from delivery notes may still change.
Valores cabecera_restringida(const PantallaCompras& p) {
    using namespace campo_compras;
    return {{QStringLiteral("Su Factura"), p.campo(SuNumero)},
            {QStringLiteral("Forma de Pago"), a_largo(p.campo(FormaPago))},
            {QStringLiteral("Transportista"), p.campo(Transportista).left(250)},
            {QStringLiteral("Tipo Portes"), p.portes_debidos ? QStringLiteral("D") : QStringLiteral("P")}};
}

Valores cabecera(const PantallaCompras& p) {
    using namespace campo_compras;
    Valores v = {{QStringLiteral("Fecha"), fecha_o_nula(p.campo(Fecha))},
                 {QStringLiteral("Proveedor"), a_largo(p.campo(Proveedor))},
                 {QStringLiteral("Observaciones"), p.campo(Observaciones)},
                 {QStringLiteral("Retencion"), a_simple(p.campo(Retencion))},
                 {QStringLiteral("Descuento PP"), a_simple(p.campo(DescuentoPP))},
                 {QStringLiteral("Gastos"), a_simple(p.campo(Gastos))},
                 {QStringLiteral("Portes"), a_simple(p.campo(Portes))},
                 {QStringLiteral("EntregaCuenta"), a_simple(p.campo(EntregaCuenta))}};
    for (auto& c : cabecera_restringida(p)) v.push_back(std::move(c));
    return v;
}

// Columns the table has; an older file without one keeps going.
Valores presentes(BaseDatos& bd, const QString& tabla, Valores v) {
    const DefTabla def = bd.definicion_tabla(tabla);
    std::erase_if(v, [&](const auto& c) { return def.posicion_campo(c.first) < 0; });
    return v;
}

void inserta(BaseDatos& bd, const QString& tabla, const Valores& v) {
    QStringList nombres, marcas;
    QVariantList valores;
    for (const auto& [n, x] : v) {
        nombres << cita_identificador(n);
        marcas << QStringLiteral("?");
        valores << x;
    }
    bd.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(cita_identificador(tabla), nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
               valores);
}

void actualiza(BaseDatos& bd, const QString& tabla, qint32 numero, const Valores& v) {
    QStringList asignaciones;
    QVariantList valores;
    for (const auto& [n, x] : v) {
        asignaciones << cita_identificador(n) + QStringLiteral(" = ?");
        valores << x;
    }
    valores << numero;
    bd.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE [Numero] = ?")
                   .arg(cita_identificador(tabla), asignaciones.join(QStringLiteral(", "))),
               valores);
}

// Articles of `antes` with a price that no line of `ahora` prices: their last purchase price is
// to be found again (the others get theirs from the new lines).
QStringList salen(const QStringList& antes, const std::vector<LineaCompra>& ahora) {
    QStringList r;
    for (const QString& a : antes) {
        const bool sigue = std::any_of(ahora.begin(), ahora.end(), [&](const LineaCompra& l) {
            return l.articulo == a && l.precio != 0;
        });
        if (!sigue) r << a;
    }
    return r;
}

}  // namespace

RectificativasCompras::RectificativasCompras() : documentos_(documentos::RectificativasCompra) {}

bool RectificativasCompras::con_albaranes(qint32 numero) const {
    return factura_con_albaranes(tipo().tabla_lineas(), numero);
}

void RectificativasCompras::registra(const QString& accion, qint32 numero) const {
    escribe_log(accion, tipo().singular(), QStringLiteral("N. ") + QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0')));
}

RectificativasCompras::Resultado RectificativasCompras::guarda(const PantallaCompras& p, bool nuevo,
                                                               bool solo_cabecera) const {
    BaseDatos& bd = base_datos_empresa();
    const TipoCompras& t = tipo();
    const qint32 numero = p.numero();
    const OpcionesCompra o = OpcionesCompra::actuales();
    bool restringida = false;
    {
        Transaccion tr(bd);
        const bool existe = documentos_.existe(bd, numero);
        if (nuevo && existe) return Resultado::NumeroExiste;
        if (!nuevo && !existe) return Resultado::NoEncontrado;
        restringida = !nuevo && !solo_cabecera && !o.modificar_facturas_albaranes &&
                      factura_con_albaranes(t.tabla_lineas(), numero);
        if (restringida) {
            actualiza(bd, t.tabla_cabecera(), numero, presentes(bd, t.tabla_cabecera(), cabecera_restringida(p)));
        } else if (nuevo) {
            Valores v = cabecera(p);
            v.insert(v.begin(), {QStringLiteral("Numero"), numero});
            v.emplace_back(QStringLiteral("Moneda"), estado().MonedaPrincipal);
            inserta(bd, t.tabla_cabecera(), presentes(bd, t.tabla_cabecera(), std::move(v)));
        } else {
            // A stored invoice keeps the currency it was made in.
            actualiza(bd, t.tabla_cabecera(), numero, presentes(bd, t.tabla_cabecera(), cabecera(p)));
        }
        if (!restringida && !solo_cabecera) {
            const qint32 proveedor = a_largo(p.campo(campo_compras::Proveedor));
            const std::vector<LineaCompra> guardadas = lineas_compra_guardadas(bd, t.tabla_lineas(), numero);
            const QStringList con_precio = revierte_lineas_compra(bd, guardadas, o);
            escribe_lineas_compra(bd, t.tabla_lineas(), numero, p.lineas);
            entra_lineas_compra(bd, p.lineas, proveedor, o);
            recalcula_ultimo_precio_compra(bd, salen(con_precio, p.lineas));
            if (fallo_prueba_) fallo_prueba_();
            if (nuevo) {
                DatosPagosCompra d;
                d.numero = numero;
                d.proveedor = proveedor;
                d.fecha = a_fecha(p.campo(campo_compras::Fecha));
                d.descripcion = descripcion_pago_compra(t.nombre, p.campo(campo_compras::SuNumero));
                d.forma_pago = a_largo(p.campo(campo_compras::FormaPago));
                d.rectificativa = true;
                escribe_pagos_compra(bd, t.tabla_pagos(), d, p.pagos);
            }
        }
        tr.confirma();
    }
    if (restringida) return Resultado::SoloCabecera;
    registra(nuevo ? QStringLiteral("CREACION") : QStringLiteral("MODIFICACION"), numero);
    return Resultado::Hecho;
}

RectificativasCompras::Resultado RectificativasCompras::elimina(qint32 numero, bool borrar_pagos) const {
    BaseDatos& bd = base_datos_empresa();
    const TipoCompras& t = tipo();
    {
        Transaccion tr(bd);
        if (!documentos_.existe(bd, numero)) return Resultado::NoEncontrado;
        const std::vector<LineaCompra> guardadas = lineas_compra_guardadas(bd, t.tabla_lineas(), numero);
        libera_albaranes_compra(bd, guardadas);
        const QStringList con_precio = revierte_lineas_compra(bd, guardadas, OpcionesCompra::actuales());
        if (borrar_pagos) borra_pagos_compra(bd, t.tabla_pagos(), numero, true);
        else suelta_pagos_compra(bd, t.tabla_pagos(), numero, true);
        bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Numero] = ?").arg(cita_identificador(t.tabla_lineas())), {numero});
        bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Numero] = ?").arg(cita_identificador(t.tabla_cabecera())), {numero});
        if (fallo_prueba_) fallo_prueba_();
        // Found again among the purchases left once these lines are gone.
        recalcula_ultimo_precio_compra(bd, con_precio);
        tr.confirma();
    }
    registra(QStringLiteral("ELIMINACION"), numero);
    return Resultado::Hecho;
}

}  // namespace tarnex
