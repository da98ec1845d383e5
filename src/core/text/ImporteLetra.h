#pragma once

#include <QString>
#include <QVariant>

namespace tarnex {

// An amount in Spanish words, in capitals, as receipts and documents print it: "CIEN EUROS CINCO
// CENTIMOS". Currency 1 is pesetas (feminine words, " PESETAS"), any other euros (" EUROS"). The
// amount is first rounded to cents, so 0,999 reads as one unit; a negative amount reads "MENOS "
// and the words of its absolute value. Words are joined without trimming, blanks doubled as they
// come ("DOSCIENTOS  EUROS"). With `solo_letras` the words of the whole units alone, no currency.
// Up to 999.999.999.999 units are written; digits beyond those are left out.
QString importe_en_letra(double importe, qint16 moneda, bool solo_letras = false);

// Caption of an amount in the main currency, followed by its value in the other one when amounts
// are shown in both: "100,00 (16.639 pts.)". The labels come from the settings
// "TextoMonedaPrincipal" and "TextoMonedaSecundaria". Empty when the amount is not a number.
QString texto_importe_monedas(const QVariant& importe);

}  // namespace tarnex
