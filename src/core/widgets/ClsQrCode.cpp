#include "core/widgets/ClsQrCode.h"

#include "core/widgets/ClsCodigoBarras.h"
#include "core/widgets/Impresora.h"

#include <QFile>
#include <QPainter>
#include <cmath>
#include <curl/curl.h>
#include <memory>
#include <zint.h>

namespace tarnex {

namespace {

int nivel_correccion(const QString& nivel) {
    const QString n = nivel.trimmed().toUpper();
    if (n == QLatin1String("M")) return 2;
    if (n == QLatin1String("Q")) return 3;
    if (n == QLatin1String("H")) return 4;
    return 1;
}

QByteArray bytes_texto(const QString& texto, const QString& codificacion) {
    const QString c = codificacion.trimmed().toUpper();
    if (c == QLatin1String("ISO-8859-1") || c == QLatin1String("LATIN1")) return texto.toLatin1();
    return texto.toUtf8();
}

size_t recoge(char* datos, size_t tamano, size_t n, void* destino) {
    static_cast<QByteArray*>(destino)->append(datos, static_cast<qsizetype>(tamano * n));
    return tamano * n;
}

}  // namespace

QImage ClsQrCode::GetPictureQrCode(const QString& sText, qint32 Width, qint32 Height,
                                   const QString& Encoding, const QString& ErrCorrectionLevel,
                                   qint32 ForeColor, qint32 BackColor, qint32 Margin) {
    if (Width <= 0 || Height <= 0) return {};
    const QByteArray datos = bytes_texto(sText, Encoding);
    if (datos.isEmpty()) return {};
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s) return {};
    s->symbology = BARCODE_QRCODE;
    s->input_mode = DATA_MODE;
    s->option_1 = nivel_correccion(ErrCorrectionLevel);
    // Readers take bytes without a designator as Latin-1: UTF-8 beyond ASCII says so (ECI 26).
    const bool utf8 = Encoding.trimmed().toUpper() != QLatin1String("ISO-8859-1") &&
                      Encoding.trimmed().toUpper() != QLatin1String("LATIN1");
    if (utf8 && datos.size() != sText.size()) s->eci = 26;
    if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(datos.constData()),
                        static_cast<int>(datos.size())) >= ZINT_ERROR)
        return {};

    const QColor tinta = ForeColor == 0xFFFFFF ? QColor(Qt::black) : color_rgb(ForeColor);
    const QColor fondo = BackColor == 0 ? QColor(Qt::white) : color_rgb(BackColor);
    const int margen = std::max(Margin, 0);
    const int modulos = s->width + 2 * margen;
    double lado = static_cast<double>(std::min(Width, Height)) / modulos;
    if (lado >= 1) lado = std::floor(lado);
    const double x0 = (Width - lado * modulos) / 2 + margen * lado;
    const double y0 = (Height - lado * modulos) / 2 + margen * lado;

    QImage imagen(Width, Height, QImage::Format_RGB32);
    imagen.fill(fondo);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int f = 0; f < s->rows; ++f)
        for (int c = 0; c < s->width; ++c)
            if ((s->encoded_data[f][c >> 3] >> (c & 7)) & 1)
                p.fillRect(QRectF(x0 + c * lado, y0 + f * lado, lado, lado), tinta);
    return imagen;
}

bool ClsQrCode::DecodeFromPicture(const QImage& oPicture, QString& OutStrDecode) {
    QString tipo;
    return lee_simbolo(oPicture, tipo, OutStrDecode);
}

bool ClsQrCode::DecodeFromStream(const QByteArray& InBytes, QString& OutStrDecode) {
    QImage imagen;
    if (!imagen.loadFromData(InBytes)) return false;
    return DecodeFromPicture(imagen, OutStrDecode);
}

bool ClsQrCode::DecodeFromFile(const QString& sFile, QString& OutStrDecode) {
    QImage imagen;
    if (!imagen.load(sFile)) return false;
    return DecodeFromPicture(imagen, OutStrDecode);
}

bool ClsQrCode::DecodeFromUrl(const QString& sUrl, QString& OutStrDecode) {
    const QString esquema = sUrl.section(QLatin1Char(':'), 0, 0).toLower();
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https")) return false;
    CURL* c = curl_easy_init();
    if (!c) return false;
    QByteArray cuerpo;
    const QByteArray url = sUrl.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recoge);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &cuerpo);
    const CURLcode r = curl_easy_perform(c);
    long estado = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &estado);
    curl_easy_cleanup(c);
    if (r != CURLE_OK || estado != 200) return false;
    return DecodeFromStream(cuerpo, OutStrDecode);
}

}  // namespace tarnex
