#include "core/data/TextoSinMayusculas.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Both work on the UTF-8 bytes SQLite holds wherever the result cannot differ from folding both
// texts as QString folds them, which is the rule; only the rare text that is not well-formed
// UTF-8 is made a QString, as Qt reads it.

namespace tarnex::detalle {

namespace {

constexpr std::size_t Ninguna = static_cast<std::size_t>(-1);

constexpr std::array<unsigned char, 256> tabla_ascii() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
    return t;
}
// An ASCII byte folded (QChar folds only A-Z there); any other byte as it is.
constexpr std::array<unsigned char, 256> PliegueAscii = tabla_ascii();

char* escribe_utf8(char* o, char32_t c) {
    if (c < 0x80) {
        *o++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (c >> 18));
        *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}

// What QChar's folding of the whole of Unicode tells, worked out once per process (a few ms): the
// fold of every code point below U+0800 (accented Latin, Greek, Cyrillic), so that those letters
// fold without a call each; the code points outside ASCII that fold into it (U+017F to "s",
// U+212A to "k"); and the folds that more than one code point gives ("a" from "A", "ñ" from "Ñ").
struct Pliegues {
    std::array<char32_t, 0x800> bajos{};
    std::vector<std::string> a_ascii;        // UTF-8 of each code point outside ASCII folding into it
    std::array<bool, 128> ascii_de_otros{};  // ASCII that such a code point folds to
    std::vector<char32_t> con_varias;        // sorted
    // (fold, code point) for every code point that folds to another one, sorted.
    std::vector<std::pair<char32_t, char32_t>> inversos;
};

const Pliegues& pliegues() {
    static const Pliegues p = [] {
        Pliegues r;
        for (char32_t c = 0; c < 0x110000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const char32_t f = QChar::toCaseFolded(c);
            if (c < 0x800) r.bajos[c] = f;
            if (f == c) continue;
            r.con_varias.push_back(f);
            r.inversos.emplace_back(f, c);
            if (f < 0x80 && c >= 0x80) {
                char b[4];
                r.a_ascii.emplace_back(b, escribe_utf8(b, c));
                r.ascii_de_otros[f] = true;
            }
        }
        std::sort(r.inversos.begin(), r.inversos.end());
        std::sort(r.con_varias.begin(), r.con_varias.end());
        r.con_varias.erase(std::unique(r.con_varias.begin(), r.con_varias.end()), r.con_varias.end());
        return r;
    }();
    return p;
}

char32_t pliega(char32_t c) {
    return c < 0x800 ? pliegues().bajos[c] : QChar::toCaseFolded(c);
}

// One code point of well-formed UTF-8 (RFC 3629: no overlong form, no surrogate, nothing past
// U+10FFFF) at t[i], which is not ASCII; its length, or 0 for anything else.
int lee_utf8(const unsigned char* t, std::size_t n, std::size_t i, char32_t& c) {
    c = t[i];
    int largo;
    if (c >= 0xC2 && c <= 0xDF) largo = 2, c &= 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) largo = 3, c &= 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) largo = 4, c &= 0x07;
    else return 0;
    if (i + static_cast<std::size_t>(largo) > n) return 0;
    for (int k = 1; k < largo; ++k) {
        if ((t[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (t[i + static_cast<std::size_t>(k)] & 0x3F);
    }
    if ((largo == 3 && c < 0x800) || (largo == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return largo;
}

// Well-formed UTF-8 folded a code point at a time into `d` (room for 2n + 4 bytes): the bytes
// written, or Ninguna for anything else.
std::size_t pliega_utf8(const unsigned char* t, std::size_t n, char* d) {
    char* o = d;
    for (std::size_t i = 0; i < n;) {
        if (t[i] < 0x80) {
            *o++ = static_cast<char>(PliegueAscii[t[i++]]);
            continue;
        }
        char32_t c;
        const int largo = lee_utf8(t, n, i, c);
        if (!largo) return Ninguna;
        i += static_cast<std::size_t>(largo);
        o = escribe_utf8(o, pliega(c));
    }
    return static_cast<std::size_t>(o - d);
}

// The same folding into UTF-16 for the general matcher, into a buffer kept for the thread; null
// for text that is not well-formed UTF-8.
const std::u16string* plegado_utf16(const unsigned char* t, std::size_t n) {
    thread_local std::u16string f;
    f.clear();
    for (std::size_t i = 0; i < n;) {
        char32_t c = t[i];
        if (c < 0x80) {
            f += static_cast<char16_t>(PliegueAscii[c]);
            ++i;
            continue;
        }
        const int largo = lee_utf8(t, n, i, c);
        if (!largo) return nullptr;
        i += static_cast<std::size_t>(largo);
        const char32_t m = pliega(c);
        if (m > 0xFFFF) {
            f += QChar::highSurrogate(m);
            f += QChar::lowSurrogate(m);
        } else {
            f += static_cast<char16_t>(m);
        }
    }
    return &f;
}

QString texto_plegado(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v))
        .toCaseFolded();
}

// LIKE with "%" and "_" (and an optional escape character) on folded texts.
bool coincide_patron(QStringView texto, QStringView patron, QChar escape) {
    qsizetype t = 0, p = 0, estrella = -1, marca = 0;
    while (t < texto.size()) {
        if (p < patron.size()) {
            QChar c = patron[p];
            const bool escapado = !escape.isNull() && c == escape && p + 1 < patron.size();
            if (escapado) c = patron[p + 1];
            if (!escapado && c == QLatin1Char('%')) {
                estrella = ++p;
                marca = t;
                continue;
            }
            if ((!escapado && c == QLatin1Char('_')) || c == texto[t]) {
                p += escapado ? 2 : 1;
                ++t;
                continue;
            }
        }
        if (estrella < 0) return false;
        p = estrella;
        t = ++marca;
    }
    while (p < patron.size() && patron[p] == QLatin1Char('%')) ++p;
    return p == patron.size();
}

// A literal piece of a pattern, folded, in UTF-8.
struct Trozo {
    std::string texto;
    // Every character ASCII or one that no other folds to ("5", "€", not "ñ"): the piece is found
    // in the text's own bytes, ASCII letters of either case.
    bool directo = true;
    // The longest run of its characters that a text holding the piece must hold in its bytes: as
    // they are (characters that no other one folds to: "5", "€") or, with `ancla_ascii`, ASCII
    // letters of either case; empty when there is none.
    std::string ancla;
    bool ancla_ascii = false;
    // The UTF-8 of every code point that folds to its first character outside ASCII that others
    // fold to ("ñ" and "Ñ" for "ñ"): a text holding the piece holds one of them in its bytes.
    std::vector<std::string> variantes;
};

// The folded pattern and its escape, kept by SQLite beside a constant pattern for the whole
// statement: a search folds its pattern once, not once per row.
struct PatronPlegado {
    QString patron;
    QChar escape;
    QByteArray escape_texto;
    // Literal pieces between "%" (no "_"): matched piece by piece on the bytes, the first one at
    // the start unless the pattern starts with "%", the last one at the end unless it ends with
    // one; `exacto` without any "%" (the whole text).
    bool por_trozos = false;
    bool exacto = false;
    bool fijo_inicio = false, fijo_fin = false;
    std::vector<Trozo> trozos;
    bool directo = true;  // every piece
    bool con_letras_de_otros = false;  // an ASCII letter that a code point outside ASCII folds to
};

// Whether a text holding the folded character `c` holds it as it is: no other code point folds to
// it, and Qt's reading of bytes that are not UTF-8 neither gives it (U+FFFD) nor drops it (U+FEFF).
bool sin_otras(char32_t c) {
    const Pliegues& pl = pliegues();
    return c != 0xFFFD && c != 0xFEFF && !std::binary_search(pl.con_varias.begin(), pl.con_varias.end(), c);
}

void prepara_ancla(Trozo& z, const QString& pieza) {
    const Pliegues& pl = pliegues();
    std::string fija, ascii, mejor_fija, mejor_ascii;
    for (char32_t c : pieza.toUcs4()) {
        z.directo = z.directo && (c < 0x80 || sin_otras(c));
        if (sin_otras(c)) {
            char b[4];
            fija.append(b, escribe_utf8(b, c));
            if (fija.size() > mejor_fija.size()) mejor_fija = fija;
        } else {
            fija.clear();
        }
        if (c < 0x80 && !pl.ascii_de_otros[c]) {
            ascii += static_cast<char>(c);
            if (ascii.size() > mejor_ascii.size()) mejor_ascii = ascii;
        } else {
            ascii.clear();
        }
    }
    z.ancla_ascii = mejor_ascii.size() > mejor_fija.size();
    z.ancla = z.ancla_ascii ? mejor_ascii : mejor_fija;
    for (char32_t c : pieza.toUcs4()) {
        if (c < 0x80 || sin_otras(c) || c == 0xFFFD || c == 0xFEFF) continue;
        char b[4];
        z.variantes.emplace_back(b, escribe_utf8(b, c));
        for (auto i = std::lower_bound(pl.inversos.begin(), pl.inversos.end(), std::make_pair(c, char32_t(0)));
             i != pl.inversos.end() && i->first == c; ++i)
            z.variantes.emplace_back(b, escribe_utf8(b, i->second));
        break;
    }
}

void agrega_trozo(PatronPlegado& p, const QString& pieza) {
    const Pliegues& pl = pliegues();
    Trozo z;
    const QByteArray u = pieza.toUtf8();
    z.texto.assign(u.constData(), static_cast<std::size_t>(u.size()));
    for (QChar c : pieza)
        if (c.unicode() < 0x80 && pl.ascii_de_otros[c.unicode()]) p.con_letras_de_otros = true;
    prepara_ancla(z, pieza);
    p.directo = p.directo && z.directo;
    p.trozos.push_back(std::move(z));
}

// An escape that is itself a wildcard: a "contains" pattern is read as the search has always
// read it (the first "%" a wildcard, the text up to the first "%" not escaped, then only "%"),
// any other through the general matcher.
void prepara_contiene_con_comodin(PatronPlegado& p) {
    const QString& t = p.patron;
    if (t.size() < 2 || t.front() != QLatin1Char('%')) return;
    QString literal;
    qsizetype i = 1;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == p.escape && i + 1 < t.size()) {
            literal += t[++i];
            continue;
        }
        if (c == QLatin1Char('_')) return;
        if (c == QLatin1Char('%')) break;
        literal += c;
    }
    if (i >= t.size()) return;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] != QLatin1Char('%')) return;
    p.por_trozos = true;
    if (!literal.isEmpty()) agrega_trozo(p, literal);
}

// Fills the piece form of a folded pattern when it has one.
void prepara_trozos(PatronPlegado& p) {
    if (p.escape == QLatin1Char('%') || p.escape == QLatin1Char('_')) return prepara_contiene_con_comodin(p);
    std::vector<QString> piezas(1);
    const QString& t = p.patron;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (!p.escape.isNull() && c == p.escape && i + 1 < t.size()) {
            piezas.back() += t[++i];
            continue;
        }
        if (c == QLatin1Char('_')) return;
        if (c == QLatin1Char('%'))
            piezas.emplace_back();
        else
            piezas.back() += c;
    }
    p.por_trozos = true;
    p.exacto = piezas.size() == 1;
    p.fijo_inicio = p.exacto || !piezas.front().isEmpty();
    p.fijo_fin = p.exacto || !piezas.back().isEmpty();
    for (const QString& pieza : piezas)
        if (!pieza.isEmpty() || p.exacto) agrega_trozo(p, pieza);
}

// Pieces compared with the text's own bytes, ASCII letters of either case, other bytes as they are.
struct SobreBytes {
    static bool igual(const unsigned char* t, const std::string& l) {
        for (std::size_t j = 0; j < l.size(); ++j)
            if (PliegueAscii[t[j]] != static_cast<unsigned char>(l[j])) return false;
        return true;
    }
    static std::size_t busca(const unsigned char* t, std::size_t n, const std::string& l) {
        const std::size_t m = l.size();
        if (m > n) return Ninguna;
        const auto c = static_cast<unsigned char>(l[0]);
        const unsigned char mayuscula = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
        const unsigned char* const fin = t + (n - m) + 1;  // where the piece may start
        for (const unsigned char* p = t; p < fin;) {
            const unsigned char* q = nullptr;
            if (fin - p < 64) {
                // A short text: one pass beats two searches of the library.
                for (; p < fin && !q; ++p)
                    if (PliegueAscii[*p] == c) q = p;
            } else {
                q = static_cast<const unsigned char*>(std::memchr(p, c, static_cast<std::size_t>(fin - p)));
                if (mayuscula != c) {
                    const auto hasta = static_cast<std::size_t>((q ? q : fin) - p);
                    if (auto* r = static_cast<const unsigned char*>(std::memchr(p, mayuscula, hasta))) q = r;
                }
            }
            if (!q) return Ninguna;
            bool si = true;
            for (std::size_t j = 1; j < m && si; ++j) si = PliegueAscii[q[j]] == static_cast<unsigned char>(l[j]);
            if (si) return static_cast<std::size_t>(q - t);
            p = q + 1;
        }
        return Ninguna;
    }
};

// Pieces compared with the folded text's bytes.
struct SobrePlegado {
    static bool igual(const unsigned char* t, const std::string& l) { return std::memcmp(t, l.data(), l.size()) == 0; }
    static std::size_t busca(const unsigned char* t, std::size_t n, const std::string& l) {
        const void* q = memmem(t, n, l.data(), l.size());
        return q ? static_cast<std::size_t>(static_cast<const unsigned char*>(q) - t) : Ninguna;
    }
};

// The pieces in order, each as early as it can be: any text that matches has them so.
template <class C>
bool casa_trozos(const PatronPlegado& p, const unsigned char* t, std::size_t n) {
    const std::vector<Trozo>& z = p.trozos;
    if (p.exacto) return n == z[0].texto.size() && C::igual(t, z[0].texto);
    std::size_t ini = 0, fin = n, i = 0, k = z.size();
    if (p.fijo_inicio) {
        const std::string& l = z[0].texto;
        if (l.size() > n || !C::igual(t, l)) return false;
        ini = l.size();
        i = 1;
    }
    if (p.fijo_fin) {
        const std::string& l = z[k - 1].texto;
        if (l.size() > fin - ini || !C::igual(t + fin - l.size(), l)) return false;
        fin -= l.size();
        --k;
    }
    for (; i < k; ++i) {
        const std::string& l = z[i].texto;
        const std::size_t en = C::busca(t + ini, fin - ini, l);
        if (en == Ninguna) return false;
        ini += en + l.size();
    }
    return true;
}

// Whether the text holds one of `variantes` (UTF-8 of whole code points); they mostly share
// their first byte ("ñ" and "Ñ" both start with 0xC3), which one pass looks for.
bool tiene_alguna(const unsigned char* t, std::size_t n, const std::vector<std::string>& variantes) {
    const auto primero = static_cast<unsigned char>(variantes.front()[0]);
    for (const std::string& v : variantes)
        if (static_cast<unsigned char>(v[0]) != primero) {
            for (const std::string& w : variantes)
                if (memmem(t, n, w.data(), w.size())) return true;
            return false;
        }
    for (const unsigned char* p = t; p < t + n;) {
        p = static_cast<const unsigned char*>(std::memchr(p, primero, static_cast<std::size_t>(t + n - p)));
        if (!p) return false;
        const auto queda = static_cast<std::size_t>(t + n - p);
        for (const std::string& v : variantes)
            if (v.size() <= queda && std::memcmp(p + 1, v.data() + 1, v.size() - 1) == 0) return true;
        ++p;
    }
    return false;
}

bool tiene_de_otros(const unsigned char* t, std::size_t n) {
    for (const std::string& s : pliegues().a_ascii)
        if (memmem(t, n, s.data(), s.size())) return true;
    return false;
}

bool casa_por_trozos(const PatronPlegado& p, const unsigned char* t, std::size_t n, sqlite3_value* v) {
    if (p.directo) {
        // A character of the folded text is the same bytes of the text (an ASCII letter of
        // either case), in the same place among its neighbours, also where Qt reads bytes that
        // are not UTF-8; unless a code point outside ASCII folds to it, or Qt drops a byte-order
        // mark before it.
        const bool de_otros = p.con_letras_de_otros && tiene_de_otros(t, n);
        const bool marca = p.fijo_inicio && n >= 3 && t[0] == 0xEF && t[1] == 0xBB && t[2] == 0xBF;
        if (!de_otros && !marca) return casa_trozos<SobreBytes>(p, t, n);
    } else {
        for (const Trozo& z : p.trozos) {
            // The variants first: one byte looked for, seldom more.
            if (!z.variantes.empty() && !tiene_alguna(t, n, z.variantes)) return false;
            if (z.ancla.empty()) continue;
            const std::size_t en = z.ancla_ascii ? SobreBytes::busca(t, n, z.ancla) : SobrePlegado::busca(t, n, z.ancla);
            if (en == Ninguna) return false;
        }
    }
    char local[512];
    thread_local std::string grande;
    char* d = local;
    if (2 * n + 4 > sizeof(local)) {
        grande.resize(2 * n + 4);
        d = grande.data();
    }
    const std::size_t m = pliega_utf8(t, n, d);
    if (m == Ninguna) {
        const QByteArray leido = texto_plegado(v).toUtf8();  // as Qt reads it
        return casa_trozos<SobrePlegado>(p, reinterpret_cast<const unsigned char*>(leido.constData()),
                                         static_cast<std::size_t>(leido.size()));
    }
    return casa_trozos<SobrePlegado>(p, reinterpret_cast<const unsigned char*>(d), m);
}

bool casa_general(const PatronPlegado& p, const unsigned char* t, std::size_t n, sqlite3_value* v) {
    if (const std::u16string* f = plegado_utf16(t, n)) return coincide_patron(QStringView(*f), p.patron, p.escape);
    return coincide_patron(texto_plegado(v), p.patron, p.escape);
}

// False when the escape is not one character.
bool prepara(PatronPlegado& p, int argc, sqlite3_value** args, const char* escape, int escape_n) {
    if (argc == 3) {
        const QString e = texto_plegado(args[2]);
        if (e.size() != 1) return false;
        p.escape = e[0];
    }
    p.patron = texto_plegado(args[0]);
    p.escape_texto = QByteArray(escape ? escape : "", escape_n);
    prepara_trozos(p);
    return true;
}

}  // namespace

int compara_sin_mayusculas(void*, int n1, const void* a, int n2, const void* b) {
    const auto* p1 = static_cast<const unsigned char*>(a);
    const auto* p2 = static_cast<const unsigned char*>(b);
    // While both are ASCII, the built-in order: lower-case fold, then length. Past the first
    // byte outside it, Qt's comparison of the folded texts.
    const int n = std::min(n1, n2);
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char c1 = p1[i], c2 = p2[i];
        if ((c1 | c2) >= 0x80) {
            // An ASCII byte against a character from U+3000 on (a lead byte from 0xE3; an invalid
            // byte reads as U+FFFD), which no folding brings into ASCII: the ASCII side comes
            // first, as Qt would say, with no text made. The upper bound of a range of starts
            // ("...\uFFFF") meets this at every row. What may be a byte-order mark leading a text
            // is left to Qt, which drops it.
            if (c1 < 0x80 && c2 >= 0xE3 && (i > 0 || c2 != 0xEF)) return -1;
            if (c2 < 0x80 && c1 >= 0xE3 && (i > 0 || c1 != 0xEF)) return 1;
            break;
        }
        if (c1 == c2) continue;
        const unsigned char f1 = PliegueAscii[c1], f2 = PliegueAscii[c2];
        if (f1 != f2) return f1 < f2 ? -1 : 1;
    }
    if (i == n) {
        // The shorter is a start of the other; the longer is longer for Qt too, unless all it
        // has is a byte-order mark that Qt drops.
        const unsigned char* resto = n1 > n2 ? p1 : p2;
        if (n > 0 || std::max(n1, n2) < 3 || resto[0] != 0xEF) return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    }
    const int r = QString::compare(QString::fromUtf8(static_cast<const char*>(a), n1),
                                   QString::fromUtf8(static_cast<const char*>(b), n2), Qt::CaseInsensitive);
    return r == 0 ? 0 : (r < 0 ? -1 : 1);
}

void funcion_like(sqlite3_context* ctx, int argc, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The escape's bytes compared in place: no new string per row.
    const char* escape = argc == 3 ? reinterpret_cast<const char*>(sqlite3_value_text(args[2])) : nullptr;
    const int escape_n = argc == 3 ? sqlite3_value_bytes(args[2]) : 0;
    auto* p = static_cast<PatronPlegado*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<PatronPlegado> propio;
    if (!p || p->escape_texto.size() != escape_n ||
        (escape_n > 0 && std::memcmp(p->escape_texto.constData(), escape, static_cast<std::size_t>(escape_n)) != 0)) {
        auto nuevo = std::make_unique<PatronPlegado>();
        if (!prepara(*nuevo, argc, args, escape, escape_n)) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        PatronPlegado* dado = nuevo.get();
        sqlite3_set_auxdata(ctx, 0, nuevo.release(), [](void* x) { delete static_cast<PatronPlegado*>(x); });
        p = static_cast<PatronPlegado*>(sqlite3_get_auxdata(ctx, 0));
        if (p != dado) {
            // SQLite let it go at once (no memory for it): this row's own.
            propio = std::make_unique<PatronPlegado>();
            prepara(*propio, argc, args, escape, escape_n);
            p = propio.get();
        }
    }
    const auto* t = reinterpret_cast<const unsigned char*>(sqlite3_value_text(args[1]));
    if (!t) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const auto n = static_cast<std::size_t>(sqlite3_value_bytes(args[1]));
    const bool si = p->por_trozos ? casa_por_trozos(*p, t, n, args[1]) : casa_general(*p, t, n, args[1]);
    sqlite3_result_int(ctx, si ? 1 : 0);
}

}  // namespace tarnex::detalle
