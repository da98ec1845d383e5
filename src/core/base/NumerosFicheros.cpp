/*
 * Sets only the numeric category of the C library's locale.
 */
#include "core/base/NumerosFicheros.h"

#include <clocale>

namespace tarnex {

void numeros_de_ficheros_en_c() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace tarnex
