#include "fiscal/verifactu/HuellaVerifactu.h"

#include "core/text/FormatoImporte.h"

#include <QTimeZone>

#include <openssl/evp.h>

#include <cmath>

namespace tarnex {

namespace {

QString sha256_hex(const QByteArray& datos) {
    unsigned char resumen[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    EVP_Digest(datos.constData(), static_cast<size_t>(datos.size()), resumen, &largo, EVP_sha256(), nullptr);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(resumen), static_cast<int>(largo)).toHex())
        .toUpper();
}

QString par(const char* nombre, const QString& valor) {
    return QString::fromLatin1(nombre) + QLatin1Char('=') + valor.trimmed();
}

}  // namespace

QString huella_alta_verifactu(const QString& nif, const QString& num_serie, const QString& fecha,
                              const QString& tipo_factura, const QString& cuota_total,
                              const QString& importe_total, const QString& huella_anterior,
                              const QString& fecha_hora_huso) {
    const QStringList pares = {par("IDEmisorFactura", nif),          par("NumSerieFactura", num_serie),
                               par("FechaExpedicionFactura", fecha), par("TipoFactura", tipo_factura),
                               par("CuotaTotal", cuota_total),       par("ImporteTotal", importe_total),
                               par("Huella", huella_anterior),       par("FechaHoraHusoGenRegistro", fecha_hora_huso)};
    return sha256_hex(pares.join(QLatin1Char('&')).toUtf8());
}

QString huella_anulacion_verifactu(const QString& nif, const QString& num_serie, const QString& fecha,
                                   const QString& huella_anterior, const QString& fecha_hora_huso) {
    const QStringList pares = {par("IDEmisorFacturaAnulada", nif), par("NumSerieFacturaAnulada", num_serie),
                               par("FechaExpedicionFacturaAnulada", fecha), par("Huella", huella_anterior),
                               par("FechaHoraHusoGenRegistro", fecha_hora_huso)};
    return sha256_hex(pares.join(QLatin1Char('&')).toUtf8());
}

QString fecha_hora_huso_verifactu(const QDateTime& momento) {
    const QDateTime m = momento.toTimeZone(QTimeZone(QByteArrayLiteral("Europe/Madrid")));
    const int segundos = m.offsetFromUtc();
    const int minutos = std::abs(segundos) / 60;
    return m.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (segundos < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

QString importe_verifactu(double v) {
    // The program's one rounding of amounts (half away from zero on the decimal value), exactly.
    return texto_decimal(a_importe(v, 2), 2, QLatin1Char('.'));
}

}  // namespace tarnex
