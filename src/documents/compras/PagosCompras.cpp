#include "documents/compras/PagosCompras.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"

namespace tarnex {

namespace {

// The key of a payments table as the company file has it ("Numero" in the older one).
QString clave_pagos(BaseDatos& bd, const QString& tabla) {
    const DefTabla def = bd.definicion_tabla(tabla);
    if (const DefIndice* i = def.primer_indice(); i && !i->Campos.isEmpty()) return i->Campos.front();
    return def.Campos.empty() ? QStringLiteral("Numero") : def.Campos.front().Nombre;
}

// The rows of one document of one kind: invoices and rectifying invoices share a table.
QString de_documento(BaseDatos& bd, const QString& tabla) {
    const bool con_marca = bd.definicion_tabla(tabla).posicion_campo(QStringLiteral("Rectificativa")) >= 0;
    return con_marca ? QStringLiteral("[Factura] = ? AND COALESCE([Rectificativa], 0) = ?")
                     : QStringLiteral("[Factura] = ? AND 0 = ?");
}

qint16 kind_moneda(const QVariant& moneda) {
    return moneda.toInt() == 1 ? formato::Pesetas : formato::Euros;
}

}  // namespace

std::vector<FilaPago> plan_pagos_compra(const QString& forma_pago, const QString& fecha, const QString& proveedor,
                                        const QString& total, const QString& tabla_pagos) {
    return plan_recibos(forma_pago, fecha, TerceroRecibos::Proveedor, proveedor, total, tabla_pagos);
}

QString descripcion_pago_compra(const QString& palabra, const QString& su_numero) {
    return QStringLiteral("Pago su ") + palabra + QStringLiteral(" nº ") + su_numero;
}

void escribe_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, const DatosPagosCompra& d,
                          const std::vector<FilaPago>& plan) {
    if (plan.empty()) return;
    const EstadoPrograma& e = estado();
    const QString clave = clave_pagos(bd, tabla_pagos);
    const QString tabla = cita_identificador(tabla_pagos);
    const QString lugar = formatea(bd.valor_consulta(QStringLiteral("SELECT [Poblacion] FROM [Datos Empresa] LIMIT 1")));
    // The supplier's bank address, beside what the plan carries.
    QVariant cp, poblacion, provincia, pais;
    auto pr = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Proveedores] WHERE [Codigo] = ?"), TipoRecordset::Dinamico,
                               {d.proveedor});
    if (!pr->Eof()) {
        const auto v = [&](const char* c) {
            const QString n = QString::fromLatin1(c);
            return pr->posicion_campo(n) >= 0 ? pr->valor(n) : QVariant();
        };
        cp = v("Codigo Postal Banco");
        poblacion = v("Poblacion Banco");
        provincia = v("Provincia Banco");
        pais = v("Pais Banco");
    }
    pr.reset();
    const DefTabla def = bd.definicion_tabla(tabla_pagos);
    qint32 siguiente =
        bd.valor_consulta(QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(cita_identificador(clave), tabla))
            .toInt();
    const QVariant fecha = d.fecha.isValid() ? QVariant(d.fecha) : QVariant();
    int orden = 0;
    for (const FilaPago& f : plan) {
        ++orden;
        const QDate vence = a_fecha(f[1]);
        const std::pair<QString, QVariant> v[] = {
            {clave, siguiente++},
            {QStringLiteral("Factura"), d.numero},
            {QStringLiteral("Orden"), orden},
            {QStringLiteral("Proveedor"), d.proveedor},
            {QStringLiteral("Caja"), e.CajaPagos},
            {QStringLiteral("Lugar Libramiento"), lugar},
            {QStringLiteral("Fecha Libramiento"), fecha},
            {QStringLiteral("Descripcion"), d.descripcion},
            {QStringLiteral("Clausulas"), QStringLiteral(" ")},
            {QStringLiteral("Vencimiento"), vence.isValid() ? QVariant(vence) : QVariant()},
            {QStringLiteral("Importe"), a_simple(f[2])},
            {QStringLiteral("Estado"), f[3]},
            {QStringLiteral("Banco"), f[4]},
            {QStringLiteral("Domicilio Banco"), f[5]},
            {QStringLiteral("Codigo Postal Banco"), cp},
            {QStringLiteral("Poblacion Banco"), poblacion},
            {QStringLiteral("Provincia Banco"), provincia},
            {QStringLiteral("Pais Banco"), pais},
            {QStringLiteral("Entidad"), f[6]},
            {QStringLiteral("Sucursal"), f[7]},
            {QStringLiteral("DC"), f[8]},
            {QStringLiteral("Cuenta"), f[9]},
            {QStringLiteral("IBAN"), f[10]},
            {QStringLiteral("Forma de Pago"), d.forma_pago},
            {QStringLiteral("Rectificativa"), d.rectificativa},
            {QStringLiteral("Moneda"), e.MonedaPrincipal},
        };
        QStringList nombres, marcas;
        QVariantList valores;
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
}

std::vector<FilaPago> pagos_compra_guardados(BaseDatos& bd, const QString& tabla_pagos, qint32 numero,
                                             bool rectificativa) {
    std::vector<FilaPago> r;
    const QString clave = clave_pagos(bd, tabla_pagos);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                                   .arg(cita_identificador(tabla_pagos), de_documento(bd, tabla_pagos),
                                        cita_identificador(clave)),
                               TipoRecordset::Dinamico, {numero, rectificativa ? 1 : 0});
    while (!rs->Eof()) {
        FilaPago f;
        f[0] = formatea(rs->valor(clave));
        f[1] = formatea(rs->valor(QStringLiteral("Vencimiento")));
        f[2] = formatea(rs->valor(QStringLiteral("Importe")), kind_moneda(rs->valor(QStringLiteral("Moneda"))));
        const char* resto[] = {"Estado", "Banco", "Domicilio Banco", "Entidad", "Sucursal", "DC", "Cuenta", "IBAN"};
        for (int b = 0; b < 8; ++b) {
            const QString c = QString::fromLatin1(resto[b]);
            f[static_cast<std::size_t>(3 + b)] = rs->posicion_campo(c) >= 0 ? formatea(rs->valor(c)) : QString();
        }
        r.push_back(std::move(f));
        rs->MoveNext();
    }
    return r;
}

void borra_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, qint32 numero, bool rectificativa) {
    bd.Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(cita_identificador(tabla_pagos), de_documento(bd, tabla_pagos)),
               {numero, rectificativa ? 1 : 0});
}

void suelta_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, qint32 numero, bool rectificativa) {
    bd.Execute(QStringLiteral("UPDATE %1 SET [Factura] = 0 WHERE %2")
                   .arg(cita_identificador(tabla_pagos), de_documento(bd, tabla_pagos)),
               {numero, rectificativa ? 1 : 0});
}

}  // namespace tarnex
