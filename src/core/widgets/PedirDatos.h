#pragma once

#include <QString>

namespace tarnex {

// Asks for one secret value (a password) in the value prompt window. Gives the text exactly as
// typed, or the empty text when the user did not accept (which callers cannot tell from an
// accepted empty answer).
QString pedir_dato(const QString& pregunta, const QString& titulo, const QString& defecto = {});

// Asks for the series and number of a new document of the kind `documento` (the prompt's title,
// and the stem of the header table checked). Gives the series text followed by the number text
// when accepted (normally seven digits), or the empty text.
QString pedir_serie_numero(const QString& pregunta, const QString& documento,
                           const QString& serie = {}, const QString& numero = {});

}  // namespace tarnex
