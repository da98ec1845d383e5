/*
 * Builds QR codes with Zint and reads them from pictures, image bytes, files or web addresses.
 * There are two ways to draw: imagen_qr lets the picture grow with the symbol, while
 * GetPictureQrCode fits the symbol into a given size and colours. The reading methods form a
 * chain: the download hands its bytes to DecodeFromStream, which, like DecodeFromFile, loads an
 * image and passes it to DecodeFromPicture and so to lee_simbolo.
 */
#include "core/widgets/ClsQrCode.h"

#include "core/services/PeticionHttp.h"
#include "core/widgets/ClsCodigoBarras.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"

#include <QFile>
#include <QPainter>
#include <cmath>
#include <memory>
#include <zint.h>

namespace tarnex {

namespace {

// Zint numbers the error correction levels L, M, Q and H from 1 to 4. An empty or unknown level
// counts as L, the lowest.
int nivel_correccion(const QString& nivel) {
    const QString n = nivel.trimmed().toUpper();
    if (n == QLatin1String("M")) return 2;
    if (n == QLatin1String("Q")) return 3;
    if (n == QLatin1String("H")) return 4;
    return 1;
}

// Any other name, the empty one included, means UTF-8. GetPictureQrCode tests the same two names
// when it decides on the ECI mark, so both places must change together.
QByteArray bytes_texto(const QString& texto, const QString& codificacion) {
    const QString c = codificacion.trimmed().toUpper();
    if (c == QLatin1String("ISO-8859-1") || c == QLatin1String("LATIN1")) return texto.toLatin1();
    return texto.toUtf8();
}

// A picture bigger than this is no QR code to read.
constexpr qsizetype TopeImagen = 32 * 1024 * 1024;

}  // namespace

// The side of the picture depends on the data, since a longer text needs more modules. `modulos`
// receives the symbol's width without the margin, and is left alone when the drawing fails.
QImage imagen_qr(const QString& texto, const QString& nivel, int margen, int pixeles, int* modulos) {
    const QByteArray datos = texto.toUtf8();
    if (datos.isEmpty() || pixeles <= 0 || margen < 0) return {};
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s) return {};
    s->symbology = BARCODE_QRCODE;
    s->input_mode = DATA_MODE;
    s->option_1 = nivel_correccion(nivel);
    // The sizes differ only when a character lies beyond ASCII: "ñ" is one QString unit but two
    // UTF-8 bytes. The ECI mark then tells readers that the bytes are UTF-8; plain ASCII does
    // without it.
    if (datos.size() != texto.size()) s->eci = 26;
    if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(datos.constData()),
                        static_cast<int>(datos.size())) >= ZINT_ERROR)
        return {};
    if (modulos) *modulos = s->width;
    // The margin counts on both sides: 21 modules with a margin of 4 at 3 pixels each give (21 +
    // 8) * 3 = 87.
    const int lado = (s->width + 2 * margen) * pixeles;
    QImage imagen(lado, lado, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    for (int f = 0; f < s->rows; ++f)
        for (int c = 0; c < s->width; ++c)
            if ((s->encoded_data[f][c >> 3] >> (c & 7)) & 1)
                p.fillRect((margen + c) * pixeles, (margen + f) * pixeles, pixeles, pixeles, Qt::black);
    return imagen;
}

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

    // White ink and a black background, the values 0xFFFFFF and 0, are replaced by black and
    // white, so neither can be asked for here.
    const QColor tinta = ForeColor == 0xFFFFFF ? QColor(Qt::black) : color_rgb(ForeColor);
    const QColor fondo = BackColor == 0 ? QColor(Qt::white) : color_rgb(BackColor);
    // A negative margin is taken as none, where imagen_qr refuses it.
    const int margen = std::max(Margin, 0);
    const int modulos = s->width + 2 * margen;
    double lado = static_cast<double>(std::min(Width, Height)) / modulos;
    // Whole pixels keep all modules the same size. Below one pixel the fraction stays, since
    // rounding down would give 0 and draw nothing.
    if (lado >= 1) lado = std::floor(lado);
    // What rounding leaves over is split evenly to centre the symbol: 200 pixels for 29 modules
    // give a side of 6, 174 pixels used, 13 left on each side, and with a margin of 4 the first
    // module starts at 13 + 24 = 37.
    const double x0 = (Width - lado * modulos) / 2 + margen * lado;
    const double y0 = (Height - lado * modulos) / 2 + margen * lado;

    QImage imagen(Width, Height, QImage::Format_RGB32);
    imagen.fill(fondo);
    QPainter p(&imagen);
    // Smoothing would turn module edges that fall between pixels into grey.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int f = 0; f < s->rows; ++f)
        for (int c = 0; c < s->width; ++c)
            if ((s->encoded_data[f][c >> 3] >> (c & 7)) & 1)
                p.fillRect(QRectF(x0 + c * lado, y0 + f * lado, lado, lado), tinta);
    return imagen;
}

bool ClsQrCode::DecodeFromPicture(const QImage& oPicture, QString& OutStrDecode) {
    QString tipo;
    // The symbology's name is dropped; only the data goes back to the caller.
    return lee_simbolo(oPicture, tipo, OutStrDecode);
}

bool ClsQrCode::DecodeFromStream(const QByteArray& InBytes, QString& OutStrDecode) {
    QImage imagen;
    // The image format is recognised from the bytes themselves, so no file name or content type is
    // needed.
    if (!imagen.loadFromData(InBytes)) return false;
    return DecodeFromPicture(imagen, OutStrDecode);
}

bool ClsQrCode::DecodeFromFile(const QString& sFile, QString& OutStrDecode) {
    QImage imagen;
    if (!imagen.load(sFile)) return false;
    return DecodeFromPicture(imagen, OutStrDecode);
}

bool ClsQrCode::DecodeFromUrl(const QString& sUrl, QString& OutStrDecode, QString* motivo) {
    using Fin = ResultadoHttp::Fin;
    // Every failure leaves through here, which lets the caller pass no `motivo`; on success it is
    // not touched.
    const auto falla = [motivo](const QString& m) {
        if (motivo) *motivo = m;
        return false;
    };
    // A text without a colon is taken whole as the scheme and so refused before any request is
    // made.
    const QString esquema = sUrl.section(QLatin1Char(':'), 0, 0).toLower();
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
        return falla(QStringLiteral("La dirección de la imagen no es válida"));
    QByteArray cuerpo;
    EsperasHttp esperas;
    esperas.conexion = 15;
    esperas.respuesta = 60;
    ResultadoHttp r;
    // The lambda fills `cuerpo` and `r` by reference, and both are read right after this call, so
    // the request must have ended by the time it returns.
    espera_red(QStringLiteral("Código QR"), QStringLiteral("Descargando la imagen ..."),
               [&](const std::function<bool()>& parar) {
                   r = pide_http(sUrl, esperas, en_memoria(cuerpo, TopeImagen), parar);
               });
    switch (r.fin) {
    case Fin::Respondida:
        // Only 200 counts: the body of any other answer is not tried as an image.
        if (r.estado != 200) return falla(QStringLiteral("El servidor ha respondido con el estado %1").arg(r.estado));
        if (!DecodeFromStream(cuerpo, OutStrDecode)) return falla(QStringLiteral("La imagen no contiene ningún código QR"));
        return true;
    case Fin::Cancelada:
        return falla(QStringLiteral("Descarga de la imagen cancelada"));
    case Fin::Vencida:
        return falla(QStringLiteral("El servidor no ha contestado en %1").arg(duracion_texto(r.limite)));
    case Fin::Cortada:
        return falla(QStringLiteral("Se ha cortado la conexión antes de recibir la imagen"));
    case Fin::NoConecta:
        return falla(QStringLiteral("No se puede conectar con el servidor de la imagen"));
    case Fin::Fallida:
        // Leaves the switch for the general message below.
        break;
    }
    return falla(QStringLiteral("No se ha podido descargar la imagen"));
}

}  // namespace tarnex
