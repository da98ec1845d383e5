#include "fiscal/tbai/IdentificadorTbai.h"

#include <QUrl>

namespace tarnex {

quint8 crc8_tbai(const QByteArray& datos) {
    quint8 crc = 0;
    for (const char c : datos) {
        crc ^= static_cast<quint8>(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80) ? static_cast<quint8>((crc << 1) ^ 0x07) : static_cast<quint8>(crc << 1);
    }
    return crc;
}

QString codigo_control_tbai(const QString& texto) {
    return QStringLiteral("%1").arg(crc8_tbai(texto.toUtf8()), 3, 10, QLatin1Char('0'));
}

QString identificador_tbai(const QString& nif, const QDate& fecha, const QString& firma) {
    const QString base = QStringLiteral("TBAI-") + nif.trimmed().toUpper() + QLatin1Char('-') +
                         fecha.toString(QStringLiteral("ddMMyy")) + QLatin1Char('-') +
                         firma.left(13) + QLatin1Char('-');
    return base + codigo_control_tbai(base);
}

namespace {

QString codifica(const QString& v) {
    return QString::fromLatin1(QUrl::toPercentEncoding(v));
}

}  // namespace

QString url_qr_tbai(const QString& base, const QString& identificador, const QString& serie,
                    const QString& numero, const QString& total) {
    const QString url = base + QStringLiteral("?id=") + codifica(identificador) +
                        QStringLiteral("&s=") + codifica(serie) + QStringLiteral("&nf=") +
                        codifica(numero) + QStringLiteral("&i=") + codifica(total);
    return url + QStringLiteral("&cr=") + codigo_control_tbai(url);
}

}  // namespace tarnex
