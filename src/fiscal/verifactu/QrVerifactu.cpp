#include "fiscal/verifactu/QrVerifactu.h"

#include <QByteArray>

namespace tarnex {

namespace {

// Every byte but the unreserved ones of RFC 3986 as %XX: "&", "=", "/", "+" and blanks in a
// series never break the query.
QString codifica(const QString& valor) {
    return QString::fromLatin1(valor.toUtf8().toPercentEncoding());
}

}  // namespace

QString url_qr_verifactu(const QString& nif, const QString& num_serie, const QString& fecha_ddmmyyyy,
                         const QString& importe_total, bool pre) {
    const QString servidor = pre ? QStringLiteral("https://prewww2.aeat.es")
                                 : QStringLiteral("https://www2.agenciatributaria.gob.es");
    return servidor + QStringLiteral("/wlpl/TIKE-CONT/ValidarQR?nif=") + codifica(nif) +
           QStringLiteral("&numserie=") + codifica(num_serie) + QStringLiteral("&fecha=") +
           codifica(fecha_ddmmyyyy) + QStringLiteral("&importe=") + codifica(importe_total);
}

}  // namespace tarnex
