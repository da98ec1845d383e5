#pragma once

#include <QString>

namespace tarnex {

// The NIF, bank-account and postal-code checks of the record windows, on plain text; the field
// forms that show the refusals are in core/widgets/CamposTexto.h.

// Whether an upper-case NIF carries its control letter: a valid NIF is its number written with at
// least eight digits followed by the letter of that number. Numbers that begin with a letter
// (foreign residents, companies) and the empty text pass without a check.
bool letra_nif_correcta(const QString& texto);

// Bank control digits of a Spanish account: `banco_sucursal` is bank and branch (8 digits),
// `cuenta` the account number (10 digits), both zero-padded by the caller. An empty control-digit
// text is filled in with the computed digits; digits that were typed must match them. With
// "ComprobarDC" = "Si" an empty text is refused too.
struct CampoRevisadoDc {
    QString texto;
    bool valido = true;
};
CampoRevisadoDc revisa_digito_control(const QString& tecleado, const QString& banco_sucursal,
                                      const QString& cuenta);

// The two control digits ("00" to "99") of a bank and branch and an account number. A character
// that is not a digit, or a missing one, counts for nothing.
QString digitos_control(const QString& banco_sucursal, const QString& cuenta);

// The province of a postal code, or the empty text when the code gives none.
QString provincia_de_codigo(const QString& codigo_postal);

}  // namespace tarnex
