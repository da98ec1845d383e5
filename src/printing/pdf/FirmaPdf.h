#pragma once

// A PDF signed with a certificate: a signature field and its widget on page 1, added to the
// file as an incremental update, holding a detached CMS signature (SHA-256) made with the
// certificate's key. The certificate's password is held in memory for the call only.

#include <QRectF>
#include <QString>

namespace tarnex::impresion {

struct ResultadoFirma {
    bool firmado = false;
    QString mensaje;   // why it was not signed, in the program's words
};

// Signs `origen` into `destino` (written under a temporary name and then renamed; `destino` may
// be `origen`) with the PKCS#12 file `certificado` opened with `contrasena`. `rectangulo` is
// the widget's place on page 1 in PDF points from the bottom left corner (left, bottom, right,
// top as x1, y1, x2, y2). A wrong password or an unreadable certificate or PDF writes nothing.
ResultadoFirma firma_pdf(const QString& origen, const QString& destino, const QString& certificado,
                         const QString& contrasena, const QRectF& rectangulo);

// The signed copy's path: the final ".pdf" turned into "_signed.pdf".
QString ruta_firmada(const QString& ruta);

// The company's signing settings (section "firma" of the settings table): whether PDFs are
// signed ("FirmarPDF" exactly "1"), the certificate file, its password (kept encrypted per user)
// and the rectangle (LeftX, LeftY, RightX, RightY; 100, 100, 300, 200 by default).
struct AjustesFirmaPdf {
    bool firmar = false;
    QString certificado;
    QString contrasena;
    QRectF rectangulo;
};
AjustesFirmaPdf lee_ajustes_firma_pdf();

// Signs `ruta` into ruta_firmada(ruta) with the company's settings; the message of a failure is
// shown to the user.
ResultadoFirma firma_pdf_empresa(const QString& ruta);

}  // namespace tarnex::impresion
