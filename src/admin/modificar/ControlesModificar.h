#pragma once

// What the bulk-modification window's fields do with what is typed into them: which keys a range
// bound takes by its field's type, and how a bound, a commercial step or a percentage is written
// back. Plain C++, without the window.

#include "core/data/Definiciones.h"

#include <QString>

namespace tarnex {

// The key filter and the leaving rule of a range bound.
enum class FiltroLimite {
    Decimal,   // decimal keys, "-" allowed; left as a grouped whole number or the general form
    Entero,    // digits only; left as typed
    Fecha,     // any key; left checked and written "dd-mm-yyyy"
    Libre,     // any key; left as typed
};

FiltroLimite filtro_limite(TipoCampo tipo);

// A decimal bound once left: "1234" gives "1.234", "12,5" stays "12,5"; the empty text stays empty.
QString texto_limite_decimal(const QString& texto);

// A commercial step or ending once left: an amount with the main currency's decimals ("2" gives
// "2,00"); the empty text stays empty.
QString texto_ajuste(const QString& texto);

// The caption of the new-value frame for the field chosen to change.
QString caption_nuevo_valor(const QString& campo);

// The percentage beside an up-down control after one step (`paso` +1 or -1), kept inside
// [minimo, maximo]: "2,5" up gives "3,5"; text that is no number counts as 0.
QString paso_porcentaje(const QString& texto, int paso, double minimo, double maximo);

}  // namespace tarnex
