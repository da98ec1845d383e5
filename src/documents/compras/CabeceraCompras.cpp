/*
 * Looks up the supplier a purchase document is made out to, words the warning shown when its
 * balance passes its risk, and works directly on stored documents made from delivery notes: one
 * function finds the reference lines, another rewrites the few header columns that may still
 * change. The supplier lookup reads the company file itself, while the two document functions run
 * on the database they are handed, and so inside a transaction the caller has open there. The
 * functions share no state.
 */
#include "documents/compras/CabeceraCompras.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/LineasAlbaran.h"

namespace tarnex {

// A blank code, or one with no supplier row, returns the defaults with `existe` false; test that
// flag before taking the terms as the supplier's own.
DatosProveedorDoc datos_proveedor_doc(const QString& codigo) {
    DatosProveedorDoc d;
    if (codigo.trimmed().isEmpty()) return d;
    const qint32 clave = a_largo(codigo);
    auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("SELECT * FROM [Proveedores] WHERE [Codigo] = ?"),
                                                 TipoRecordset::Dinamico, {clave});
    if (rs->Eof()) return d;
    d.existe = true;
    // Reads a column as text. A column the table lacks reads as empty instead of failing, and the
    // terms below then take what an empty text converts to.
    const auto t = [&](const char* c) {
        const QString n = QString::fromUtf8(c);
        return rs->posicion_campo(n) >= 0 ? formatea(rs->valor(n)) : QString();
    };
    d.razon_social = t("Razon Social");
    d.aviso = t("Aviso");
    if (estado().AvisoRiesgo) {
        // Strictly over: a balance equal to the risk is within it.
        const double saldo = a_simple(campo_calculado(QStringLiteral("Proveedores"), clave, QStringLiteral("Saldo Actual")));
        const double riesgo = a_simple(t("Riesgo"));
        // With a risk of 1000, a balance of 1000 leaves the pair empty and 1000.01 fills it. The
        // risk goes first and the balance second, the order in which mensaje_riesgo_proveedor
        // prints them.
        if (saldo > riesgo)
            d.riesgo_superado = std::make_pair(formatea(riesgo, estado().MonedaPrincipal), formatea(saldo, estado().MonedaPrincipal));
    }
    d.portes_pagados = t("Portes") == QLatin1String("P");
    d.tabla_descuento = a_largo(t("Tabla Descuento"));
    d.impuestos = t("Impuestos").isEmpty() ? QStringLiteral("I") : t("Impuestos");
    d.descuento_pp = formatea(a_simple(t("Descuento PP")), formato::Descuento);
    d.forma_pago = t("Forma de Pago");
    d.nombre_forma_pago =
        descripcion_codigo(QStringLiteral("Formas de Pago"), a_largo(d.forma_pago), QStringLiteral("Nombre"), false, true);
    return d;
}

QString mensaje_riesgo_proveedor(const std::pair<QString, QString>& riesgo_saldo) {
    return QStringLiteral("Riesgo máximo superado.\nRiesgo máximo del proveedor: ") + riesgo_saldo.first +
           QStringLiteral("\nSaldo actual del proveedor: ") + riesgo_saldo.second;
}

bool lineas_con_albaranes(BaseDatos& bd, const QString& tabla_lineas, qint32 numero) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Articulo] FROM [%1] WHERE [Numero] = ?").arg(tabla_lineas),
                               TipoRecordset::Dinamico, {numero});
    // Stops at the first reference line; a document with no stored lines gives false.
    for (; !rs->Eof(); rs->MoveNext())
        if (es_linea_albaran(rs->valor(0))) return true;
    return false;
}

// Only the two identifiers are placed in the text, since names cannot be bound; the values follow
// the order of the placeholders, with the number last for the WHERE.
void guarda_datos_factura_albaranes(BaseDatos& bd, const QString& tabla_cabecera, const QString& columna_su_numero,
                                    qint32 numero, const DatosFacturaAlbaranes& d) {
    // Table and column names are the kind's own words.
    bd.Execute(QStringLiteral("UPDATE [%1] SET [%2] = ?, [Forma de Pago] = ?, [Transportista] = ?, [Tipo Portes] = ? "
                              "WHERE [Numero] = ?")
                   .arg(tabla_cabecera, columna_su_numero),
               {d.su_numero, a_largo(d.forma_pago), d.transportista,
                d.portes_debidos ? QStringLiteral("D") : QStringLiteral("P"), numero});
}

}  // namespace tarnex
