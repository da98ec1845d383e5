/*
 * Draws linear bar codes with Zint and reads symbols back with ZBar. Drawing checks the data, lets
 * Zint encode it into rows of module bits and paints the set bits as black columns; the PNG form
 * wraps that picture. Reading turns a picture into packed grey bytes and takes the first symbol
 * that ZBar reports.
 */
#include "core/widgets/ClsCodigoBarras.h"

#include <QBuffer>
#include <cstring>
#include <memory>
#include <zbar.h>
#include <zint.h>

using namespace zbar;

namespace tarnex {

namespace {

// Counted in modules, so the blank margin grows with the module width.
constexpr int ZonaSilencio = 11;

using Simbolo = std::unique_ptr<zint_symbol, void (*)(zint_symbol*)>;

// Only ASCII digits pass, unlike QChar::isDigit, which takes those of other scripts too. The empty
// text passes, so the caller rules it out beforehand.
bool solo_digitos(const QString& t) {
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

QImage ClsCodigoBarras::GetPictureBarCode(Simbologia tipo, const QString& datos, int modulo,
                                          int alto) {
    if (modulo <= 0 || alto <= 0 || datos.isEmpty()) return {};
    // Zint would make an EAN-8 or an add-on of a short number: the field asks for EAN-13.
    if (tipo == Simbologia::Ean13 &&
        (!solo_digitos(datos) || (datos.size() != 12 && datos.size() != 13)))
        return {};
    // Characters beyond Latin-1 would be lost in toLatin1 below, and the symbol would then carry
    // other data than asked for.
    for (QChar c : datos)
        if (c.unicode() > 255) return {};
    Simbolo s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s) return {};
    s->symbology = tipo == Simbologia::Code39  ? BARCODE_CODE39
                   : tipo == Simbologia::Ean13 ? BARCODE_EANX
                                               : BARCODE_CODE128B;
    s->input_mode = DATA_MODE;
    const QByteArray b = datos.toLatin1();
    // Results below ZINT_ERROR are warnings, and the symbol is still drawn.
    if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(b.constData()),
                        static_cast<int>(b.size())) >= ZINT_ERROR)
        return {};
    if (s->rows < 1 || s->width < 1) return {};
    // A symbol of 95 modules at 2 pixels each gives (95 + 22) * 2 = 234 pixels.
    const int ancho = (s->width + 2 * ZonaSilencio) * modulo;
    QImage img(ancho, alto, QImage::Format_Grayscale8);
    img.fill(255);
    const int fila = s->rows - 1;   // a linear symbol: every row is the same
    for (int c = 0; c < s->width; ++c) {
        // Eight modules share a byte, lowest bit first: module 10 is bit 2 of byte 1.
        if (!((s->encoded_data[fila][c >> 3] >> (c & 7)) & 1)) continue;
        const int x0 = (ZonaSilencio + c) * modulo;
        // Grayscale8 holds one byte per pixel, so `modulo` bytes are the width of one module.
        for (int y = 0; y < alto; ++y) std::memset(img.scanLine(y) + x0, 0, modulo);
    }
    return img;
}

QByteArray ClsCodigoBarras::GetPngBarCode(Simbologia tipo, const QString& datos, int modulo,
                                          int alto) {
    // Every refusal of the drawing arrives here as a null image and leaves as empty bytes.
    const QImage img = GetPictureBarCode(tipo, datos, modulo, alto);
    if (img.isNull()) return {};
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png;
}

bool lee_simbolo(const QImage& imagen, QString& simbologia, QString& datos_leidos) {
    if (imagen.isNull()) return false;
    const QImage gris = imagen.convertToFormat(QImage::Format_Grayscale8);
    const int w = gris.width(), h = gris.height();
    // QImage pads each row to a multiple of four bytes, while ZBar expects rows without gaps: a
    // row 5 pixels wide takes 8 bytes in the image and 5 here.
    QByteArray datos(static_cast<qsizetype>(w) * h, Qt::Uninitialized);
    for (int y = 0; y < h; ++y)
        std::memcpy(datos.data() + static_cast<qsizetype>(y) * w, gris.constScanLine(y),
                    static_cast<size_t>(w));
    zbar_image_scanner_t* lector = zbar_image_scanner_create();
    zbar_image_scanner_set_config(lector, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* img = zbar_image_create();
    zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(img, static_cast<unsigned>(w), static_cast<unsigned>(h));
    // ZBar gets a pointer and no clean-up function, so `datos` keeps ownership and must outlive
    // the scan.
    zbar_image_set_data(img, datos.constData(), static_cast<unsigned long>(datos.size()), nullptr);
    bool hallado = false;
    if (zbar_scan_image(lector, img) > 0) {
        if (const zbar_symbol_t* s = zbar_image_first_symbol(img)) {
            // The output texts are written only when a symbol was found; otherwise they keep what
            // the caller had in them.
            simbologia = QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s)));
            datos_leidos = QString::fromUtf8(
                zbar_symbol_get_data(s), static_cast<qsizetype>(zbar_symbol_get_data_length(s)));
            hallado = true;
        }
    }
    // Symbols belong to the image, so their name and data are copied out before it is destroyed.
    zbar_image_destroy(img);
    zbar_image_scanner_destroy(lector);
    return hallado;
}

bool ClsCodigoBarras::DecodeFromPicture(const QImage& imagen, QString& OutStrDecode) {
    QString tipo, datos;
    if (!lee_simbolo(imagen, tipo, datos)) return false;
    OutStrDecode = tipo + QLatin1Char(':') + datos;
    return true;
}

}  // namespace tarnex
