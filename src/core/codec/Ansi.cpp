#include "core/codec/Ansi.h"

#include <QList>
#include <QStringView>

namespace tarnex {

namespace {

// Characters of bytes 0x80 to 0x9F; the unassigned bytes keep their own code.
constexpr char16_t kTabla80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char byte_de(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kTabla80[i] == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

QByteArray a_ansi(const QString& texto) {
    // 1252 and Latin-1 give the same byte to every character up to U+00FF outside U+0080 to
    // U+009F: a text of only those (nearly every one) is its Latin-1 bytes.
    bool latin1 = true;
    for (const QChar c : texto)
        if (c.unicode() > 0xFF || (c.unicode() >= 0x80 && c.unicode() < 0xA0)) {
            latin1 = false;
            break;
        }
    if (latin1) return texto.toLatin1();
    QByteArray salida;
    salida.reserve(texto.size());
    for (char32_t c : QStringView(texto).toUcs4()) salida.append(byte_de(c));
    return salida;
}

QString de_ansi(const QByteArray& bytes) {
    QString salida;
    salida.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        salida.append(u >= 0x80 && u <= 0x9F ? QChar(kTabla80[u - 0x80]) : QChar(u));
    }
    return salida;
}

}  // namespace tarnex
