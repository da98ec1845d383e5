#pragma once

// The texts of the labels' bar-code fields. They keep the character layout of the Code 128
// label fonts (start "|", a blank as "®", check character, stop "~") and the EAN-13 check digit
// of the test patterns; the symbols themselves are drawn from the data (ClsCodigoBarras).

#include <QString>

namespace tarnex::impresion {

// Start character, the text (trimmed of blanks, each inner blank as the character 174), the
// check character of code set B and the stop character: "abc" gives "|abcz~", "" gives "|!~".
// A character's value is its Latin-1 code less 32 up to "~" (less 70 above); others count as "?".
// "{", "|", "}" and "~" go as the characters of their values, 161 to 164.
QString codigo_barras_128(const QString& texto);
// The trimmed text followed by its EAN-13 check digit, weights 1 and 3 from the left; a
// character that is no digit counts as 0 ("XXXX" gives "XXXX0", "" gives "0").
QString ean13_con_digito_control(const QString& texto);

inline QString codifica_128(const QString& texto) { return codigo_barras_128(texto); }
inline QString codifica_ean13(const QString& texto) { return ean13_con_digito_control(texto); }

}  // namespace tarnex::impresion
