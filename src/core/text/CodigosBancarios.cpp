#include "core/text/CodigosBancarios.h"

#include <optional>

namespace tarnex {

namespace {

// Check digits of ISO 7064 MOD 97-10 for a number text, which already ends with the country
// digits and "00". The whole text takes part, however long: foreign accounts run past the 20
// digits of a Spanish one. Anything but the digits 0-9 makes the computation fail.
std::optional<QString> digitos_control(const QString& numero) {
    int resto = 0;
    for (QChar c : numero) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9') return std::nullopt;
        resto = (resto * 10 + (u - u'0')) % 97;
    }
    return QStringLiteral("%1").arg(98 - resto, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString CalcularIBAN(const QString& cuenta, const QString& pais) {
    if (cuenta.isEmpty()) return {};
    QString numero = cuenta;
    numero.remove(QLatin1Char(' '));
    const QString paisMayusculas = pais.toUpper();
    // Each character counts as its code minus 55 (A = 10 ... Z = 35), letter or not; a
    // character that does not give digits makes the result fail below.
    QString digitosPais;
    for (QChar c : paisMayusculas) digitosPais += QString::number(int(c.unicode()) - 55);
    while (digitosPais.size() < 6) digitosPais += QLatin1Char('0');
    const auto control = digitos_control(numero + digitosPais);
    if (!control) return kFalloCodigoBancario;
    return paisMayusculas + *control;
}

QString FormatearIBAN(const QString& texto, int /*ancho*/) {
    constexpr int kGrupo = 4;
    QString resultado;
    for (qsizetype i = 0; i < texto.size(); i += kGrupo) {
        if (i > 0) resultado += QLatin1Char(' ');
        resultado += texto.mid(i, kGrupo);
    }
    return resultado;
}

QString CalcularIdentificadorAcreedor(const QString& nif, const QString& codigoComercial,
                                      const QString& pais, bool guiones) {
    if (nif.isEmpty()) return {};
    QString nifLimpio = SustituirCaracteres(nif, 0, kQuitarNif, QString());
    if (nifLimpio.size() < 9) nifLimpio.prepend(QLatin1Char('0'));
    const QString paisMayusculas = pais.toUpper();

    QString numero;
    for (QChar c : nifLimpio + paisMayusculas + QStringLiteral("00")) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            numero += QString::number(c.unicode() - u'A' + 10);
        else
            numero += c;
    }
    const auto control = digitos_control(numero);
    if (!control) return kFalloCodigoBancario;
    if (guiones)
        return paisMayusculas + *control + QLatin1Char('-') + codigoComercial + QLatin1Char('-') +
               nifLimpio;
    return paisMayusculas + *control + codigoComercial + nifLimpio;
}

QString SustituirCaracteres(const QString& texto, int modo, const QString& quitar,
                            const QString& pares) {
    QString s = texto;
    for (QChar c : quitar) s.remove(c, Qt::CaseSensitive);
    for (qsizetype i = 0; i < pares.size(); i += 2) {
        if (i + 1 < pares.size())
            s.replace(pares[i], pares[i + 1], Qt::CaseSensitive);
        else
            s.remove(pares[i], Qt::CaseSensitive);
    }
    if (modo == 0)
        s = s.toUpper();
    else if (modo == 1)
        s = s.toLower();
    qsizetype inicio = 0, fin = s.size();
    while (inicio < fin && s[inicio] == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && s[fin - 1] == QLatin1Char(' ')) --fin;
    return s.mid(inicio, fin - inicio);
}

QString RellenarDerecha(const QString& texto, int longitud, const QString& relleno) {
    QString s = texto;
    for (qsizetype falta = longitud - texto.size(); falta > 0; --falta) s += relleno;
    return s;
}

}  // namespace tarnex
