#include "documents/compras/PedidosAlbaranesCompra.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/modLog.h"
#include "core/text/Formato.h"
#include "documents/compras/PreciosCompra.h"
#include "documents/ventas/LogicaVentas.h"
#include "masters/articles/MovimientosStock.h"
#include "masters/articles/ProveedoresArticulo.h"

#include <memory>

namespace tarnex {

namespace {

using documentos::AlbaranesCompra;
using documentos::PedidosProveedores;

const QString& comprueba(const QString& tipo) {
    if (!es_tipo_pedido_albaran_compra(tipo))
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
    return tipo;
}

QVariant fecha_o_nula(const QString& texto) {
    const QDate f = a_fecha(texto);
    return f.isValid() && !es_fecha_cero(f) ? QVariant(f) : QVariant();
}

// The articles of `antes` that no line of `ahora` names.
QStringList salientes(const QStringList& antes, const std::vector<LineaCompra>& ahora) {
    QStringList r;
    for (const QString& a : antes) {
        bool sigue = false;
        for (const LineaCompra& l : ahora)
            if (l.articulo.compare(a, Qt::CaseInsensitive) == 0) sigue = true;
        if (!sigue) r << a;
    }
    return r;
}

}  // namespace

QStringList tipos_pedidos_albaranes_compra() {
    return {PedidosProveedores, AlbaranesCompra};
}

bool es_tipo_pedido_albaran_compra(const QString& tipo) {
    return tipo == PedidosProveedores || tipo == AlbaranesCompra;
}

OpcionesCompra opciones_pedidos_albaranes(const OpcionesCompra& o) {
    OpcionesCompra r = o;
    r.descuento_precio_compra = o.descuento_precio_venta;
    r.descuento_precio_venta = false;
    return r;
}

void entra_lineas_doc_compras(BaseDatos& bd, bool albaran, const std::vector<LineaCompra>& lineas,
                              qint32 proveedor, const OpcionesCompra& o) {
    const QString texto_proveedor = proveedor != 0 ? QString::number(proveedor) : QString();
    // Recorded first, so that a supplier given its slot by this line gets the slot's price too.
    for (const LineaCompra& l : lineas)
        if (!l.articulo.trimmed().isEmpty())
            actualiza_proveedores_articulo(bd, l.articulo, texto_proveedor);
    if (albaran) entra_lineas_compra(bd, lineas, proveedor, opciones_pedidos_albaranes(o));
}

PedidosAlbaranesCompra::PedidosAlbaranesCompra(const QString& tipo) : core_(comprueba(tipo)) {}

QString PedidosAlbaranesCompra::columna_su_numero() const {
    return es_albaran() ? QStringLiteral("Su Albaran") : QStringLiteral("Su Pedido");
}

QString PedidosAlbaranesCompra::rotulo_su_numero() const {
    return es_albaran() ? QStringLiteral("Su Nº Albarán:") : QStringLiteral("Su Nº Pedido:");
}

PedidosAlbaranesCompra::Resultado PedidosAlbaranesCompra::guarda(const PantallaDocCompras& p,
                                                                 bool nuevo) const {
    using namespace campo_compras;
    BaseDatos& bd = base_datos_empresa();
    const qint32 numero = p.numero();
    const OpcionesCompra o = OpcionesCompra::actuales();
    Transaccion tr(bd);
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(tipo().tabla_cabecera()),
        TipoRecordset::Dinamico, {numero});
    if (nuevo) {
        if (!rs->Eof()) return Resultado::NumeroExiste;
        rs->AddNew();
        rs->fija(QStringLiteral("Numero"), numero);
        // A new document is kept in the company's currency; a stored one keeps its own.
        rs->fija(QStringLiteral("Moneda"), estado().MonedaPrincipal);
    } else {
        if (rs->Eof()) return Resultado::NoEncontrado;
        // An invoiced note changes only once its box was cleared.
        if (es_albaran() && rs->valor(QStringLiteral("Facturado")).toBool() && p.facturado)
            return Resultado::Registrado;
        rs->Edit();
    }
    rs->fija(QStringLiteral("Fecha"), fecha_o_nula(p.campo(Fecha)));
    rs->fija(QStringLiteral("Proveedor"), a_largo(p.campo(Proveedor)));
    fija_si_hay(*rs, columna_su_numero(), p.campo(SuNumero));
    rs->fija(QStringLiteral("Observaciones"), p.campo(Observaciones));
    rs->fija(QStringLiteral("Forma de Pago"), a_largo(p.campo(FormaPago)));
    rs->fija(QStringLiteral("Transportista"), p.campo(Transportista));
    rs->fija(QStringLiteral("Tipo Portes"), p.portes_debidos ? QStringLiteral("D") : QStringLiteral("P"));
    rs->fija(QStringLiteral("Facturado"), p.facturado);
    rs->fija(QStringLiteral("Documento"), p.campo(Documento));
    fija_si_hay(*rs, QStringLiteral("Retencion"), a_simple(p.campo(Retencion)));
    rs->fija(QStringLiteral("Descuento PP"), a_simple(p.campo(DescuentoPP)));
    rs->fija(QStringLiteral("Gastos"), a_simple(p.campo(Gastos)));
    rs->fija(QStringLiteral("Portes"), a_simple(p.campo(Portes)));
    fija_si_hay(*rs, QStringLiteral("EntregaCuenta"), a_simple(p.campo(EntregaCuenta)));
    rs->Update();
    rs.reset();

    // Lines stored under the number (also under a new document's, left by an older run) are
    // replaced; a delivery note takes back what they did first.
    QStringList tocados;
    if (es_albaran()) {
        const auto viejas = lineas_compra_guardadas(bd, tipo().tabla_lineas(), numero);
        tocados = revierte_lineas_compra(bd, viejas, o);
    }
    escribe_lineas_compra(bd, tipo().tabla_lineas(), numero, p.lineas);
    if (fallo_prueba_) fallo_prueba_();
    entra_lineas_doc_compras(bd, es_albaran(), p.lineas, a_largo(p.campo(Proveedor)), o);
    if (es_albaran()) recalcula_ultimo_precio_compra(bd, salientes(tocados, p.lineas));
    tr.confirma();
    return Resultado::Hecho;
}

PedidosAlbaranesCompra::Resultado PedidosAlbaranesCompra::elimina(qint32 numero) const {
    BaseDatos& bd = base_datos_empresa();
    const OpcionesCompra o = OpcionesCompra::actuales();
    Transaccion tr(bd);
    const QVariant facturado = bd.valor_consulta(
        QStringLiteral("SELECT COALESCE([Facturado], 0) FROM [%1] WHERE [Numero] = ?")
            .arg(tipo().tabla_cabecera()),
        {numero});
    if (facturado.isNull()) return Resultado::NoEncontrado;
    QStringList tocados;
    if (es_albaran()) {
        if (facturado.toBool()) return Resultado::Registrado;
        tocados = revierte_lineas_compra(
            bd, lineas_compra_guardadas(bd, tipo().tabla_lineas(), numero), o);
    }
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tipo().tabla_lineas()),
               {numero});
    if (fallo_prueba_) fallo_prueba_();
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(tipo().tabla_cabecera()),
               {numero});
    recalcula_ultimo_precio_compra(bd, tocados);
    tr.confirma();
    return Resultado::Hecho;
}

bool PedidosAlbaranesCompra::registrado(qint32 numero) const {
    if (!es_albaran()) return false;
    return base_datos_empresa()
        .valor_consulta(QStringLiteral("SELECT [Facturado] FROM [%1] WHERE [Numero] = ?")
                            .arg(tipo().tabla_cabecera()),
                        {numero})
        .toBool();
}

PedidosAlbaranesCompra::Convertido PedidosAlbaranesCompra::convierte(qint32 numero,
                                                                     const QString& destino,
                                                                     qint32 nuevo) const {
    if (destino == documentos::FacturasCompra && registrado(numero)) return Convertido::Registrado;
    const Conversion c = convierte_documento(tipo().nombre, numero, destino, nuevo, false);
    switch (c.resultado) {
        case ResultadoConversion::Convertido: return Convertido::Hecho;
        case ResultadoConversion::NumeroOcupado: return Convertido::NumeroOcupado;
        default: return Convertido::SinOrigen;
    }
}

void PedidosAlbaranesCompra::registra(const QString& accion, qint32 numero) const {
    escribe_log(accion, tipo().singular(),
                QStringLiteral("N. ") + serie_de(numero) + contador_de(numero));
}

}  // namespace tarnex
