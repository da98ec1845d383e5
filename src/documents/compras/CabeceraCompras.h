#pragma once

// What the header of a purchase window takes from its supplier when the supplier field is left:
// the warning note, the risk check and the commercial terms. Plain logic over the company file.

#include <QString>
#include <optional>
#include <utility>

namespace tarnex {

struct DatosProveedorDoc {
    bool existe = false;
    QString razon_social, aviso;
    // Balance over risk, both amounts written for the message; empty when within it (or when the
    // risk warning is off).
    std::optional<std::pair<QString, QString>> riesgo_superado;
    bool portes_pagados = false;
    qint32 tabla_descuento = 0;
    QString impuestos = QStringLiteral("I");
    QString descuento_pp = QStringLiteral("0");
    QString forma_pago, nombre_forma_pago;
};
DatosProveedorDoc datos_proveedor_doc(const QString& codigo);

// The risk message of a supplier whose balance passed its risk.
QString mensaje_riesgo_proveedor(const std::pair<QString, QString>& riesgo_saldo);

class BaseDatos;

// The stored lines of document `numero` in `tabla_lineas` hold a delivery-note reference line.
bool lineas_con_albaranes(BaseDatos& bd, const QString& tabla_lineas, qint32 numero);

// What a document made from delivery notes may still change when its lines may not: the
// supplier's own number (`columna_su_numero`), payment method, carrier and carriage kind. One
// statement; nothing else of the document is written.
struct DatosFacturaAlbaranes {
    QString su_numero, forma_pago, transportista;
    bool portes_debidos = true;
};
void guarda_datos_factura_albaranes(BaseDatos& bd, const QString& tabla_cabecera, const QString& columna_su_numero,
                                    qint32 numero, const DatosFacturaAlbaranes& d);

}  // namespace tarnex
