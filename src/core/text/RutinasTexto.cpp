/*
 * Cuts and joins short texts by looking for one separator, and writes numbers padded with zeros.
 * The functions keep no state; the gender test and the singular of a name both rest on
 * singular_palabra, so a change to its rule reaches them too.
 */
#include "core/text/RutinasTexto.h"

#include "core/text/Formato.h"

namespace tarnex {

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
    // Needs the plural: "Obras" becomes "Obra" and is feminine, but "Obra" would become "Obr" and
    // pass for masculine.
    return !singular_palabra(palabra).endsWith(QLatin1Char('a'), Qt::CaseInsensitive);
}

qint32 codigo_de_texto(const QString& texto) {
    const qsizetype guion = texto.indexOf(QLatin1Char('-'));
    // No "-", or nothing before it: there is no code part.
    if (guion < 1) return 0;
    // The blank before the dash is not part of the code.
    return a_largo(texto.left(guion - 1));
}

QString texto_antes_punto(const QString& texto) {
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    if (punto < 0) return {};
    return texto.left(punto);
}

QString quita_parentesis(const QString& texto) {
    if (!texto.endsWith(QLatin1Char(')'))) return texto;
    const qsizetype abre = texto.indexOf(QLatin1Char('('));
    // A closing parenthesis with no opening one gives the empty text, not the text unchanged.
    if (abre < 0) return {};
    QString antes = texto.left(abre);
    while (antes.endsWith(QLatin1Char(' '))) antes.chop(1);
    return antes;
}

QString texto_entre_parentesis(const QString& texto) {
    const qsizetype desde = texto.indexOf(QLatin1Char('(')) + 1;  // 0 when there is none
    // For "Madrid (28)" `desde` is 8 and the length 11 - 8 - 1 = 2. An empty text, or a first "("
    // in last place, gives -1.
    const qsizetype largo = texto.size() - desde - 1;
    if (largo < 0) return {};
    return texto.mid(desde, largo);
}

QString QuitarCaracteres(const QString& texto, const QString& caracteres) {
    QString s = texto;
    for (QChar c : caracteres) s.remove(c, Qt::CaseSensitive);
    return s;
}

QString con_ceros(qint32 numero, int ancho) {
    // The buffer below holds ten digits, enough for any qint32; signs and other widths go to
    // QString::arg.
    if (numero < 0 || ancho < 1 || ancho > 10) return QStringLiteral("%1").arg(numero, ancho, 10, QLatin1Char('0'));
    char16_t c[10];
    int i = ancho;
    for (; i > 0; numero /= 10) c[--i] = static_cast<char16_t>(u'0' + numero % 10);
    // Digits left over: the number is wider than the field.
    if (numero > 0) return QString::number(numero) + QString(reinterpret_cast<const QChar*>(c), ancho);
    return QString(reinterpret_cast<const QChar*>(c), ancho);
}

}  // namespace tarnex
