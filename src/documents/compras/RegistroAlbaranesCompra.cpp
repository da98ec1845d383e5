/*
 * Gathers a supplier's uninvoiced delivery notes into one purchase invoice. The listing gives the
 * notes with their totals, and the invoice is a document whose lines refer to the chosen notes by
 * number. Preview and registration both add the notes' expenses and carriage through `con_cargos`,
 * so they total the invoice the same way. Registration checks the notes, marks them, plans the
 * payments and saves the invoice in one transaction.
 */
#include "documents/compras/RegistroAlbaranesCompra.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "core/base/ErrorTarnex.h"
#include "documents/compras/EscritorCompras.h"
#include "documents/compras/PagosCompras.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/modelo/TotalesModelo.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/ventas/PlanCobrado.h"
#include "documents/ventas/EscritorVentas.h"
#include "documents/ventas/FacturasVentas.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"

#include <QVariantList>
#include <algorithm>

namespace tarnex {

namespace {

const QString TipoAlbaranes = QStringLiteral("Albaranes de Compra");
const QString TipoFacturas = QStringLiteral("Facturas de Compra");

std::function<void()>& fallo_prueba() {
    static std::function<void()> f;
    return f;
}

QString siete(qint32 n) {
    return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
}

}  // namespace

std::vector<FilaAlbaranCompra> albaranes_pendientes_proveedor(qint32 proveedor) {
    std::vector<FilaAlbaranCompra> r;
    BaseDatos& bd = base_datos_empresa();
    // Without this column the query selects NULL in its place, so the positions read below stay
    // the same.
    const bool con_su_albaran =
        bd.definicion_tabla(QStringLiteral("Cabecera Albaranes de Compra")).posicion_campo(QStringLiteral("Su Albaran")) >= 0;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Numero], [Fecha], %1, [Moneda] FROM [Cabecera Albaranes de Compra] "
                       "WHERE COALESCE([Facturado], 0) = 0 AND [Proveedor] = ? ORDER BY [Numero]")
            .arg(con_su_albaran ? QStringLiteral("[Su Albaran]") : QStringLiteral("NULL")),
        TipoRecordset::Dinamico, {proveedor});
    std::vector<std::pair<qint32, FilaAlbaranCompra>> filas;
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint32 n = rs->valor(0).toInt();
        const int moneda = rs->valor(3).toInt() == 1 ? 1 : 2;
        // The last cell holds the currency for now; the second loop reads it to format the total
        // and then overwrites it with that total.
        r.push_back({siete(n), formatea(rs->valor(1)), QString(), formatea(rs->valor(2)),
                     QString::number(moneda)});
    }
    // The totals are worked out after the list has been read to its end; `a_largo` turns the
    // padded text back into the note's number.
    for (FilaAlbaranCompra& f : r) {
        const TotalesDocumento t = calcula_totales_documento(a_largo(f[0]), TipoAlbaranes);
        f[4] = formatea(t.Total, f[4].toInt());
    }
    return r;
}

namespace {

// Keeps the order of the lines, and a note that is listed twice comes out twice.
std::vector<qint32> albaranes_de(const Documento& d) {
    std::vector<qint32> r;
    for (const LineaDocumento& l : d.lineas)
        if (l.es_albaran()) r.push_back(l.albaran());
    return r;
}

// The invoice with its notes' expenses and carriage, as they are stored, in its own currency:
// what the supplier bills them for, as an invoice of sales notes carries them.
Documento con_cargos(const Documento& d) {
    Documento r = d;
    const std::vector<qint32> notas = albaranes_de(d);
    if (notas.empty()) return r;
    BaseDatos& bd = base_datos_empresa();
    const qint16 moneda = static_cast<qint16>(moneda_o_principal(d.moneda));
    const int decimales = decimales_formato(moneda);
    QStringList marcas;
    QVariantList valores;
    // One placeholder per note. A note repeated in the lines still matches a single row, so its
    // charges count once.
    for (qint32 n : notas) {
        marcas << QStringLiteral("?");
        valores << n;
    }
    Importe gastos, portes;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Moneda], [Gastos], [Portes] FROM [Cabecera Albaranes de Compra] "
                                              "WHERE [Numero] IN (%1)")
                                   .arg(marcas.join(QStringLiteral(", "))),
                               TipoRecordset::Dinamico, valores);
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint16 suya = static_cast<qint16>(moneda_o_principal(rs->valor(0).isNull() ? 0 : rs->valor(0).toInt()));
        const auto en_la_factura = [&](const QVariant& v) {
            // Each charge is rounded in the invoice's currency before it is added: at two
            // decimals, two charges of 1.234 add up to 2.46, not 2.47. An unset charge counts as
            // 0.
            const Importe x = a_importe(v.isNull() ? 0.0 : v.toDouble(), decimales_formato(suya));
            return importe_en_moneda(x, suya, moneda).redondeado(decimales);
        };
        gastos += en_la_factura(rs->valor(1));
        portes += en_la_factura(rs->valor(2));
    }
    r.gastos = gastos.a_doble();
    r.portes = portes.a_doble();
    return r;
}

}  // namespace

// Gives nothing when no line refers to a note, so the caller can tell this from an invoice whose
// sums are 0.
std::optional<FigurasLista> sumas_factura(const Documento& d) {
    if (std::none_of(d.lineas.begin(), d.lineas.end(), [](const LineaDocumento& l) { return l.es_albaran(); }))
        return std::nullopt;
    return figuras_lista(calcula_totales_documento(con_cargos(d)), decimales_formato(estado().MonedaPrincipal));
}

QString suma_disponibles(const std::vector<FilaAlbaranCompra>& filas) {
    double s = 0;
    // Adds the totals as they were formatted for the list, so the sum agrees with the figures on
    // screen.
    for (const FilaAlbaranCompra& f : filas) s += a_simple(f[4]);
    return formatea(s, estado().MonedaPrincipal);
}

std::vector<Vencimiento> plan_pagos_registro(const Documento& d, double total) {
    if (total == 0 || !d.fecha.isValid()) return {};
    // What was left on account of the notes is paid: one payment «Pagado», the instalments
    // sharing the rest.
    const qint16 moneda = static_cast<qint16>(moneda_o_principal(d.moneda));
    const Importe importe = a_importe(total, decimales_de_formato(estado().MonedaPrincipal));
    // Made wholly of its notes: it owes what they still owe.
    const Importe cobrado = cobrado_de_documento(base_datos_empresa(), TipoAlbaranes, albaranes_de(d), moneda, importe);
    // Without a payment method there is normally no plan, but money already paid on the notes
    // still has to appear, so the plan is then made with an empty method.
    if (d.forma_pago == 0 && cobrado.es_cero()) return {};
    std::vector<Vencimiento> r;
    for (const FilaRecibo& f :
         plan_con_cobrado(d.forma_pago == 0 ? QString() : QString::number(d.forma_pago), d.fecha,
                          TerceroRecibos::Proveedor, d.tercero, importe, cobrado,
                          QStringLiteral("Pagos a Proveedores"), moneda))
        r.push_back(vencimiento_de(f));
    return r;
}

// Fills in just the number and one reference line per note; the supplier, date, payment method and
// currency are left to the caller, and `plan_pagos_registro` returns no payments without a valid
// date.
Documento factura_de_albaranes(qint32 numero, const std::vector<qint32>& albaranes) {
    Documento d(ServicioDocumentos::clase(TipoFacturas));
    d.numero = numero;
    for (const qint32 a : albaranes) d.lineas.push_back(LineaDocumento::de_albaran(a));
    return d;
}

void fija_fallo_prueba_registro(std::function<void()> f) {
    fallo_prueba() = std::move(f);
}

// The notes are checked, marked and invoiced under the same transaction. A return or an exception
// before `confirma` therefore also drops the marks, and the notes stay pending.
ResultadoRegistro registra_albaranes(const Documento& d) {
    std::vector<qint32> albaranes;
    for (const LineaDocumento& l : d.lineas)
        if (l.es_albaran()) albaranes.push_back(l.albaran());
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    // Another copy of the program may have registered a note since the list was read.
    const ClaseDocumento& notas = ServicioDocumentos::clase(TipoAlbaranes);
    // Has to come before the marking loop, which sets the very `Facturado` that tells whether a
    // note is taken.
    if (const std::optional<QString> tomado = ServicioDocumentos::albaran_facturado(bd, notas, albaranes))
        return {ResultadoRegistro::AlbaranFacturado, *tomado + QStringLiteral("\nNo se ha registrado la factura."), {}};

    // The notes are marked first: the invoice that takes them, its reference lines and its
    // payments then land in the document service's one save.
    const QString documento = QStringLiteral("En Factura Compra nº ") + siete(d.numero);
    for (const qint32 a : albaranes)
        EscrituraSellada(TipoAlbaranes, a, [&] {
            bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Compra] SET [Facturado] = ?, [Documento] = ? "
                                      "WHERE [Numero] = ?"),
                       {true, documento, a});
        });

    // The invoice carries its notes' expenses and carriage, and its payments are planned again
    // from its own total and what its notes were paid, as they stand now that the file is held:
    // a note changed meanwhile by another workstation moves them as it moves the total.
    Documento factura = con_cargos(d);
    // The total comes from `factura`, which already carries the charges; planning from `d` would
    // leave the notes' expenses and carriage out of the payments.
    factura.vencimientos = plan_pagos_registro(
        factura, total_documento_mostrado(calcula_totales_documento(factura)).a_doble());
    // The instalments were set just above, so the save is told not to plan its own.
    factura.planificar_vencimientos = false;
    OpcionesGuardado o;
    o.descripcion_vencimientos = QStringLiteral("Pago Factura Compra nº ") + texto_serie(d) + QLatin1Char('/') +
                                 texto_contador(d) + QStringLiteral(" del ") + formatea(QVariant(d.fecha));
    o.fallo_prueba = fallo_prueba();
    const ResultadoDocumento guardado = ServicioDocumentos::guarda(bd, factura, true, o);
    // A taken number is an answer the caller can act on, so it is returned with the service's
    // text; any other refusal is thrown as an error.
    if (guardado.estado == ResultadoDocumento::Estado::NumeroExiste)
        return {ResultadoRegistro::NumeroExiste, guardado.texto, guardado};
    if (!guardado.ok()) throw ErrorTarnex(errores::ArgumentoNoValido, guardado.texto);
    tr.confirma();
    return {};
}

}  // namespace tarnex
