#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace tarnex {

// Checks made as the user leaves the NIF, bank-account and postal-code fields of a record window.
// None of them throws: a refusal is a message with the critical icon and the program title.

// Writes the field back in upper case and, for a number that begins with a digit, checks its
// control letter: a valid NIF is its number written with at least eight digits followed by the
// letter of that number. Numbers that begin with a letter (foreign residents, companies) pass
// without a check.
void comprueba_letra_nif(QLineEdit* campo);

// Bank control digits of a Spanish account: `banco_sucursal` is bank and branch (8 digits),
// `cuenta` the account number (10 digits), both zero-padded by the caller. An empty control-digit
// field is filled in with the computed digits; digits that were typed must match them, otherwise
// the user is told and the result is false. With "ComprobarDC" = "Si" an empty field is refused
// too.
bool comprueba_digito_control(QLineEdit* campo, const QString& banco_sucursal,
                              const QString& cuenta);

// The two control digits ("00" to "99") of a bank and branch and an account number. A character
// that is not a digit, or a missing one, counts for nothing.
QString digitos_control(const QString& banco_sucursal, const QString& cuenta);

// Fills the province (a text box or a combo box) from the first two digits of the postal code,
// 01 to 50. Any other code, or a code that is not a number, leaves the province as it was.
void provincia_de_codigo_postal(QLineEdit* codigo_postal, QWidget* provincia);

// The province of a postal code, or the empty text when the code gives none.
QString provincia_de_codigo(const QString& codigo_postal);

}  // namespace tarnex
