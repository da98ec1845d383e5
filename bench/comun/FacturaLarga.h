#pragma once

// The invoice the print engines are measured on: 500 lines, a format with a 40-item footer.

#include <QtGlobal>

namespace tarnex::medida {

constexpr int LineasFactura = 500;
constexpr int ItemsPie = 40;
constexpr qint32 NumeroFactura = 2400001;

// Once: the template company, its invoice format 1 and the sales invoice NumeroFactura. With
// `importes_derecha` the amount columns of the detail are right-aligned.
void prepara_factura_larga(bool importes_derecha = false);

}  // namespace tarnex::medida
