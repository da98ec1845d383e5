#pragma once

// The enveloped XAdES-EPES signature (ETSI TS 101 903 v1.3.2, RSA-SHA256) of the program's fiscal
// XML files (TicketBAI messages, Facturae invoices), made with xmlsec over OpenSSL from a PKCS#12
// certificate. Each kind of file brings its own signature policy.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

namespace tarnex {

// A certificate read from its PKCS#12 file. The password stays inside; nothing here logs it.
class CertificadoFirma {
public:
    // Throws ErrorTarnex with the reason in the program's words: no file, not a regular file of
    // at most 1 MB, not a PKCS#12, wrong password, no private key.
    static CertificadoFirma carga(const QString& fichero, const QString& clave);

    // The certificate, DER.
    QByteArray der() const;
    // Its SHA-256, Base64.
    QString huella_sha256() const;
    QString emisor() const;        // RFC 2253
    QString numero_serie() const;  // decimal

    struct Datos;
    std::shared_ptr<Datos> datos;
};

// A published signature policy: its identifier, the digest of the document and the digest's
// algorithm (an XML-DSig algorithm address).
struct PoliticaFirma {
    QString identificador;
    QString hash;   // Base64
    QString algoritmo_hash = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
};

inline const QString AlgoritmoSha1 = QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");

// The document with its signature as the last child of the root. Throws ErrorTarnex when the
// document cannot be read or signed.
QByteArray firma_xades_epes(const QByteArray& xml, const CertificadoFirma& certificado,
                            const PoliticaFirma& politica, const QDateTime& momento);

// The SignatureValue of a signed document, without blanks; empty when it has none.
QString valor_firma(const QByteArray& firmado);

}  // namespace tarnex
