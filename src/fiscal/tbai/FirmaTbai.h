#pragma once

// The enveloped XAdES-EPES signature of the TicketBAI messages (ETSI TS 101 903 v1.3.2,
// RSA-SHA256), made with xmlsec over OpenSSL from the company's PKCS#12 certificate.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

namespace tarnex {

// A certificate read from its PKCS#12 file. The password stays inside; nothing here logs it.
class CertificadoTbai {
public:
    // Throws ErrorTarnex with the reason in the program's words: no file, not a PKCS#12, wrong
    // password, no private key.
    static CertificadoTbai carga(const QString& fichero, const QString& clave);

    // The certificate, DER.
    QByteArray der() const;
    // Its SHA-256, Base64.
    QString huella_sha256() const;
    QString emisor() const;        // RFC 2253
    QString numero_serie() const;  // decimal

    struct Datos;
    std::shared_ptr<Datos> datos;
};

// The province's published signature policy: its identifier and the SHA-256 of the document.
struct PoliticaFirmaTbai {
    QString identificador;
    QString hash;   // Base64
};
// By "foral" (0 Araba, 1 Bizkaia, 2 Gipuzkoa); the settings "PoliticaFirma" + province and
// "PoliticaFirmaHash" + province of section "tBai" replace the published ones.
PoliticaFirmaTbai politica_firma_tbai(int provincia);

// The message with its signature as the last child of the root. Throws ErrorTarnex when the
// message cannot be read or signed.
QByteArray firma_xades_tbai(const QByteArray& xml, const CertificadoTbai& certificado,
                            const PoliticaFirmaTbai& politica, const QDateTime& momento);

// The SignatureValue of a signed message, without blanks; empty when it has none.
QString valor_firma_tbai(const QByteArray& firmado);

}  // namespace tarnex
