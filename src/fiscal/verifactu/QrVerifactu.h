#pragma once

// The address of the tax QR code that every invoice issued under VERI*FACTU carries: the AEAT's
// checking service with the issuer's NIF, the series and number as issued, the issue date and
// the record's total.

#include <QString>

namespace tarnex {

// `fecha_ddmmyyyy` is the record's FechaExpedicionFactura ("dd-mm-yyyy") and `importe_total`
// its ImporteTotal exactly as written in the record; each value goes URL-encoded in UTF-8.
// `pre` gives the address of the AEAT's pre-production service.
QString url_qr_verifactu(const QString& nif, const QString& num_serie, const QString& fecha_ddmmyyyy,
                         const QString& importe_total, bool pre);

}  // namespace tarnex
