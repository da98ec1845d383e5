#include "core/text/RutinasTexto.h"

#include <cmath>
#include <limits>

namespace tarnex {

namespace {

// A whole number typed in the user's format ("," decimals, "." thousands, optional sign), rounded
// half to even; 0 for anything else or out of range, as the safe conversions of the program do.
qint32 lee_largo(const QString& texto) {
    QString s = texto.trimmed();
    if (s.isEmpty()) return 0;
    QString limpio;
    qsizetype i = 0;
    if (s.front() == QLatin1Char('+') || s.front() == QLatin1Char('-')) limpio += s.at(i++);
    bool cifras = false;
    bool coma = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            limpio += c;
            cifras = true;
        } else if (c == QLatin1Char('.') && !coma) {
            // thousands separator
        } else if (c == QLatin1Char(',') && !coma) {
            coma = true;
            limpio += QLatin1Char('.');
        } else {
            return 0;
        }
    }
    if (!cifras) return 0;
    bool ok = false;
    const double v = std::nearbyint(limpio.toDouble(&ok));
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(v);
}

}  // namespace

QString singular_palabra(const QString& palabra) {
    QString s = palabra;
    s.chop(1);
    if (s.endsWith(QLatin1Char('e'), Qt::CaseInsensitive)) s.chop(1);
    return s;
}

QString singular_nombre(const QString& nombre) {
    const qsizetype blanco = nombre.indexOf(QLatin1Char(' '));
    if (blanco < 0) return singular_palabra(nombre);
    return singular_palabra(nombre.left(blanco)) + QLatin1Char(' ') + nombre.mid(blanco + 1);
}

bool es_masculino(const QString& palabra) {
    return !singular_palabra(palabra).endsWith(QLatin1Char('a'), Qt::CaseInsensitive);
}

qint32 codigo_de_texto(const QString& texto) {
    const qsizetype guion = texto.indexOf(QLatin1Char('-'));
    // No "-", or nothing before it: there is no code part.
    if (guion < 1) return 0;
    // The blank before the dash is not part of the code.
    return lee_largo(texto.left(guion - 1));
}

QString texto_antes_punto(const QString& texto) {
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    if (punto < 0) return {};
    return texto.left(punto);
}

QString quita_parentesis(const QString& texto) {
    if (!texto.endsWith(QLatin1Char(')'))) return texto;
    const qsizetype abre = texto.indexOf(QLatin1Char('('));
    if (abre < 0) return {};
    QString antes = texto.left(abre);
    while (antes.endsWith(QLatin1Char(' '))) antes.chop(1);
    return antes;
}

QString texto_entre_parentesis(const QString& texto) {
    const qsizetype desde = texto.indexOf(QLatin1Char('(')) + 1;  // 0 when there is none
    const qsizetype largo = texto.size() - desde - 1;
    if (largo < 0) return {};
    return texto.mid(desde, largo);
}

QString QuitarCaracteres(const QString& texto, const QString& caracteres) {
    QString s = texto;
    for (QChar c : caracteres) s.remove(c, Qt::CaseSensitive);
    return s;
}

}  // namespace tarnex
