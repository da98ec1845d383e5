#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tarnex {

// The linear symbols of the labels: Code 39, EAN-13 and Code 128 (code set B).
enum class Simbologia { Code39, Ean13, Code128 };

// Linear bar codes drawn by the program itself, beside ClsQrCode.
class ClsCodigoBarras {
public:
    // The symbol of the data, black on white: each module `modulo` pixels wide, the bars `alto`
    // pixels high, a quiet zone of eleven modules on each side. A null image when the symbology
    // refuses the data (letters in an EAN, a "*" in Code 39, too long a text) or a size is 0.
    // EAN-13 takes exactly 12 digits (the check digit is added) or 13 with a right check digit.
    static QImage GetPictureBarCode(Simbologia tipo, const QString& datos, int modulo, int alto);
    // The same picture as PNG bytes; empty when there is no symbol.
    static QByteArray GetPngBarCode(Simbologia tipo, const QString& datos, int modulo, int alto);

    // The first linear or QR symbol found in a picture as "CODE-128:abc", the symbology's name
    // and the data; false when none is found.
    static bool DecodeFromPicture(const QImage& imagen, QString& OutStrDecode);
};

// The first symbol that zbar finds in the picture: its symbology's name ("CODE-128", "EAN-13",
// "QR-Code") and its data as UTF-8 text. False when there is none.
bool lee_simbolo(const QImage& imagen, QString& simbologia, QString& datos);

}  // namespace tarnex
