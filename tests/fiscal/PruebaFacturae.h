#pragma once

// Fixtures of the Facturae tests: a company with a public body as client 12, its invoice 2400015
// (series F24, number 15, 15-03-2024, 3 x 10,00 at -10 % and 21 %) with three registered centres,
// and the checks that a user's receiver makes of the file: the official schema (xmllint), the
// signature (xmlsec1) and the sums, read back by xpath.

#include "LectorFacturae.h"

#include <QString>

namespace tarnex::pruebas {

class PruebaFacturae : public PruebaEmpresaTbai {
protected:
    void SetUp() override;

    static constexpr qint32 Numero = 2400015;
    // The invoice, its one line and the three centres.
    void factura_publica(qint32 numero = Numero);
    QString fichero(qint32 numero = Numero) const;
    QString firmado(qint32 numero = Numero) const { return fichero(numero) + "_signed.xsig"; }
    // xmllint --xpath "string(...)" on the invoice's file.
    QString x(const QString& ruta, qint32 numero = Numero) const;
    // xmllint --xpath on the invoice's file, every match.
    QString todos(const QString& ruta, qint32 numero = Numero) const;
    void con_certificado(const QString& p12, const QString& clave = QStringLiteral("secreto"));
};

}  // namespace tarnex::pruebas
