#pragma once

// The tax QR of an invoice issued under VERI*FACTU as the field values read it: its address,
// kept on the document's header, and the texts that go with it.

#include "printing/valores/ContextoImpresion.h"

#include <QString>
#include <optional>

namespace tarnex::impresion {

inline const QString RotuloQrTributario = QStringLiteral("QR tributario:");
inline const QString RotuloVerifactu = QStringLiteral("VERI*FACTU");
// The address a test print shows: the AEAT's own example, on its pre-production service.
inline const QString UrlQrVerifactuPrueba = QStringLiteral(
    "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=89890001K&numserie=12345678%26G33&fecha=01-01-2024&importe=241.4");

// The document's tax QR address (its header's `QrVerifactu`), empty when it has none (not issued,
// or not under VERI*FACTU); a test print gives the example's.
QString url_qr_documento(const ContextoDocumento& ctx);

// The text of the three named items ("Url Qr VeriFactu", "Texto QR tributario",
// "Texto VERI*FACTU") on a document with its address, on its first page; empty otherwise.
// Nothing for any other name.
std::optional<QString> texto_campo_verifactu(const ContextoDocumento& ctx, const QString& campo);

}  // namespace tarnex::impresion
