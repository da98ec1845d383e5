/*
 * Saves and deletes supplier orders and purchase delivery notes, each operation inside one
 * transaction. An order only stores its header and lines and records the supplier for its
 * articles; a delivery note also enters its lines as purchases, so its stored lines are reverted
 * before they are replaced or deleted. The refusals return before the first write, and `confirma`
 * is reached only after the last purchase prices have been recalculated.
 */
#include "documents/compras/PedidosAlbaranesCompra.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "documents/compras/PreciosCompra.h"
#include "masters/articles/MovimientosStock.h"
#include "masters/articles/ProveedoresArticulo.h"

#include <memory>

namespace tarnex {

namespace {

using documentos::AlbaranesCompra;
using documentos::PedidosProveedores;

// Returns its argument so that the constructor can check the kind while initialising `core_`,
// before that is built from it.
const QString& comprueba(const QString& tipo) {
    if (!es_tipo_pedido_albaran_compra(tipo))
        throw ErrorTarnex(errores::ArgumentoNoValido,
                          QStringLiteral("Tipo de documento no válido: %1").arg(tipo));
    return tipo;
}

}  // namespace

QStringList tipos_pedidos_albaranes_compra() {
    return {PedidosProveedores, AlbaranesCompra};
}

bool es_tipo_pedido_albaran_compra(const QString& tipo) {
    return tipo == PedidosProveedores || tipo == AlbaranesCompra;
}

// The sale-price discount setting takes the place of the purchase one and is then switched off:
// sale true and purchase false become sale false and purchase true. The caller's options are not
// changed.
OpcionesCompra opciones_pedidos_albaranes(const OpcionesCompra& o) {
    OpcionesCompra r = o;
    r.descuento_precio_compra = o.descuento_precio_venta;
    r.descuento_precio_venta = false;
    return r;
}

void entra_lineas_doc_compras(BaseDatos& bd, bool albaran, const std::vector<LineaCompra>& lineas,
                              qint32 proveedor, const OpcionesCompra& o) {
    // Supplier 0 means none and is passed on as an empty text, not as "0".
    const QString texto_proveedor = proveedor != 0 ? QString::number(proveedor) : QString();
    // Recorded first, so that a supplier given its slot by this line gets the slot's price too.
    for (const LineaCompra& l : lineas)
        if (!l.articulo.trimmed().isEmpty())
            actualiza_proveedores_articulo(bd, l.articulo, texto_proveedor);
    // An order stops at the supplier records; only a delivery note enters its lines.
    if (albaran) entra_lineas_compra(bd, lineas, proveedor, opciones_pedidos_albaranes(o));
}

PedidosAlbaranesCompra::PedidosAlbaranesCompra(const QString& tipo) : core_(comprueba(tipo)) {}

// The steps depend on their order: check the stored state, write the header, revert the old lines,
// store the new ones, enter them, and recalculate prices last.
PedidosAlbaranesCompra::Resultado PedidosAlbaranesCompra::guarda(const Documento& p, bool nuevo) const {
    if (p.clase != tipo().clase)
        throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("Tipo de documento no válido: %1").arg(tipo().nombre));
    BaseDatos& bd = base_datos_empresa();
    const qint32 numero = p.numero;
    const OpcionesCompra o = OpcionesCompra::actuales();
    // Opened before the stored state is read, so that the check and the writes belong to the same
    // transaction.
    Transaccion tr(bd);
    // A new number was checked by the document service.
    const QVariant guardado = nuevo ? QVariant() : facturado_guardado(bd, numero);
    // Null stands for no such document, as a stored null flag is read as 0.
    if (!nuevo && guardado.isNull()) return Resultado::NoEncontrado;
    // An invoiced note changes only once its box was cleared.
    if (!nuevo && es_albaran() && guardado.toBool() && p.facturado) return Resultado::Registrado;
    const std::pair<QString, QVariant> propios[] = {{QStringLiteral("Facturado"), p.facturado}};
    escribe_cabecera_compras(bd, p, nuevo, propios);

    // Lines stored under the number (also under a new document's, left by an older run) are
    // replaced; a delivery note takes back what they did first.
    QStringList tocados;
    if (es_albaran()) {
        // Read before `escribe_lineas_compra` replaces them; afterwards the old quantities could
        // not be taken back.
        const auto viejas = lineas_compra_guardadas(bd, tipo().tabla_lineas(), numero);
        tocados = revierte_lineas_compra(bd, viejas, o);
    }
    escribe_lineas_compra(bd, tipo().tabla_lineas(), numero, p.lineas);
    // Runs only when set, between storing the lines and entering them; an exception thrown here
    // leaves before `confirma`.
    if (fallo_prueba_) fallo_prueba_();
    entra_lineas_doc_compras(bd, es_albaran(), p.lineas, p.tercero, o);
    // The articles touched by the revert are first filtered against the new lines; `elimina` has
    // no new lines and passes them all.
    if (es_albaran()) recalcula_ultimo_precio_compra(bd, sin_precio_en(tocados, p.lineas));
    tr.confirma();
    return Resultado::Hecho;
}

// Lines go before the header, and a delivery note's lines are reverted while they can still be
// read.
PedidosAlbaranesCompra::Resultado PedidosAlbaranesCompra::elimina(qint32 numero) const {
    BaseDatos& bd = base_datos_empresa();
    const OpcionesCompra o = OpcionesCompra::actuales();
    Transaccion tr(bd);
    const QVariant facturado = facturado_guardado(bd, numero);
    if (facturado.isNull()) return Resultado::NoEncontrado;
    QStringList tocados;
    if (es_albaran()) {
        // The stored flag alone refuses the deletion: an invoiced note must first be saved with
        // its box cleared.
        if (facturado.toBool()) return Resultado::Registrado;
        tocados = revierte_lineas_compra(
            bd, lineas_compra_guardadas(bd, tipo().tabla_lineas(), numero), o);
    }
    bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Numero] = ?")
                   .arg(cita_identificador(tipo().tabla_lineas())),
               {numero});
    if (fallo_prueba_) fallo_prueba_();
    bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Numero] = ?")
                   .arg(cita_identificador(tipo().tabla_cabecera())),
               {numero});
    // For an order the list is empty, since nothing was reverted.
    recalcula_ultimo_precio_compra(bd, tocados);
    tr.confirma();
    return Resultado::Hecho;
}

// Three outcomes: null when no header has the number, otherwise the flag, with an unset one read
// as 0. Callers test for null before taking it as yes or no where the difference matters.
QVariant PedidosAlbaranesCompra::facturado_guardado(BaseDatos& bd, qint32 numero) const {
    return bd.valor_consulta(QStringLiteral("SELECT COALESCE([Facturado], 0) FROM %1 WHERE [Numero] = ?")
                                 .arg(cita_identificador(tipo().tabla_cabecera())),
                             {numero});
}

// An order is never registered and is answered without a query; a note that does not exist gives
// false, because a null value converts to false.
bool PedidosAlbaranesCompra::registrado(qint32 numero) const {
    return es_albaran() && facturado_guardado(base_datos_empresa(), numero).toBool();
}



}  // namespace tarnex
