#pragma once

#include <QString>

namespace tarnex {

// Asks for one secret value (a password) in the value prompt window. Gives the text exactly as
// typed, or the empty text when the user did not accept (which callers cannot tell from an
// accepted empty answer).
QString pedir_dato(const QString& pregunta, const QString& titulo, const QString& defecto = {});

}  // namespace tarnex
