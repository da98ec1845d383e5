#pragma once

// Field reads of the line logic: a field that is missing, Null or not a number counts as 0, empty
// text, False or no date, as the article entry's rules say.

#include "core/base/Importe.h"
#include "core/text/Redondeo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>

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
// A text of a sign, digits and at most one decimal comma, with up to 15 digits, as a number: the
// whole number over its power of ten, the same correctly rounded double `a_doble` gives it.
// False for any other text (spaces, thousands points, an exponent, more digits).
inline bool numero_sencillo(const QString& t, double& v) {
    const char16_t* p = reinterpret_cast<const char16_t*>(t.constData());
    const char16_t* const fin = p + t.size();
    const bool negativo = p != fin && *p == u'-';
    if (negativo) ++p;
    std::uint64_t entero = 0;
    int cifras = 0, decimales = 0;
    bool coma = false;
    for (; p != fin; ++p) {
        const char16_t c = *p;
        if (c >= u'0' && c <= u'9') {
            entero = entero * 10 + static_cast<std::uint64_t>(c - u'0');
            ++cifras;
            decimales += coma;
        } else if (c == u',' && !coma) {
            coma = true;
        } else {
            return false;
        }
        if (cifras > 15) return false;
    }
    if (cifras == 0) return false;
    const double r = static_cast<double>(entero) / detalle::potencias10[decimales];
    v = negativo ? -r : r;
    return true;
}
// `a_doble` of a text, a plain one read by `numero_sencillo`.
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
