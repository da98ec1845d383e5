#pragma once

#include <QString>

namespace tarnex {

// The character sets of the files written for banks, and the one cleaning of a text for each.
// Every character of either set is one byte in Windows-1252 and one UTF-16 unit, so a cleaned
// text is as long in the file as it is here.
enum class JuegoCaracteres {
    // SEPA's set (the XML file and the 19-14 records): a-z, A-Z, 0-9, / - ? : ( ) . , ' + and the
    // blank.
    Sepa,
    // The CSB 19 records: the printable characters of Windows-1252, the code page the file is
    // written in, accents and case kept.
    Csb19,
};

// Whether the set holds the character.
bool en_juego(char32_t c, JuegoCaracteres juego);

// The text with every character in the set: one the set lacks becomes its base letter (Ł is L,
// "º" is o, ß is "ss" where the set has no ß), "&" is "+" in SEPA's set, blanks, tabs and line
// ends are one blank each, and anything else (other scripts, symbols, emoji) parts words as a
// blank. Blanks stay where they are: the fields of a record keep their places.
QString a_juego(const QString& texto, JuegoCaracteres juego);

// A name, address or other free text for a bank file: a_juego, then blanks neither repeated nor
// at either end. Empty when nothing of it is left in the set.
QString texto_en_juego(const QString& texto, JuegoCaracteres juego);

}  // namespace tarnex
