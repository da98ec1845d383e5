#pragma once

// Field reads of the line logic: a field that is missing, Null or not a number counts as 0, empty
// text, False or no date, as the article entry's rules say.

#include "core/base/Importe.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tarnex {

class Recordset;

namespace lineas {

double numero(const Recordset& rs, const QString& campo);
QString texto(const Recordset& rs, const QString& campo);
bool si_no(const Recordset& rs, const QString& campo);
// Day zero (fecha_base) when empty.
QDate fecha(const Recordset& rs, const QString& campo);
// A number as plain text, as the old conversion wrote it: "," decimals, no grouping, only the
// decimals it has (1234,5; 121; 0,06).
QString texto_plano(double v);
// The same text of a value rounded to `decimales` (a tax quota at the document's decimals),
// written from its whole number of units when the value is exactly that rounding; any other
// value takes `texto_plano`.
QString texto_plano_redondeado(double v, int decimales);
// `a_doble` of a text, a plain one (a sign, digits, one decimal comma, up to 15 digits) read
// here without the general conversion.
double numero_texto(const QString& texto);
// `texto_fijo` of an amount's double rounded to `decimales` (every decimal written, grouped),
// written straight from the amount's whole number of them where that double scales back to it
// (below 10^13 units); `decimales` outside 0 to 12 or a larger amount takes the double's way.
QString texto_fijo_importe(const Importe& v, int decimales);
// A description spread over lines of at most `maximo` characters, each broken after its last
// blank (a stretch without a blank is cut at the limit).
QStringList trozos_descripcion(const QString& texto, int maximo);

}  // namespace lineas
}  // namespace tarnex
