#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "ancho_documento": `Documento` of the document headers is 64 characters wide, so that the
// mark a conversion leaves ("En Facturas Rectificativas de Compra nº 2400008") fits.
PasoEsquema paso_ancho_documento();

// Step "campos_vencimientos": the instalments of the payment methods (`Numero Pagos`, and
// `Dias Pago n` and `Porcentaje Pago n` for n 1 to 12) and the fields that the dues of a
// converted invoice or note fill in the receipts, collections and payments tables.
PasoEsquema paso_campos_vencimientos();

}  // namespace tarnex
