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

}  // namespace tarnex
