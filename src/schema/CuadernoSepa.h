#pragma once

// SEPA's look-ups: a Spanish bank's BIC and name by its code (table [BIC]), and a name in SEPA's
// character set.

#include <QString>

namespace tarnex {

// The BIC of a Spanish bank by its four-digit code (table [BIC]); when no bank has it,
// "XXXXXXXXXXX" with `rellenar`, else the empty text. Errors reach the caller.
QString BuscarBIC(const QString& codigo, bool rellenar, const QString& fichero = {});
// The bank's name, or the empty text.
QString BuscarNombreBanco(const QString& codigo, const QString& fichero = {});
// The name in the SEPA character set for a SEPA file (texto_en_juego): letters with accents as their own letter
// (Ñ, ñ, Ç, ç as N, n, C, c), "&" as "+", other characters outside the set as blanks, blanks
// not repeated nor at either end.
QString LimpiarNombreSepa(const QString& nombre);

}  // namespace tarnex
