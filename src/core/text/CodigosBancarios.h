#pragma once

#include <QString>

namespace tarnex {

// Bank account codes: IBAN check digits, the SEPA creditor identifier, and the text clean-up and
// padding that bank files need. Pure text routines; none throws. The IBAN and identifier
// routines answer an empty account or tax number with "" and a computation that cannot be done
// (a character that is not a digit where a digit must stand) with kFalloCodigoBancario.

inline const QString kFalloCodigoBancario = QStringLiteral("ZZZZ");

// Removal list for tax numbers ("?" and "." stand in it more than once; it does no harm).
inline const QString kQuitarNif = QStringLiteral(" ?/-?:().,'+?.");
// Pair list for names in bank files: Ñ->N, ñ->n, Ç->C, ç->c.
inline const QString kParesNombres = QStringLiteral("ÑNñnÇCçc");
// Removal list for a creditor identifier typed by the user.
inline const QString kQuitarIdentificador = QStringLiteral(" -/");

// The first four characters of the IBAN of a Spanish account (bank, branch, control digits and
// account number joined): the country code in upper case and the two MOD 97-10 check digits.
// Spaces in the account are ignored; letters in it are not allowed ("ZZZZ"). The country code
// is used as given (upper-cased), its letters A..Z as 10..35, padded with zeros to six digits.
QString CalcularIBAN(const QString& cuenta, const QString& pais);

// The text in groups of four characters separated by one space ("ES91 2100 0418 ...").
// Every caller groups by four; the width is kept in the call for them and not read.
QString FormatearIBAN(const QString& texto, int ancho = 4);

// SEPA creditor identifier: country code, check digits, business code, cleaned tax number
// (a tax number shorter than nine characters gets one "0" in front). With guiones the parts are
// shown "ES81-000-B00000000", otherwise joined. The business code takes no part in the digits.
QString CalcularIdentificadorAcreedor(const QString& nif, const QString& codigoComercial,
                                      const QString& pais, bool guiones);

// Clean a text for a bank file: remove every character of quitar, replace by the pairs of pares
// (first by second; an unpaired last character is removed), then modo 0 upper case, 1 lower
// case, anything else as is, and trim the spaces (only spaces) at both ends. Exact comparisons.
QString SustituirCaracteres(const QString& texto, int modo, const QString& quitar,
                            const QString& pares);

// The text with the filler appended, whole, as many times as the text falls short of longitud;
// so a filler of several characters may pass the length. A longer text is not cut.
QString RellenarDerecha(const QString& texto, int longitud, const QString& relleno);

}  // namespace tarnex
