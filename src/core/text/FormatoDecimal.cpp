#include "core/text/FormatoDecimal.h"

#include "core/text/Formato.h"

#include <cmath>

namespace tarnex {

qint64 centimos(const QVariant& valor) {
    double v = 0;
    if (valor.typeId() == QMetaType::QString)
        v = lee_numero(valor.toString().trimmed()).value_or(0.0);
    else
        v = valor.toDouble();
    return static_cast<qint64>(std::llround(redondea(v, 2) * 100.0));
}

QString FormatoDecimal2Centimos(qint64 c) {
    const bool negativo = c < 0;
    const quint64 a = negativo ? static_cast<quint64>(-(c + 1)) + 1 : static_cast<quint64>(c);
    return (negativo ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString FormatoDecimal2(const QVariant& valor) {
    return FormatoDecimal2Centimos(centimos(valor));
}

}  // namespace tarnex
