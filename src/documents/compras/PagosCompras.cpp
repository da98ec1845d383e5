/*
 * Plans, stores, reads back and removes the payments of a purchase document. Planning is handed to
 * the sales side's `plan_con_cobrado`, asked for a supplier; writing maps each due to the columns
 * the payments table has. Reading, deleting and detaching pick their rows with the one condition
 * from `de_documento`, always bound to the number and then the rectifying flag. Deleting and
 * writing also keep a record of the payment numbers given, which has to be updated in step with
 * the rows.
 */
#include "documents/compras/PagosCompras.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/NumeracionVencimientos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/ventas/EscritorVentas.h"
#include "documents/ventas/FacturasVentas.h"
#include "documents/ventas/PlanCobrado.h"

namespace tarnex {

namespace {

// The key of a payments table as the company file has it ("Numero" in the older one).
QString clave_pagos(BaseDatos& bd, const QString& tabla) {
    // The first field of the first index wins, then the table's first field, and "Numero" when the
    // definition has no fields.
    const DefTabla def = bd.definicion_tabla(tabla);
    if (const DefIndice* i = def.primer_indice(); i && !i->Campos.isEmpty()) return i->Campos.front();
    return def.Campos.empty() ? QStringLiteral("Numero") : def.Campos.front().Nombre;
}

// The rows of one document of one kind: invoices and rectifying invoices share a table.
QString de_documento(BaseDatos& bd, const QString& tabla) {
    // Both forms take two parameters, so callers bind the same pair whatever the table. A row with
    // a null flag counts as an ordinary invoice. Without the column, "0 = ?" lets the number alone
    // decide for flag 0 and matches nothing for flag 1.
    const bool con_marca = bd.definicion_tabla(tabla).posicion_campo(QStringLiteral("Rectificativa")) >= 0;
    return con_marca ? QStringLiteral("[Factura] = ? AND COALESCE([Rectificativa], 0) = ?")
                     : QStringLiteral("[Factura] = ? AND 0 = ?");
}

}  // namespace

// `fila_recibo` takes no currency, so the amount is set again here with the decimals of `moneda`.
FilaPago fila_pago(const Vencimiento& v, int moneda) {
    FilaPago f = fila_recibo(v);
    f.importe = a_importe(v.importe, decimales_de_formato(moneda));
    return f;
}

Vencimiento pago_de_fila(const FilaPago& f) {
    return vencimiento_de(f);
}

std::vector<FilaPago> filas_pagos(const std::vector<Vencimiento>& pagos, int moneda) {
    std::vector<FilaPago> r;
    r.reserve(pagos.size());
    for (const Vencimiento& v : pagos) r.push_back(fila_pago(v, moneda));
    return r;
}

// The amount on account is passed through `entrega_a_cuenta` with the total and currency before
// the plan is made, and each row is then turned into a due in the plan's order.
std::vector<Vencimiento> plan_pagos_compra(qint32 forma_pago, const QDate& fecha, qint32 proveedor,
                                           const Importe& total, const QString& tabla_pagos, qint16 moneda,
                                           double entrega) {
    std::vector<Vencimiento> r;
    // Payment method 0 means none, and gives an empty plan without asking for one.
    if (forma_pago == 0) return r;
    for (const FilaRecibo& f : plan_con_cobrado(QString::number(forma_pago), fecha, TerceroRecibos::Proveedor, proveedor,
                                                total, entrega_a_cuenta(entrega, total, moneda), tabla_pagos, moneda))
        r.push_back(vencimiento_de(f));
    return r;
}

// "Factura" and "A-15" give "Pago su Factura nº A-15".
QString descripcion_pago_compra(const QString& palabra, const QString& su_numero) {
    return QStringLiteral("Pago su ") + palabra + QStringLiteral(" nº ") + su_numero;
}

// What is common to the payments is read once, before the loop; then each due with an amount
// becomes one INSERT. The caller provides the transaction if the rows must stand or fall together.
void escribe_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, const DatosPagosCompra& d,
                          const std::vector<Vencimiento>& plan) {
    // Returns before anything is read, and leaves the record of given numbers untouched.
    if (plan.empty()) return;
    const EstadoPrograma& e = estado();
    const QString clave = clave_pagos(bd, tabla_pagos);
    const QString tabla = cita_identificador(tabla_pagos);
    const QString lugar = formatea(bd.valor_consulta(QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa] LIMIT 1")));
    // The supplier's bank address, beside what the plan carries.
    QVariant cp, poblacion, provincia, pais;
    // When the supplier is not found the four address values stay null and the payments are
    // written all the same.
    auto pr = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Proveedores] WHERE [Codigo] = ?"), TipoRecordset::Dinamico,
                               {d.proveedor});
    if (!pr->Eof()) {
        // A column the supplier table does not have gives null instead of being asked for.
        const auto v = [&](const char* c) {
            const QString n = QString::fromLatin1(c);
            return pr->posicion_campo(n) >= 0 ? pr->valor(n) : QVariant();
        };
        cp = v("Codigo Postal Banco");
        poblacion = v("Poblacion Banco");
        provincia = v("Provincia Banco");
        pais = v("Pais Banco");
    }
    // The supplier's recordset is released before the inserts begin.
    pr.reset();
    const DefTabla def = bd.definicion_tabla(tabla_pagos);
    // After every number given: a deleted payment's number is not given again.
    qint64 siguiente = numero_vencimiento_siguiente(bd, tabla_pagos);
    // An invalid date is stored as null.
    const QVariant fecha = d.fecha.isValid() ? QVariant(d.fecha) : QVariant();
    int orden = 0;
    for (const Vencimiento& f : plan) {
        // A due of 0,00 owes nothing: no payment.
        if (sin_importe(f)) continue;
        // Counted after the skip, as is the payment number, so neither has gaps: dues of 50, 0 and
        // 50 get `Orden` 1 and 2.
        ++orden;
        const QDate& vence = f.fecha;
        // Columns and their values for one payment. The number moves on once per row, as this list
        // is built.
        const std::pair<QString, QVariant> v[] = {
            {clave, numero_vencimiento_valido(tabla_pagos, siguiente++)},
            {QStringLiteral("Factura"), d.numero},
            {QStringLiteral("Orden"), orden},
            {QStringLiteral("Proveedor"), d.proveedor},
            {QStringLiteral("Caja"), e.CajaPagos},
            {QStringLiteral("Lugar Libramiento"), lugar},
            {QStringLiteral("Fecha Libramiento"), fecha},
            {QStringLiteral("Descripcion"), d.descripcion},
            {QStringLiteral("Clausulas"), QStringLiteral(" ")},
            {QStringLiteral("Vencimiento"), vence.isValid() ? QVariant(vence) : QVariant()},
            {QStringLiteral("Importe"), f.importe},
            {QStringLiteral("Estado"), f.estado},
            // A due paid at once (cash) was paid on the document's date.
            {QStringLiteral("Fecha Pago"), f.estado == QLatin1String("Pagado") ? fecha : QVariant()},
            {QStringLiteral("Banco"), f.banco},
            {QStringLiteral("Domicilio Banco"), f.domicilio_banco},
            {QStringLiteral("Codigo Postal Banco"), cp},
            {QStringLiteral("Poblacion Banco"), poblacion},
            {QStringLiteral("Provincia Banco"), provincia},
            {QStringLiteral("Pais Banco"), pais},
            {QStringLiteral("Entidad"), f.entidad},
            {QStringLiteral("Sucursal"), f.sucursal},
            {QStringLiteral("DC"), f.dc},
            {QStringLiteral("Cuenta"), f.cuenta},
            {QStringLiteral("IBAN"), f.iban},
            {QStringLiteral("Forma de Pago"), d.forma_pago},
            {QStringLiteral("Rectificativa"), d.rectificativa},
            {QStringLiteral("Moneda"), moneda_o_principal(d.moneda)},
        };
        QStringList nombres, marcas;
        QVariantList valores;
        // Only columns present in the table are written, so company files with fewer fields also
        // work. Names, markers and values grow together, which keeps each value at its own marker.
        for (const auto& [n, x] : v)
            if (def.posicion_campo(n) >= 0) {
                nombres << cita_identificador(n);
                marcas << QStringLiteral("?");
                valores << x;
            }
        bd.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tabla, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                   valores);
    }
    // `siguiente` is already one past the last number used: starting at 120, two payments leave it
    // at 122 and 121 is noted.
    anota_numeros_vencimiento(bd, tabla_pagos, static_cast<qint32>(siguiente - 1));
}

// The key's name is needed twice, for the order of the rows and for reading each one.
std::vector<Vencimiento> pagos_compra_guardados(BaseDatos& bd, const QString& tabla_pagos, qint32 numero,
                                                bool rectificativa) {
    std::vector<Vencimiento> r;
    const QString clave = clave_pagos(bd, tabla_pagos);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                                   .arg(cita_identificador(tabla_pagos), de_documento(bd, tabla_pagos),
                                        cita_identificador(clave)),
                               TipoRecordset::Dinamico, {numero, rectificativa ? 1 : 0});
    while (!rs->Eof()) {
        r.push_back(vencimiento_de_fila(*rs, clave));
        rs->MoveNext();
    }
    return r;
}

void avisa_compra_sin_pagos(BaseDatos& bd, const QString& tabla_pagos, const Documento& d, bool rectificativa,
                            const QString& titulo) {
    // A kind with no payments table has nothing to announce.
    if (tabla_pagos.isEmpty()) return;
    try {
        if (!pagos_compra_guardados(bd, tabla_pagos, d.numero, rectificativa).empty()) return;
    } catch (const std::exception&) {
        return;
    }
    // A supplier without a payment method leaves the document owing nothing on paper: said at once.
    MsgBox(d.forma_pago == 0
               ? QStringLiteral("El documento no tiene forma de pago: no se ha creado ningún pago. "
                                "Indique la forma de pago del proveedor o cree el pago en «%1».").arg(tabla_pagos)
               : QStringLiteral("La forma de pago del documento no da ningún vencimiento: no se ha creado ningún "
                                "pago. Revise la forma de pago o cree el pago en «%1».").arg(tabla_pagos),
           Botones::Aceptar, Icono::Exclamacion, titulo);
}

void borra_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, qint32 numero, bool rectificativa) {
    // Their numbers stay given.
    recuerda_numeros_vencimiento(bd, tabla_pagos);
    // Has to follow the recording of the numbers: if the rows deleted hold the table's highest,
    // 121, the table alone would no longer show that it was given.
    bd.Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(cita_identificador(tabla_pagos), de_documento(bd, tabla_pagos)),
               {numero, rectificativa ? 1 : 0});
}

// The payment rows stay, with their numbers, amounts and rectifying flag; only the link to the
// document is set to 0.
void suelta_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, qint32 numero, bool rectificativa) {
    bd.Execute(QStringLiteral("UPDATE %1 SET [Factura] = 0 WHERE %2")
                   .arg(cita_identificador(tabla_pagos), de_documento(bd, tabla_pagos)),
               {numero, rectificativa ? 1 : 0});
}

}  // namespace tarnex
