#include "printing/etiquetas/CodificacionBarras.h"

namespace tarnex::impresion {

namespace {

constexpr char16_t Inicio = 124;
constexpr char16_t Parada = 126;
constexpr char16_t Blanco = 174;

// Only the space is trimmed: tabs and other characters stay.
QString recorta_blancos(const QString& t) {
    qsizetype i = 0, j = t.size();
    while (i < j && t.at(i) == QLatin1Char(' ')) ++i;
    while (j > i && t.at(j - 1) == QLatin1Char(' ')) --j;
    return t.mid(i, j - i);
}

QChar caracter_control(qint64 valor) {
    if (valor <= 0) return QChar(Blanco);
    if (valor <= 90) return QChar(static_cast<char16_t>(valor + 32));
    return QChar(static_cast<char16_t>(valor + 70));
}

}  // namespace

QString codigo_barras_128(const QString& texto) {
    const QString t = recorta_blancos(texto);
    QString r;
    r.reserve(t.size() + 3);
    r += QChar(Inicio);
    qint64 suma = 104;
    qint64 posicion = 1;
    for (QChar c : t) {
        const int codigo = c.unicode() <= 255 ? c.unicode() : '?';
        suma += posicion++ * (codigo < 127 ? codigo - 32 : codigo - 70);
        // "{" to "~" are values 91 to 94 of code set B, but the fonts draw 124 and 126 as start
        // and stop: they go as the characters of those values, 161 to 164.
        if (c == QLatin1Char(' '))
            r += QChar(Blanco);
        else if (codigo >= 123 && codigo <= 126)
            r += QChar(static_cast<char16_t>(codigo + 38));
        else
            r += c;
    }
    // The remainder keeps the sign of the sum: a negative one counts as 0.
    r += caracter_control(suma % 103);
    r += QChar(Parada);
    return r;
}

QString ean13_con_digito_control(const QString& texto) {
    const QString t = recorta_blancos(texto);
    int suma = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const int d = c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
        suma = (suma + d * (i % 2 == 0 ? 1 : 3)) % 10;
    }
    return t + QChar(static_cast<char16_t>('0' + (10 - suma) % 10));
}

}  // namespace tarnex::impresion
