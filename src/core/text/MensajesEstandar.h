#pragma once

#include "core/ErrorTarnex.h"

#include <QString>
#include <exception>

namespace tarnex {

// The standard error message: "Se ha producido el error nº " + number + "." + LF + description
// + "." with the information icon and the program title, after putting the default pointer back.
void muestra_error(long numero, const QString& descripcion);
void muestra_error(const ErrorTarnex& e);
// Any other exception that reaches a window's command.
void muestra_error(const std::exception& e);

}  // namespace tarnex
