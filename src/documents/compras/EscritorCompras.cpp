#include "documents/compras/EscritorCompras.h"

#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "documents/compras/PagosCompras.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/EscritorVentas.h"

namespace tarnex {

namespace {

using Estado = ResultadoDocumento::Estado;

ResultadoDocumento con_estado(Estado e, qint32 numero, QString texto = {}) {
    return ResultadoDocumento::de(e, numero, std::move(texto));
}

QString total_texto(const Documento& d) {
    return total_documento(d.numero, d.clase->nombre, AmbitoEmpresa(), QStringLiteral("Total"), true);
}

// Orders and delivery notes have no payments; invoices, notes and rectifying invoices do.
bool es_pedido_albaran(const ClaseDocumento& c) {
    return c.vencimientos == Vencimientos::Ninguno;
}

ResultadoDocumento guarda_factura_compras(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                                          const std::function<void()>& fallo_prueba) {
    DocumentosCompras logica(d.clase->nombre);
    logica.fija_fallo_prueba(fallo_prueba);
    PantallaCompras p = pantalla_compras(d);
    p.pagos = filas_recibos(d.vencimientos);
    switch (logica.guarda(p, nuevo, solo_cabecera)) {
        case DocumentosCompras::Resultado::Hecho: break;
        case DocumentosCompras::Resultado::NumeroExiste: return ServicioDocumentos::numero_tomado(bd, *d.clase, d.numero);
        case DocumentosCompras::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case DocumentosCompras::Resultado::SextoTipoIva:
            return con_estado(Estado::Rechazado, d.numero,
                              QStringLiteral("El documento ya tiene cinco tipos de IVA distintos."));
        case DocumentosCompras::Resultado::SinDerecho:
        case DocumentosCompras::Resultado::SinOrigen: return con_estado(Estado::Rechazado, d.numero);
    }
    if (nuevo && !solo_cabecera && d.planificar_vencimientos && d.vencimientos.empty() && d.forma_pago != 0) {
        const TipoCompras tipo(d.clase->nombre);
        DatosPagosCompra datos;
        datos.numero = d.numero;
        datos.proveedor = d.tercero;
        datos.fecha = d.fecha;
        datos.descripcion = descripcion_pago_compra(tipo.palabra_pago(), d.su_numero);
        datos.forma_pago = d.forma_pago;
        datos.rectificativa = d.clase->rectificativa;
        escribe_pagos_compra(bd, d.clase->tabla_vencimientos, datos,
                             plan_pagos_compra(QString::number(d.forma_pago), formatea(d.fecha),
                                               QString::number(d.tercero), total_texto(d),
                                               d.clase->tabla_vencimientos));
    }
    return con_estado(Estado::Hecho, d.numero);
}

ResultadoDocumento guarda_pedido_albaran_compra(BaseDatos& bd, Documento& d, bool nuevo,
                                                const std::function<void()>& fallo_prueba) {
    PedidosAlbaranesCompra logica(d.clase->nombre);
    logica.fija_fallo_prueba(fallo_prueba);
    PantallaDocCompras p;
    static_cast<PantallaCompras&>(p) = pantalla_compras(d);
    p.facturado = d.facturado;
    switch (logica.guarda(p, nuevo)) {
        case PedidosAlbaranesCompra::Resultado::Hecho: return con_estado(Estado::Hecho, d.numero);
        case PedidosAlbaranesCompra::Resultado::NumeroExiste: return ServicioDocumentos::numero_tomado(bd, *d.clase, d.numero);
        case PedidosAlbaranesCompra::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case PedidosAlbaranesCompra::Resultado::Registrado:
            return con_estado(Estado::Facturado, d.numero, QStringLiteral("Imposible modificar un albarán de compra ya registrado."));
    }
    return con_estado(Estado::Hecho, d.numero);
}

class EscritorCompras final : public EscritorDocumentos {
public:
    bool admite(const ClaseDocumento& c) const override { return c.escrito && c.es_compra(); }

    ResultadoDocumento escribe(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                               const std::function<void()>& fallo_prueba) const override {
        if (es_pedido_albaran(*d.clase)) return guarda_pedido_albaran_compra(bd, d, nuevo, fallo_prueba);
        return guarda_factura_compras(bd, d, nuevo, solo_cabecera, fallo_prueba);
    }

    ResultadoDocumento borra(BaseDatos&, const ClaseDocumento& c, qint32 numero, bool borrar_vencimientos,
                             const std::function<void()>& fallo_prueba) const override {
        if (es_pedido_albaran(c)) {
            PedidosAlbaranesCompra logica(c.nombre);
            logica.fija_fallo_prueba(fallo_prueba);
            switch (logica.elimina(numero)) {
                case PedidosAlbaranesCompra::Resultado::Hecho: return con_estado(Estado::Hecho, numero);
                case PedidosAlbaranesCompra::Resultado::Registrado:
                    return con_estado(Estado::Facturado, numero,
                                      QStringLiteral("Imposible eliminar un albarán de compra ya registrado."));
                default: return con_estado(Estado::NoEncontrado, numero);
            }
        }
        DocumentosCompras logica(c.nombre);
        logica.fija_fallo_prueba(fallo_prueba);
        return logica.elimina(numero, borrar_vencimientos) == DocumentosCompras::Resultado::Hecho
                   ? con_estado(Estado::Hecho, numero)
                   : con_estado(Estado::NoEncontrado, numero);
    }
};

}  // namespace

const EscritorDocumentos& escritor_compras() {
    static const EscritorCompras e;
    return e;
}

PantallaCompras pantalla_compras(const Documento& d) {
    PantallaCompras p;
    p.campos[IndiceSerie] = texto_serie(d);
    p.campos[IndiceContador] = texto_contador(d);
    for (const CampoTabla& f : campos_documento(*d.clase)) p.campos[f.indice] = texto_de_valor(d.valor(f.campo), f.conversion);
    p.portes_debidos = d.portes_debidos;
    for (const LineaDocumento& l : d.lineas) p.lineas.push_back(linea_compra(l));
    return p;
}

Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaCompras& p) {
    Documento d(clase);
    d.numero = numero_documento(p.campo(IndiceSerie), p.campo(IndiceContador));
    for (const CampoTabla& f : campos_documento(clase)) d.fija(f.campo, convierte_campo(p.campo(f.indice), f.conversion));
    d.portes_debidos = p.portes_debidos;
    for (const LineaCompra& l : p.lineas) d.lineas.push_back(linea_documento(l));
    for (const FilaPago& f : p.pagos) d.vencimientos.push_back(vencimiento_de(f));
    d.planificar_vencimientos = false;
    return d;
}

Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaDocCompras& p) {
    Documento d = documento_de_pantalla(clase, static_cast<const PantallaCompras&>(p));
    d.facturado = p.facturado;
    return d;
}

LineaCompra linea_compra(const LineaDocumento& l) {
    LineaCompra r;
    copia_linea_comun(l, r);
    r.obra = l.obra;
    return r;
}

LineaDocumento linea_documento(const LineaCompra& l) {
    LineaDocumento r;
    copia_linea_comun(l, r);
    r.obra = l.obra;
    return r;
}

}  // namespace tarnex
