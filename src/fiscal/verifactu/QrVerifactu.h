#pragma once

// The address of the AEAT's check of an invoice, which its tax QR carries.

#include <QString>

namespace tarnex {

// `https://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR?nif=…&numserie=…&fecha=…&importe=…`
// (host `prewww2.aeat.es` with `pre`), each value URL-encoded in UTF-8.
QString url_qr_verifactu(const QString& nif, const QString& num_serie, const QString& fecha_ddmmyyyy,
                         const QString& importe_total, bool pre);

}  // namespace tarnex
