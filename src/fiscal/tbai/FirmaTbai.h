#pragma once

// The TicketBAI messages are signed with the shared XAdES-EPES routine under the policy that the
// province publishes.

#include "fiscal/firma/FirmaXades.h"

namespace tarnex {

using CertificadoTbai = CertificadoFirma;
using PoliticaFirmaTbai = PoliticaFirma;

// By "foral" (0 Araba, 1 Bizkaia, 2 Gipuzkoa); the settings "PoliticaFirma" + province and
// "PoliticaFirmaHash" + province of section "tBai" replace the published ones.
PoliticaFirmaTbai politica_firma_tbai(int provincia);

inline QByteArray firma_xades_tbai(const QByteArray& xml, const CertificadoTbai& certificado,
                                   const PoliticaFirmaTbai& politica, const QDateTime& momento) {
    return firma_xades_epes(xml, certificado, politica, momento);
}

inline QString valor_firma_tbai(const QByteArray& firmado) { return valor_firma(firmado); }

}  // namespace tarnex
