#include "core/widgets/ClsCodigoBarras.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace tarnex {
namespace {

struct Caso {
    Simbologia tipo;
    const char* datos;
    const char* leido;   // as zbar names and reads it; nullptr: refused
};

TEST(CodigoBarras, LosSimbolosSeLeenComoSeEscribieron) {
    const Caso casos[] = {
        {Simbologia::Code39, "AB-12", "CODE-39:AB-12"},
        {Simbologia::Code128, "abc", "CODE-128:abc"},
        {Simbologia::Code128, "a b~", "CODE-128:a b~"},
        {Simbologia::Ean13, "4006381333931", "EAN-13:4006381333931"},
        // Twelve digits take their check digit.
        {Simbologia::Ean13, "400638133393", "EAN-13:4006381333931"},
        // A wrong check digit, letters, a short number: no EAN-13 at all.
        {Simbologia::Ean13, "4006381333932", nullptr},
        {Simbologia::Ean13, "XXXXXX0", nullptr},
        {Simbologia::Ean13, "12345", nullptr},
        // Code 39 has no "*" and no lower case letters of its own.
        {Simbologia::Code39, "*AB*", nullptr},
        {Simbologia::Code128, "", nullptr},
    };
    for (const Caso& c : casos) {
        const QImage img = ClsCodigoBarras::GetPictureBarCode(c.tipo, QString::fromUtf8(c.datos), 2, 60);
        if (!c.leido) {
            EXPECT_TRUE(img.isNull()) << c.datos;
            continue;
        }
        ASSERT_FALSE(img.isNull()) << c.datos;
        QString leido;
        ASSERT_TRUE(ClsCodigoBarras::DecodeFromPicture(img, leido)) << c.datos;
        EXPECT_EQ(leido, QString::fromUtf8(c.leido));
        // The PNG carries the same symbol.
        QImage png;
        ASSERT_TRUE(png.loadFromData(ClsCodigoBarras::GetPngBarCode(c.tipo, QString::fromUtf8(c.datos), 2, 60)));
        QString de_png;
        EXPECT_TRUE(ClsCodigoBarras::DecodeFromPicture(png, de_png));
        EXPECT_EQ(de_png, leido);
    }
}

TEST(CodigoBarras, ElTamanoSigueAlModuloYALaAltura) {
    const QImage uno = ClsCodigoBarras::GetPictureBarCode(Simbologia::Code128, "abc", 1, 40);
    const QImage dos = ClsCodigoBarras::GetPictureBarCode(Simbologia::Code128, "abc", 2, 90);
    ASSERT_FALSE(uno.isNull());
    EXPECT_EQ(dos.width(), 2 * uno.width());
    EXPECT_EQ(uno.height(), 40);
    EXPECT_EQ(dos.height(), 90);
    // Eleven white modules on each side before the first and after the last bar.
    EXPECT_EQ(qGray(uno.pixel(10, 20)), 255);
    EXPECT_EQ(qGray(uno.pixel(11, 20)), 0);
    EXPECT_EQ(qGray(uno.pixel(uno.width() - 12, 20)), 0);
    EXPECT_EQ(qGray(uno.pixel(uno.width() - 11, 20)), 255);
    EXPECT_TRUE(ClsCodigoBarras::GetPictureBarCode(Simbologia::Code128, "abc", 0, 40).isNull());
}

}  // namespace
}  // namespace tarnex
