#include "core/codec/JuegoCaracteres.h"

#include "core/codec/Ansi.h"

#include <QHash>
#include <QStringView>

namespace tarnex {

namespace {

bool sepa(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           (c < 0x80 && QStringView(u"/-?:().,'+ ").contains(QChar(static_cast<char16_t>(c))));
}

// Printable and assigned in 1252: the controls, the five bytes 1252 leaves unassigned, the
// non-breaking blank and the soft hyphen are not text a bank reads.
bool csb19(char32_t c) {
    if (c < 0x20 || c == 0x7F || c == 0xA0 || c == 0xAD) return false;
    if (c >= 0x80 && c <= 0x9F) return false;  // C1 controls; 1252's own characters there are above U+00FF
    if (c <= 0xFF) return true;
    const QString t = QString::fromUcs4(&c, 1);
    const QByteArray b = a_ansi(t);
    return b.size() == 1 && b[0] != '?';
}

// Letters with no decomposition into a base letter, spelt out as the Latin alphabets do.
const QHash<char32_t, QString>& deletreadas() {
    static const QHash<char32_t, QString> t = {
        {0x00DF, QStringLiteral("ss")}, {0x1E9E, QStringLiteral("SS")}, {0x00C6, QStringLiteral("AE")},
        {0x00E6, QStringLiteral("ae")}, {0x0152, QStringLiteral("OE")}, {0x0153, QStringLiteral("oe")},
        {0x00D8, QStringLiteral("O")},  {0x00F8, QStringLiteral("o")},  {0x0110, QStringLiteral("D")},
        {0x0111, QStringLiteral("d")},  {0x0141, QStringLiteral("L")},  {0x0142, QStringLiteral("l")},
        {0x00D0, QStringLiteral("D")},  {0x00F0, QStringLiteral("d")},  {0x00DE, QStringLiteral("TH")},
        {0x00FE, QStringLiteral("th")}, {0x0131, QStringLiteral("i")},  {0x0126, QStringLiteral("H")},
        {0x0127, QStringLiteral("h")},  {0x0166, QStringLiteral("T")},  {0x0167, QStringLiteral("t")},
    };
    return t;
}

bool es_marca(char32_t c) {
    const QChar::Category k = QChar::category(c);
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

// What one character outside the set becomes: its spelt-out letters, else what its compatibility
// decomposition leaves in the set (the marks of accents go, any other part is a blank), else a
// blank; a mark left on its own and a format character (a soft hyphen, a joiner) go without a
// trace.
void sustituye(char32_t c, JuegoCaracteres juego, QString& r) {
    if (juego == JuegoCaracteres::Sepa && c == U'&') {
        r += QLatin1Char('+');
        return;
    }
    if (const auto it = deletreadas().constFind(c); it != deletreadas().constEnd()) {
        r += *it;
        return;
    }
    if (es_marca(c) || QChar::category(c) == QChar::Other_Format) return;
    const QString d = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString base;
    for (char32_t p : QStringView(d).toUcs4()) {
        if (en_juego(p, juego)) base += QChar(static_cast<char16_t>(p));
        else if (!es_marca(p)) base += QLatin1Char(' ');
    }
    r += base.isEmpty() ? QStringLiteral(" ") : base;
}

}  // namespace

bool en_juego(char32_t c, JuegoCaracteres juego) {
    return juego == JuegoCaracteres::Sepa ? sepa(c) : csb19(c);
}

QString a_juego(const QString& texto, JuegoCaracteres juego) {
    QString r;
    r.reserve(texto.size());
    // Composed first: a letter typed as base and accent is one letter, kept whole where the set
    // has it.
    const QString compuesto = texto.normalized(QString::NormalizationForm_C);
    for (char32_t c : QStringView(compuesto).toUcs4()) {
        if (en_juego(c, juego)) r += QChar(static_cast<char16_t>(c));
        else sustituye(c, juego, r);
    }
    return r;
}

QString texto_en_juego(const QString& texto, JuegoCaracteres juego) {
    return a_juego(texto, juego).simplified();
}

}  // namespace tarnex
