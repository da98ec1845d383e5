/*
 * Routes a purchase document to the class that saves or deletes it and turns that class's result
 * into the ResultadoDocumento the service expects. The kind decides the way: documents without due
 * dates go to PedidosAlbaranesCompra, the others to DocumentosCompras. A second writer wraps the
 * first for goods received from a supplier order. It compares the order with what was shown, saves
 * the document through the shared writer, then moves the order's advance and marks the order. Each
 * of these steps needs the one before it, and a refusal or a failed save returns before the order
 * is written to.
 */
#include "documents/compras/EscritorCompras.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/compras/DocumentosCompras.h"
#include "documents/compras/PagosCompras.h"
#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CobradoOrigen.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/EscritorVentas.h"
#include "documents/ventas/PlanCobrado.h"

namespace tarnex {

namespace {

using Estado = ResultadoDocumento::Estado;

ResultadoDocumento con_estado(Estado e, qint32 numero, QString texto = {}) {
    return ResultadoDocumento::de(e, numero, std::move(texto));
}

// Orders and delivery notes have no payments; invoices, notes and rectifying invoices do.
bool es_pedido_albaran(const ClaseDocumento& c) {
    return c.vencimientos == Vencimientos::Ninguno;
}

// The number in the result is read from `d` after `guarda` has run, so a number given to the
// document during the save reaches the caller.
ResultadoDocumento guarda_factura_compras(BaseDatos& bd, Documento& d, bool nuevo, const OpcionesGuardado& o) {
    DocumentosCompras logica(d.clase->nombre);
    logica.fija_opciones(o);
    switch (logica.guarda(d, nuevo, o.solo_cabecera)) {
        case DocumentosCompras::Resultado::Hecho: break;
        case DocumentosCompras::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case DocumentosCompras::Resultado::SextoTipoIva:
            return con_estado(Estado::Rechazado, d.numero,
                              QStringLiteral("El documento ya tiene cinco tipos de IVA distintos."));
        // Both results end in the same Rechazado without a text, so the caller cannot tell one
        // from the other; the VAT refusal above is the one that explains itself.
        case DocumentosCompras::Resultado::SinDerecho:
        case DocumentosCompras::Resultado::SinOrigen: return con_estado(Estado::Rechazado, d.numero);
    }
    return con_estado(Estado::Hecho, d.numero);
}

// An already registered note is a state of its own (Facturado), not a plain refusal, so the caller
// can tell "already invoiced" from "not found".
ResultadoDocumento guarda_pedido_albaran_compra(BaseDatos& bd, Documento& d, bool nuevo,
                                                const std::function<void()>& fallo_prueba) {
    PedidosAlbaranesCompra logica(d.clase->nombre);
    logica.fija_fallo_prueba(fallo_prueba);
    switch (logica.guarda(d, nuevo)) {
        case PedidosAlbaranesCompra::Resultado::Hecho: return con_estado(Estado::Hecho, d.numero);
        case PedidosAlbaranesCompra::Resultado::NoEncontrado: return con_estado(Estado::NoEncontrado, d.numero);
        case PedidosAlbaranesCompra::Resultado::Registrado:
            return con_estado(Estado::Facturado, d.numero, QStringLiteral("Imposible modificar un albarán de compra ya registrado."));
    }
    return con_estado(Estado::Hecho, d.numero);
}

// Keeps no state: every call builds its own logic object from the document's kind, which is why
// one shared instance can serve all callers.
class EscritorCompras final : public EscritorDocumentos {
public:
    bool admite(const ClaseDocumento& c) const override { return c.escrito && c.es_compra(); }

    // The short form of a save: it fills in the two options it is given, leaves the others at
    // their defaults and goes on through `escribe_con`, so the choice by kind is made in one
    // place.
    ResultadoDocumento escribe(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                               const std::function<void()>& fallo_prueba) const override {
        OpcionesGuardado o;
        o.solo_cabecera = solo_cabecera;
        o.fallo_prueba = fallo_prueba;
        return escribe_con(bd, d, nuevo, o);
    }

    // Invoices, notes and rectifying invoices take every option (purchase documents carry no
    // seal); orders and delivery notes the defaults only.
    ResultadoDocumento escribe_con(BaseDatos& bd, Documento& d, bool nuevo, const OpcionesGuardado& o) const override {
        if (!es_pedido_albaran(*d.clase)) return guarda_factura_compras(bd, d, nuevo, o);
        // `guarda_pedido_albaran_compra` receives none of these four options, so a request that
        // sets one of them is handed to the base class instead of being saved as if it had not
        // been asked for. For example, `mueve_stock` = false alone is enough to take this way.
        if (!o.mueve_stock || !o.sella || o.ajusta_vencimientos || !o.descripcion_vencimientos.isEmpty())
            return EscritorDocumentos::escribe_con(bd, d, nuevo, o);
        return guarda_pedido_albaran_compra(bd, d, nuevo, o.fallo_prueba);
    }

    // Works from the kind and the number alone, with no document loaded. `borrar_vencimientos`
    // goes just to the kinds that have payments; an order or delivery note has none to delete.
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
                // Whatever is neither done nor registered is reported as not found; the invoice
                // branch below does the same with everything but Hecho.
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
    // Built on the first call and kept until the program ends, so the reference handed out can be
    // held.
    static const EscritorCompras e;
    return e;
}

namespace {

// Serves one receipt: the order number, its mark and the lines as shown are fixed when it is built
// and do not change afterwards.
class EscritorPedidoRecibido final : public EscritorDocumentos {
public:
    explicit EscritorPedidoRecibido(PedidoRecibido p) : p_(std::move(p)) {}

    // Asks the shared writer, so both accept exactly the same kinds.
    bool admite(const ClaseDocumento& c) const override { return escritor_compras().admite(c); }

    ResultadoDocumento escribe(BaseDatos& bd, Documento& d, bool nuevo, bool solo_cabecera,
                               const std::function<void()>& fallo_prueba) const override {
        // Another workstation may have received the order since this one's window read it.
        if (const auto cambio = pedido_recepcion_cambiado(bd, p_.pedido, p_.mostrado, d.lineas))
            return con_estado(Estado::Rechazado, d.numero, *cambio);
        // The document must be stored before the advance is worked out, because `lleva_entrega`
        // computes the totals from its number and updates its header row.
        ResultadoDocumento r = escritor_compras().escribe(bd, d, nuevo, solo_cabecera, fallo_prueba);
        if (!r.ok()) return r;
        // Worked out before the UPDATE below, since it reads the `EntregaCuenta` that this UPDATE
        // overwrites. With an order advance of 100 of which the document takes 60, the order is
        // left with 40. When the document carries no advance the column is left out and the order
        // keeps what it had.
        const Importe queda = d.entrega_cuenta != 0 ? lleva_entrega(bd, d) : Importe();
        EscrituraSellada(documentos::PedidosProveedores, p_.pedido, [&] {
            // The same condition picks the SQL text and the value list; they must change together,
            // or the markers (three or four) no longer match the values.
            bd.Execute(QStringLiteral("UPDATE [Cabecera Pedidos a Proveedores] SET [Facturado] = ?, [Documento] = ?%1 "
                                      "WHERE [Numero] = ?")
                           .arg(d.entrega_cuenta != 0 ? QStringLiteral(", [EntregaCuenta] = ?") : QString()),
                       d.entrega_cuenta != 0 ? QVariantList{true, p_.marca, queda.a_doble(), p_.pedido}
                                             : QVariantList{true, p_.marca, p_.pedido});
        });
        return r;
    }

    ResultadoDocumento borra(BaseDatos& bd, const ClaseDocumento& c, qint32 numero, bool borrar_vencimientos,
                             const std::function<void()>& fallo_prueba) const override {
        return escritor_compras().borra(bd, c, numero, borrar_vencimientos, fallo_prueba);
    }

private:
    // The order's advance, as it stands with the file held, goes with the document received as far
    // as it comes to (an order received in parts gives it once); the document keeps what it took,
    // and what is left of it stays with the order (given back). An invoice holds what it took as
    // one payment «Pagado»: what is left to pay is the rest.
    Importe lleva_entrega(BaseDatos& bd, const Documento& d) const {
        // The amount comes from the stored order; `d.entrega_cuenta` just decides whether this
        // method is called at all.
        const QVariant v = bd.valor_consulta(
            QStringLiteral("SELECT [EntregaCuenta] FROM [Cabecera Pedidos a Proveedores] WHERE [Numero] = ?"), {p_.pedido});
        const TotalesDocumento t = calcula_totales_documento(d.numero, d.clase->nombre, false, AmbitoEmpresa());
        // At the decimals of the documents' totals in that currency (a peseta total's cents kept).
        const int decimales = decimales_formato(formato_vencimiento(moneda_o_principal(t.MonedaDocumento)));
        // An empty advance counts as 0: nothing is taken and no payment is written.
        const Importe entrega = a_importe(v.isNull() ? 0.0 : v.toDouble(), decimales);
        const Importe lleva = cobrado_de_origen(false, entrega, total_documento_mostrado(t));
        // What came from the order is kept apart, to go back to it if the document goes.
        const bool propia =
            bd.definicion_tabla(d.clase->tabla_cabecera()).posicion_campo(QStringLiteral("Entrega Pedido")) >= 0;
        EscrituraSellada(d.clase->nombre, d.numero, [&] {
            bd.Execute(QStringLiteral("UPDATE %1 SET [EntregaCuenta] = ?%2 WHERE [Numero] = ?")
                           .arg(cita_identificador(d.clase->tabla_cabecera()),
                                propia ? QStringLiteral(", [Entrega Pedido] = ?") : QString()),
                       propia ? QVariantList{lleva.a_doble(), lleva.a_doble(), d.numero}
                              : QVariantList{lleva.a_doble(), d.numero});
        });
        // Kinds without a payments table keep the advance in their header alone. A zero amount
        // would add a payment of nothing, so it is skipped.
        if (!d.clase->tabla_vencimientos.isEmpty() && !lleva.es_cero()) escribe_pagado(bd, d, lleva);
        return entrega - lleva;
    }

    // The advance as the invoice's payment, paid on its date.
    static void escribe_pagado(BaseDatos& bd, const Documento& d, const Importe& pagado) {
        const TipoCompras tipo(d.clase->nombre);
        DatosPagosCompra datos;
        datos.numero = d.numero;
        datos.proveedor = d.tercero;
        datos.fecha = d.fecha;
        datos.descripcion = descripcion_pago_compra(tipo.palabra_pago(), d.su_numero);
        datos.forma_pago = d.forma_pago;
        datos.rectificativa = tipo.es_rectificativa();
        // The currency is resolved once and used for both the payment data and the plan, so the
        // two cannot differ.
        datos.moneda = static_cast<qint16>(moneda_o_principal(d.moneda));
        std::vector<Vencimiento> plan;
        // The advance is the one amount the plan receives, given twice; the invoice total does not
        // enter here. Payment form 0 is passed as an empty code.
        for (const FilaRecibo& f : plan_con_cobrado(d.forma_pago == 0 ? QString() : QString::number(d.forma_pago), d.fecha,
                                                    TerceroRecibos::Proveedor, d.tercero, pagado,
                                                    pagado, tipo.tabla_pagos(), datos.moneda))
            plan.push_back(vencimiento_de(f));
        escribe_pagos_compra(bd, tipo.tabla_pagos(), datos, plan);
    }

    PedidoRecibido p_;
};

}  // namespace

// The caller owns the writer, which takes over the shown lines and needs nothing of the caller's
// `p` afterwards.
std::unique_ptr<EscritorDocumentos> escritor_pedido_recibido(PedidoRecibido p) {
    return std::make_unique<EscritorPedidoRecibido>(std::move(p));
}

}  // namespace tarnex
