/*
 * Turns values into plain decimal text by way of a whole count of their last decimal. The value is
 * rounded by redondea and scaled to that count, which integer division then splits into whole part
 * and decimals. FormatoDecimal2 goes through centimos, so its text and the cent count agree.
 */
#include "core/text/FormatoDecimal.h"

#include "core/text/Formato.h"

#include <cmath>

namespace tarnex {

namespace {

double numero(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QString) return lee_numero(valor.toString().trimmed()).value_or(0.0);
    return valor.toDouble();
}

qint64 potencia(int decimales) {
    qint64 p = 1;
    for (int i = 0; i < decimales; ++i) p *= 10;
    return p;
}

// The value in units of the last decimal, rounded half away from zero on its decimal text.
qint64 unidades(const QVariant& valor, int decimales) {
    // redondea has already settled the halves; llround only removes the product's binary error:
    // 1.15 * 100 gives 114.99999999999999 and still counts 115.
    return static_cast<qint64>(std::llround(redondea(numero(valor), decimales) * static_cast<double>(potencia(decimales))));
}

QString texto_unidades(qint64 u, int decimales) {
    const bool negativo = u < 0;
    // Adding one before the negation keeps the lowest qint64, which has no positive counterpart,
    // from overflowing.
    const quint64 a = negativo ? static_cast<quint64>(-(u + 1)) + 1 : static_cast<quint64>(u);
    const quint64 p = static_cast<quint64>(potencia(decimales));
    return (negativo ? QStringLiteral("-") : QString()) + QString::number(a / p) + QLatin1Char('.') +
           QStringLiteral("%1").arg(a % p, decimales, 10, QLatin1Char('0'));
}

}  // namespace

qint64 centimos(const QVariant& valor) { return unidades(valor, 2); }

QString FormatoDecimal2Centimos(qint64 c) { return texto_unidades(c, 2); }

QString FormatoDecimal4(const QVariant& valor) { return texto_unidades(unidades(valor, 4), 4); }

QString FormatoDecimal8(const QVariant& valor) { return texto_unidades(unidades(valor, 8), 8); }

QString FormatoDecimal2(const QVariant& valor) {
    return FormatoDecimal2Centimos(centimos(valor));
}

}  // namespace tarnex
