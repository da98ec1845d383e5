#include "core/data/SelloFila.h"

#include "core/codec/modMD5.h"
#include "core/data/FilasPreparadas.h"
#include "core/data/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QVariant>
#include <cmath>

namespace tarnex {

namespace {

QString texto_sello(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
                return QString::number(static_cast<qint64>(d));
            return QString::number(d, 'g', QLocale::FloatingPointShortest)
                .replace(QLatin1Char('.'), QLatin1Char(','));
        }
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        default:
            return v.toString();
    }
}

}  // namespace

QString sello_valores(const std::vector<QVariant>& valores, int omitido, const QString& cola) {
    QString t;
    for (std::size_t i = 0; i < valores.size(); ++i) {
        if (static_cast<int>(i) == omitido) continue;
        t += texto_sello(valores[i]);
        t += QChar(0x1F);
    }
    return Md5Hex(t + cola).toUpper();
}

QString sello_fila(const Recordset& rs, const QString& cola) {
    QString t;
    for (int i = 0; i < rs.Campos(); ++i) {
        if (rs.Campo(i).Nombre.compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0) continue;
        t += texto_sello(rs.valor(i));
        t += QChar(0x1F);
    }
    return Md5Hex(t + cola).toUpper();
}

}  // namespace tarnex
