#pragma once

// The receiver's checks of a Facturae file, made without the writer's code: the official schema
// (xmllint) and the sums, read back in exact decimals by tests/fiscal/lee_facturae.py.

#include "PruebaTbai.h"

#include <QJsonObject>
#include <QString>

namespace tarnex::pruebas {

// xmllint --nonet --schema against Facturae 3.2.2 (offline).
Salida valida_facturae(const QString& fichero);
// Every sum of the file that does not hold, one per line; empty when it adds up.
QString descuadre_facturae(const QString& fichero);
// The file's figures as the reader takes them: "total", "antes", "bruto", "descuentos", "cargos",
// "impuestos", "retenido" (decimal texts), "tramos" (each "tipo", "base", "cuota", "tipo_re",
// "cuota_re") and "lineas" (each "coste", "descuento", "bruto").
QJsonObject cifras_facturae(const QString& fichero);

}  // namespace tarnex::pruebas
