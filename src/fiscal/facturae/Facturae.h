#pragma once

// The Facturae 3.2.2 file of a sales invoice, in euros (an invoice in the other currency by its
// breakdown's one conversion): built with libxml2, checked against the official
// schema (compiled into the program) and against its own sums, saved in "<program folder>/Face"
// and, when the company has a signing certificate, signed beside it (XAdES-EPES).

#include <QByteArray>
#include <QString>

namespace tarnex {

struct ResultadoFacturae {
    bool generada = false;    // the ".xml" was written
    bool firmada = false;     // and its signed copy
    QString fichero;          // path of the ".xml"
    QString fichero_firmado;  // path of the ".xml_signed.xsig"
    QString motivo;           // why nothing was written
    QString aviso_firma;      // why a configured signature was not made
};

// Writes the file of the sales invoice `numero`. Refuses (nothing written, `motivo` says why) an
// invoice that is missing or not issued, whose client is missing, a public body's invoice without
// centres, an invoice without items, a file that the schema or the sums refuse. Without a
// certificate ("firma"/"FicheroFirma") only the ".xml" is written and an older signed copy goes;
// a certificate that cannot be used leaves the ".xml" alone and says why in `aviso_firma`.
ResultadoFacturae GenerarFacturae(qint32 numero);

// The document, not saved. Throws ErrorTarnex with the reason for the refusals above.
QByteArray xml_facturae(qint32 numero);

// The schema's complaints about a Facturae document (signed or not); empty when it is valid.
QString errores_esquema_facturae(const QByteArray& xml);

// One column of the register of public bodies for a centre code, in capitals; "" when there is
// no row, no such column or no value. Never fails towards the caller.
QString DatoOrganismo(const QString& codigo, const QString& campo);

// The folder of the files, created when missing.
QString carpeta_face();

// The Facturae signature policy; the settings "PoliticaFirma" and "PoliticaFirmaHash" of section
// "face" replace the published one.
struct PoliticaFirma;
PoliticaFirma politica_firma_facturae();

}  // namespace tarnex
