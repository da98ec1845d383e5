#include "fiscal/verifactu/QrVerifactu.h"

#include <QUrl>

namespace tarnex {

QString url_qr_verifactu(const QString& nif, const QString& num_serie, const QString& fecha_ddmmyyyy,
                         const QString& importe_total, bool pre) {
    auto valor = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v.trimmed())); };
    return QStringLiteral("https://%1/wlpl/TIKE-CONT/ValidarQR?nif=%2&numserie=%3&fecha=%4&importe=%5")
        .arg(pre ? QStringLiteral("prewww2.aeat.es") : QStringLiteral("www2.agenciatributaria.gob.es"), valor(nif),
             valor(num_serie), valor(fecha_ddmmyyyy), valor(importe_total));
}

}  // namespace tarnex
