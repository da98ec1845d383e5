// Text compared without regard to letter case for every letter: LIKE and the NOCASE collation of
// the program's connections, against the rule itself (both texts folded as QString folds them),
// on a table of cases and on random texts that mix accents, letters outside ASCII, signs that
// fold into ASCII, wildcards, escapes and bytes that are not UTF-8.

#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"

#include <QStringDecoder>
#include <random>
#include <vector>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

class TextoSinMayusculas : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = BaseDatos::crea(QStringLiteral("01.MDB"));
    }
    // The numbers (from 1) of the texts that `patron` matches, in order, through one statement
    // over every text as rows; a QByteArray is stored as text with its bytes as they are.
    QString coinciden(const QVariantList& textos, const QString& patron, const QVariant& escape) {
        QStringList filas;
        QVariantList valores{patron};
        if (escape.isValid()) valores << escape;
        for (qsizetype i = 0; i < textos.size(); ++i) {
            filas << QStringLiteral("(%1, CAST(?%2 AS TEXT))").arg(i + 1).arg(valores.size() + 1);
            valores << textos[i];
        }
        const QString sql = QStringLiteral("WITH t(n, x) AS (VALUES %1) SELECT group_concat(n) FROM "
                                           "(SELECT n FROM t WHERE x LIKE ?1%2 ORDER BY n)")
                                .arg(filas.join(QLatin1Char(',')),
                                     escape.isValid() ? QStringLiteral(" ESCAPE ?2") : QString());
        return bd->valor_consulta(sql, valores).toString();
    }
    std::shared_ptr<BaseDatos> bd;
};

// The text as the rule reads it: well-formed UTF-8 as it is, anything else as Qt reads it.
QString lee(const QVariant& v) {
    if (v.typeId() != QMetaType::QByteArray) return v.toString();
    const QByteArray b = v.toByteArray();
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString s = d(b);
    return d.hasError() ? QString::fromUtf8(b) : s;
}

// LIKE on the folded texts, written the long way: "%" any run, "_" one UTF-16 unit, the escape
// making the next character plain (a last escape is itself).
bool regla(const QString& texto, const QString& patron, QChar escape) {
    const QString t = texto.toCaseFolded(), p = patron.toCaseFolded();
    const QChar e = escape.isNull() ? QChar() : QString(escape).toCaseFolded()[0];
    // casa[j]: the pattern's first i items match the text's first j units.
    std::vector<char> casa(static_cast<size_t>(t.size()) + 1, 0);
    casa[0] = 1;
    for (qsizetype i = 0; i < p.size(); ++i) {
        std::vector<char> sig(casa.size(), 0);
        QChar c = p[i];
        const bool escapado = !e.isNull() && c == e && i + 1 < p.size();
        if (escapado) c = p[++i];
        if (!escapado && c == QLatin1Char('%')) {
            char alguno = 0;
            for (size_t j = 0; j < casa.size(); ++j) sig[j] = alguno = alguno || casa[j];
        } else {
            for (size_t j = 1; j < casa.size(); ++j)
                sig[j] = casa[j - 1] && ((!escapado && c == QLatin1Char('_')) || t[qsizetype(j - 1)] == c);
        }
        casa.swap(sig);
    }
    return casa.back() != 0;
}

TEST_F(TextoSinMayusculas, LikeMatchesEveryLetterWithoutRegardToCase) {
    const QVariantList textos{
        QStringLiteral("PEÑA ÁLVAREZ"),                 // 1
        QStringLiteral("peñalver"),                      // 2
        QStringLiteral("Ferretería 5€X, 50% menos"),     // 3
        QStringLiteral("FERRETERIA 50_MENOS"),          // 4
        QStringLiteral("Artículo 12 de ferretería"),     // 5
        QStringLiteral("ΣΟΦΊΑ Ωμέγα"),                   // 6: Greek
        QStringLiteral("Москва"),                        // 7: Cyrillic
        QString(),                                       // 8: an empty text
        QVariant(),                                      // 9: Null: matches nothing
        QString::fromUtf8("\u212Aelvin \u017Fur"),       // 10: signs that fold to "k" and "s"
        QString::fromUtf8("STRASSE Straße \U00010400"),  // 11: "ß" folds to itself; Deseret
        QByteArray("Caja \xC3 rota \xFF" "5\xE2\x82\xAC" "x"),  // 12: bytes that are not UTF-8
        QStringLiteral("a\\b"),                         // 13
        // A damaged text is read as Qt reads it, a leading byte-order mark dropped; a sound one
        // keeps it.
        QByteArray("\xEF\xBB\xBF" "Caja \xFF"),              // 14
        QByteArray("\xEF\xBB\xBF" "Caja"),                    // 15
    };
    const struct {
        const char* patron;
        const char* escape;  // null: LIKE without ESCAPE
        const char* filas;
    } casos[] = {
        {"%ñ%", "\\", "1,2"},
        {"PEÑ%", "\\", "1,2"},
        {"p_ñal%", "\\", "2"},
        {"%ERÍA%", "\\", "3,5"},
        {"%eria%", "\\", "4"},
        {"%5€x%", "\\", "3,12"},
        {"%50\\%%", "\\", "3"},
        {"%50\\_%", "\\", "4"},
        {"%50!%%", "!", "3"},
        {"%5__m%", "\\", "4"},
        {"%menos", "\\", "3,4"},
        {"ferret%", "\\", "3,4"},
        {"%artículo 1%", "\\", "5"},
        {"%Σοφία%", "\\", "6"},
        {"%ωΜΈΓΑ", "\\", "6"},
        {"%МОСК%", "\\", "7"},
        {"_оскв_", "\\", "7"},
        {"", "\\", "8"},
        {"%", "\\", "1,2,3,4,5,6,7,8,10,11,12,13,14,15"},
        {"%%", "\\", "1,2,3,4,5,6,7,8,10,11,12,13,14,15"},
        {"_", "\\", ""},
        {"%kelvin%", "\\", "10"},
        {"%SUR", "\\", "10"},
        {"%k%", "\\", "10"},
        {"%strasse%", "\\", "11"},
        {"%straße%", "\\", "11"},
        {"%\U00010428%", "\\", "11"},
        {"%ROTA%", "\\", "12"},
        {"caja%x", "\\", "12"},
        {"caja%", "\\", "12,14"},
        {"%caja%", "\\", "12,14,15"},
        {"%\uFEFF%", "\\", "15"},
        {"%a\\\\b%", "\\", "13"},
        {"a\\b", nullptr, "13"},
        {"%zz%", "\\", ""},
    };
    for (const auto& c : casos) {
        const QVariant escape = c.escape ? QVariant(QString::fromUtf8(c.escape)) : QVariant();
        EXPECT_EQ(coinciden(textos, QString::fromUtf8(c.patron), escape).toStdString(), c.filas) << c.patron;
    }
    // A Null on either side gives Null, not false; an escape of two letters is refused.
    EXPECT_TRUE(bd->valor_consulta(QStringLiteral("SELECT NULL LIKE 'a'")).isNull());
    EXPECT_TRUE(bd->valor_consulta(QStringLiteral("SELECT 'a' LIKE NULL")).isNull());
    EXPECT_ANY_THROW(bd->valor_consulta(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE 'ab'")));
}

// Random texts and patterns made from them (letters changed in case, wildcards put in, some
// characters escaped), each pattern run over every text as rows of one statement.
TEST_F(TextoSinMayusculas, LikeAgreesWithTheRuleOnRandomTexts) {
    const std::vector<QByteArray> trozos{
        "a", "A", "s", "S", "k", "K", "o", "x", "5", "1", " ", "e", "\xC3\xA9", "\xC3\x89", "\xC3\xB1",
        "\xC3\x91", "\xE2\x82\xAC", "\xC5\xBF", "\xE2\x84\xAA", "\xC3\x9F", "\xE1\xBA\x9E", "\xCE\xA9",
        "\xCF\x89", "\xE2\x84\xA6", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "\xEF\xBB\xBF", "\xEF\xBF\xBD",
        "%", "_", "\\", "\xC3", "\xFF", "\xE2\x82", "\x80"};
    std::mt19937 azar(20240611);
    auto texto = [&](int largo) {
        QByteArray t;
        for (int i = 0; i < largo; ++i) t += trozos[azar() % trozos.size()];
        return t;
    };
    QVariantList textos;
    std::vector<QString> leidos;
    for (int i = 0; i < 150; ++i) {
        const QByteArray t = texto(static_cast<int>(azar() % 12));
        textos << t;
        leidos.push_back(lee(t));
    }
    const QString comodines[] = {QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("%%")};
    int probados = 0, hallados = 0;
    for (int i = 0; i < 300; ++i) {
        // A piece of a text (or random characters), its letters' case changed here and there.
        QString base = leidos[azar() % leidos.size()];
        if (azar() % 4 == 0) base = QString::fromUtf8(texto(1 + static_cast<int>(azar() % 4)));
        const qsizetype desde = base.isEmpty() ? 0 : static_cast<qsizetype>(azar() % base.size());
        QString pieza = base.mid(desde, static_cast<qsizetype>(azar() % 6));
        const QChar escape = std::array<QChar, 3>{QChar(), QLatin1Char('\\'), QChar(0xD1)}[azar() % 3];
        QString patron;
        for (QChar c : pieza) {
            if (azar() % 3 == 0) c = azar() % 2 ? c.toUpper() : c.toLower();
            if (!escape.isNull() && azar() % 5 == 0) patron += escape;
            patron += c;
            if (azar() % 6 == 0) patron += comodines[azar() % 3];
        }
        if (azar() % 3) patron.prepend(QLatin1Char('%'));
        if (azar() % 3) patron += QLatin1Char('%');
        patron = QString::fromUtf8(patron.toUtf8());  // a pair cut in half, as it is bound
        // The pattern as the function reads its bytes (Qt drops a leading byte-order mark).
        const QString leido = QString::fromUtf8(patron.toUtf8());
        QStringList esperadas;
        for (size_t n = 0; n < leidos.size(); ++n)
            if (regla(leidos[n], leido, escape)) esperadas << QString::number(n + 1);
        const QString dadas = coinciden(textos, patron, escape.isNull() ? QVariant() : QVariant(QString(escape)));
        ASSERT_EQ(dadas.toStdString(), esperadas.join(QLatin1Char(',')).toStdString())
            << patron.toUtf8().toHex().toStdString() << " escape " << QString(escape).toStdString();
        ++probados;
        hallados += static_cast<int>(esperadas.size());
    }
    EXPECT_EQ(probados, 300);
    EXPECT_GT(hallados, 1000);  // the patterns do match, not only miss
}

// "Contains" over texts of 64 bytes and more, where the search for a piece's first letter scans
// with the library for both its cases: the piece at the start, in the middle, at the end, in
// either case, after near misses or not at all, in texts whose length puts the last place the
// piece can start just short of, at and past 64 bytes, among letters and signs of several bytes.
TEST_F(TextoSinMayusculas, ContainsSearchesLongTextsAsTheRuleDoes) {
    const std::vector<QByteArray> relleno{"a", "O", " ", ".", "5", "r", "R", "ro", "RO", "Ros", "x", "X", "pe", "PE",
                                          "\xC3\xA9", "\xC3\x91", "\xC3\xB1", "\xE2\x82\xAC", "\xF0\x90\x90\x80"};
    const QStringList piezas{QStringLiteral("rosa"), QStringLiteral("R"), QStringLiteral("xY"),
                             QString::fromUtf8("pe\xC3\xB1" "a"), QString::fromUtf8("\xE2\x82\xAC" "5")};
    std::mt19937 azar(20260101);
    // Filler of exactly `bytes` bytes.
    auto rellena = [&](qsizetype bytes) {
        QByteArray t;
        while (t.size() < bytes) {
            const QByteArray& u = relleno[azar() % relleno.size()];
            t += t.size() + u.size() <= bytes ? u : QByteArray(".");
        }
        return t;
    };
    QVariantList textos;
    std::vector<QString> leidos;
    for (const QString& pieza : piezas) {
        const QByteArray formas[] = {pieza.toUtf8(), pieza.toUpper().toUtf8(), pieza.toLower().toUtf8()};
        const qsizetype m = formas[0].size();
        for (const qsizetype n : {qsizetype(60), 62 + m, 63 + m, 64 + m, 65 + m, qsizetype(100), 127 + m, 128 + m,
                                  qsizetype(200), qsizetype(300)}) {
            for (const QByteArray& forma : formas) {
                const qsizetype medio = (n - forma.size()) / 2;
                for (const qsizetype en : {qsizetype(0), medio, n - forma.size(), qsizetype(-1)}) {
                    const QByteArray t = en < 0 ? rellena(n) : rellena(en) + forma + rellena(n - en - forma.size());
                    textos << t;
                    leidos.push_back(QString::fromUtf8(t));
                }
            }
        }
    }
    ASSERT_LT(textos.size(), 30000);  // one bound value a text
    int hallados = 0, fallados = 0;
    for (const QString& pieza : piezas)
        for (const QString& forma : {pieza, pieza.toUpper(), pieza.toLower()}) {
            const QString patron = QLatin1Char('%') + forma + QLatin1Char('%');
            QStringList esperadas;
            for (size_t n = 0; n < leidos.size(); ++n)
                if (regla(leidos[n], patron, QChar())) esperadas << QString::number(n + 1);
            ASSERT_EQ(coinciden(textos, patron, QVariant()).toStdString(), esperadas.join(QLatin1Char(',')).toStdString())
                << patron.toStdString();
            hallados += static_cast<int>(esperadas.size());
            fallados += static_cast<int>(leidos.size() - esperadas.size());
        }
    // Both answers are asked of the search many times.
    EXPECT_GT(hallados, 1000);
    EXPECT_GT(fallados, 1000);
}

// Equal and ordered as Qt compares the folded texts; pure ASCII as SQLite's own NOCASE does.
TEST_F(TextoSinMayusculas, NocaseComparesFoldedTexts) {
    const struct {
        const char *a, *b;
        int orden;
    } casos[] = {{"PEÑA", "peña", 0}, {"Peña", "pena", 1},  {"abc", "ABD", -1}, {"abc", "ABCD", -1},
                 {"", "", 0},         {"a_b", "A_B", 0},    {"[x", "Zx", -1},    {"ÁLVAREZ", "álvarez", 0},
                 {"zeta", "Ábaco", -1}, {"\u212A", "k", 0}, {"Москва", "МОСКВА", 0}};
    for (const auto& c : casos) {
        const QVariantList v{QString::fromUtf8(c.a), QString::fromUtf8(c.b)};
        EXPECT_EQ(bd->valor_consulta(QStringLiteral("SELECT (?1 > ?2 COLLATE NOCASE) - (?1 < ?2 COLLATE NOCASE)"), v)
                      .toInt(),
                  c.orden)
            << c.a << " " << c.b;
    }
    const std::vector<QByteArray> trozos{"a", "A", "b", "Z", "[", "_", "1", "\xC3\xB1", "\xC3\x91", "\xC5\xBF",
                                         "s", "\xEF\xBB\xBF", "\xC3", "\xFF", "\xE2\x84\xAA", "k",
                                         "\xEF\xBF\xBF", "\xE3\x80\x80", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                         "\xE3"};
    std::mt19937 azar(7);
    auto texto = [&] {
        QByteArray t;
        for (int i = static_cast<int>(azar() % 5); i > 0; --i) t += trozos[azar() % trozos.size()];
        return t;
    };
    for (int i = 0; i < 3000; ++i) {
        const QByteArray a = texto(), b = texto();
        bool ascii = true;
        for (char x : a + b) ascii = ascii && static_cast<unsigned char>(x) < 0x80;
        int esperado;
        if (ascii) {
            const int r = a.toLower().compare(b.toLower());
            esperado = r ? (r < 0 ? -1 : 1) : (a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1));
        } else {
            const int r = QString::compare(QString::fromUtf8(a), QString::fromUtf8(b), Qt::CaseInsensitive);
            esperado = r ? (r < 0 ? -1 : 1) : 0;
        }
        const int dado = bd->valor_consulta(QStringLiteral("SELECT (CAST(?1 AS TEXT) > CAST(?2 AS TEXT) COLLATE NOCASE)"
                                                           " - (CAST(?1 AS TEXT) < CAST(?2 AS TEXT) COLLATE NOCASE)"),
                                            {a, b})
                             .toInt();
        ASSERT_EQ(dado, esperado) << a.toHex().toStdString() << " " << b.toHex().toStdString();
    }
}

// What the byte-wise paths take from Qt's folding: only A-Z change in ASCII, into a-z, a folded
// character folds to itself, and nothing from U+3000 on folds into ASCII.
TEST_F(TextoSinMayusculas, QtFoldsAsciiLettersOnlyAndOnce) {
    for (char32_t c = 0; c < 0x80; ++c)
        ASSERT_EQ(QChar::toCaseFolded(c), c >= 'A' && c <= 'Z' ? c + 32 : c) << unsigned(c);
    for (char32_t c = 0; c < 0x110000; ++c)
        if (c < 0xD800 || c > 0xDFFF) {
            ASSERT_EQ(QChar::toCaseFolded(QChar::toCaseFolded(c)), QChar::toCaseFolded(c)) << unsigned(c);
            // From U+3000 on nothing folds into ASCII (the collation orders such a character
            // after an ASCII one without Qt).
            if (c >= 0x3000) {
                ASSERT_GE(QChar::toCaseFolded(c), 0x80u) << unsigned(c);
            }
        }
}

}  // namespace
