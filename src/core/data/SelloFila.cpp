#include "core/data/SelloFila.h"

#include "core/data/FilasPreparadas.h"
#include "core/data/ClaseValor.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/FilaConsulta.h"
#include "core/data/Recordset.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QVariant>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace tarnex {

namespace detalle {

void sello_hex(std::string_view texto, std::string_view cola, char (&hex)[32]) {
    thread_local QCryptographicHash md5(QCryptographicHash::Md5);
    md5.reset();
    md5.addData(QByteArrayView(texto.data(), static_cast<qsizetype>(texto.size())));
    if (!cola.empty()) md5.addData(QByteArrayView(cola.data(), static_cast<qsizetype>(cola.size())));
    const QByteArrayView r = md5.resultView();
    static constexpr char digitos[] = "0123456789ABCDEF";
    // The digest (16 bytes) and its digits in local arrays of fixed size: written through `hex`
    // one by one, the digest would be read again after every digit. Each byte's two digits at once.
    Q_ASSERT(r.size() == 16);
    static constexpr auto pares = [] {
        std::array<std::array<char, 2>, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = {digitos[c >> 4], digitos[c & 0xF]};
        return t;
    }();
    unsigned char d[16];
    std::memcpy(d, r.data(), sizeof d);
    char h[32];
    for (std::size_t i = 0; i < sizeof d; ++i) std::memcpy(h + 2 * i, pares[d[i]].data(), 2);
    std::memcpy(hex, h, sizeof h);
}

QString sello_hex(std::string_view texto, const QString& cola) {
    const QByteArray c = cola.toUtf8();
    char hex[32];
    sello_hex(texto, std::string_view(c.constData(), static_cast<std::size_t>(c.size())), hex);
    return QString::fromLatin1(hex, 32);
}

}  // namespace detalle

namespace {

// Room enough for any text escribe_doble writes.
constexpr std::size_t LargoDoble = 32;

// Two digits, or four for a year, at `o`; the end.
char* escribe_digitos(char* o, int v, int cuantos) {
    for (int i = cuantos - 1; i >= 0; --i) {
        o[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return o + cuantos;
}

// A real number that is not whole, or is past the whole numbers written as digits.
char* escribe_fraccion(char* o, double d) {
    // The shortest text that reads back the same, decimal comma. An amount of up to four
    // decimals is written here: below 1e9 at most one decimal of so few places reads back
    // as `d` (they lie further apart than the doubles there), and the first count of places
    // that gives one gives the shortest text, which Qt writes without an exponent from 0.01 on.
    const double a = std::fabs(d);
    if (a >= 0.01 && a < 1e9) {
        static constexpr double Potencias[] = {10, 100, 1000, 10000};
        for (int k = 0; k < 4; ++k) {
            const double m = std::round(a * Potencias[k]);
            if (m / Potencias[k] != a) continue;
            const auto cifras = static_cast<long long>(m);
            const auto p = static_cast<long long>(Potencias[k]);
            if (d < 0) *o++ = '-';
            o = std::to_chars(o, o + LargoDoble, cifras / p).ptr;
            *o++ = ',';
            return escribe_digitos(o, static_cast<int>(cifras % p), k + 1);
        }
    }
    const QString t = QString::number(d, 'g', QLocale::FloatingPointShortest);
    for (qsizetype k = 0; k < t.size() && k < static_cast<qsizetype>(LargoDoble); ++k) {
        const char c = static_cast<char>(t[k].unicode());  // ASCII only
        *o++ = c == '.' ? ',' : c;
    }
    return o;
}

// A whole number's digits at `o` (24 bytes of room); the end. The one and two digits of
// counts, rates and line numbers without the general routine.
[[gnu::always_inline]] inline char* escribe_entero(char* o, long long v) {
    if (static_cast<unsigned long long>(v) < 100) {
        if (v < 10) {
            *o = static_cast<char>('0' + v);
            return o + 1;
        }
        o[0] = static_cast<char>('0' + v / 10);
        o[1] = static_cast<char>('0' + v % 10);
        return o + 2;
    }
    return std::to_chars(o, o + 24, v).ptr;
}

// A real number's text in a seal, at `o` (LargoDoble bytes of room); the end.
[[gnu::always_inline]] inline char* escribe_doble(char* o, double d) {
    // A whole number below 1e15 (no NaN or infinity passes the bound): its digits.
    if (std::fabs(d) < 1e15) {
        const auto entero = static_cast<long long>(d);
        if (static_cast<double>(entero) == d) return escribe_entero(o, entero);
    }
    return escribe_fraccion(o, d);
}

// The seal's text is made as UTF-8 straight into one buffer kept by the thread: each value's
// text, then U+001F. Every value's text is followed by that (plain ASCII) separator, so the
// text converted piece by piece is the same bytes as the whole text converted at once.
class TextoSello {
public:
    TextoSello() : b_(comun()) { b_.clear(); }
    // Appends to `b`, as it stands.
    explicit TextoSello(std::string& b) : b_(b) {}

    void separador() { b_.push_back('\x1F'); }

    std::size_t tam() const { return b_.size(); }
    const std::string& hecho() const { return b_; }
    void anade(const std::string& t, std::size_t desde, std::size_t cuantos) { b_.append(t, desde, cuantos); }
    void anade(std::string_view t) { b_.append(t); }

    void texto(const QString& s) {
        // Plain ASCII is copied as it is; anything else takes the whole text's UTF-8 instead.
        const std::size_t desde = b_.size();
        b_.resize(desde + static_cast<std::size_t>(s.size()));
        if (detalle::copia_ascii(s, b_.data() + desde)) return;
        b_.resize(desde);
        const QByteArray u = s.toUtf8();
        b_.append(u.constData(), static_cast<std::size_t>(u.size()));
    }

    void entero(long long v) {
        char t[24];
        const auto r = std::to_chars(t, t + sizeof t, v);
        b_.append(t, static_cast<std::size_t>(r.ptr - t));
    }

    // A whole number and the separator, in one go.
    void entero_separado(long long v) {
        char t[24];
        auto r = std::to_chars(t, t + sizeof t - 1, v);
        *r.ptr++ = '\x1F';
        b_.append(t, static_cast<std::size_t>(r.ptr - t));
    }

    void sin_signo(unsigned long long v) {
        char t[24];
        const auto r = std::to_chars(t, t + sizeof t, v);
        b_.append(t, static_cast<std::size_t>(r.ptr - t));
    }

    // Two digits, or four for a year.
    void digitos(int v, int cuantos) {
        char t[4];
        for (int i = cuantos - 1; i >= 0; --i) {
            t[i] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        b_.append(t, static_cast<std::size_t>(cuantos));
    }

    // dd/MM/yyyy, for the years that take four digits; false for any other date.
    bool fecha(const QDate& d) {
        if (!d.isValid()) return false;
        int a = 0, m = 0, dia = 0;
        d.getDate(&a, &m, &dia);
        if (a < 1 || a > 9999) return false;
        digitos(dia, 2);
        b_.push_back('/');
        digitos(m, 2);
        b_.push_back('/');
        digitos(a, 4);
        return true;
    }

    void doble(double d) {
        char t[LargoDoble];
        b_.append(t, static_cast<std::size_t>(escribe_doble(t, d) - t));
    }

    void valor(const QVariant& v) {
        if (!v.isValid() || v.isNull()) return;
        switch (v.typeId()) {
            case QMetaType::Bool:
                b_.append(v.toBool() ? "Verdadero" : "Falso");
                return;
            case QMetaType::Double:
                doble(*static_cast<const double*>(v.constData()));
                return;
            case QMetaType::Float:
                doble(static_cast<double>(*static_cast<const float*>(v.constData())));
                return;
            case QMetaType::Int:
                entero(*static_cast<const int*>(v.constData()));
                return;
            case QMetaType::LongLong:
                entero(*static_cast<const qlonglong*>(v.constData()));
                return;
            case QMetaType::Short:
                entero(*static_cast<const short*>(v.constData()));
                return;
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::UShort:
                sin_signo(v.toULongLong());
                return;
            case QMetaType::QString:
                texto(*static_cast<const QString*>(v.constData()));
                return;
            case QMetaType::QDate:
                if (!fecha(*static_cast<const QDate*>(v.constData())))
                    texto(v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
                return;
            case QMetaType::QDateTime: {
                const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
                if (dt.isValid()) {
                    const QDate d = dt.date();
                    const QTime h = dt.time();
                    if (d.year() >= 1 && d.year() <= 9999 && h.isValid() && fecha(d)) {
                        b_.push_back(' ');
                        digitos(h.hour(), 2);
                        b_.push_back(':');
                        digitos(h.minute(), 2);
                        b_.push_back(':');
                        digitos(h.second(), 2);
                        return;
                    }
                }
                texto(dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
                return;
            }
            default:
                texto(v.toString());
                return;
        }
    }

    // The MD5 of the text and `cola`, 32 upper-case hexadecimal digits.
    QString sello(const QString& cola) { return detalle::sello_hex(b_, cola); }
    void sello(const QString& cola, char (&h)[32]) {
        texto(cola);
        detalle::sello_hex(b_, {}, h);
    }

private:
    // Kept for the thread's next seal: its room is reserved once.
    static std::string& comun() {
        thread_local std::string b;
        return b;
    }
    std::string& b_;
};

}  // namespace

namespace {
// A row's values into the seal's text, `omitido` left out; with `limites`, where each value's piece
// starts (and, last, where the text ends).
void escribe_valores(TextoSello& t, const std::vector<QVariant>& valores, int omitido,
                     std::vector<std::uint32_t>* limites = nullptr) {
    for (std::size_t i = 0; i < valores.size(); ++i) {
        if (limites) limites->push_back(static_cast<std::uint32_t>(t.tam()));
        if (static_cast<int>(i) == omitido) continue;
        t.valor(valores[i]);
        t.separador();
    }
    if (limites) limites->push_back(static_cast<std::uint32_t>(t.tam()));
}
}  // namespace

namespace {

// Whether `n` bytes at `p` are UTF-8 that Qt reads and writes back byte for byte: no overlong
// form, no surrogate, nothing past U+10FFFF, no byte-order mark (anything else is left to Qt).
bool utf8_intacto(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        // Plain ASCII eight bytes at a time.
        if (n - i >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, sizeof w);
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t largo = 0;
        char32_t u = 0, minimo = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            largo = 2;
            u = c & 0x1F;
            minimo = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            largo = 3;
            u = c & 0x0F;
            minimo = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            largo = 4;
            u = c & 0x07;
            minimo = 0x10000;
        } else {
            return false;
        }
        if (n - i < largo) return false;
        for (std::size_t k = 1; k < largo; ++k) {
            const unsigned char d = p[i + k];
            if ((d & 0xC0) != 0x80) return false;
            u = (u << 6) | (d & 0x3F);
        }
        if (u < minimo || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFEFF) return false;
        i += largo;
    }
    return true;
}

}  // namespace

namespace detalle {

void TextoEnCurso::crece(std::size_t k) {
    b.resize(std::max(2 * b.size(), n + k + 256));
}

void anade_texto_valor(std::string& texto, const QVariant& v) {
    TextoSello t(texto);
    t.valor(v);
    t.separador();
}

namespace {

// The column as the typed reader reads it (the value lee_valor reads, by clase_valor's rule),
// its text as TextoSello::valor writes that value, each piece written in place with its
// separator; a Yes/No field, which that reader leaves to lee_valor, here when it is stored as a
// number or not at all. The values are set in place where the row before left one of their type.
// False, with nothing appended, for a value left to lee_valor.
[[gnu::always_inline]] inline bool anade_columna(TextoEnCurso& texto, sqlite3_value* v, TipoCampo tipo,
                                                 QVariant* valor) {
    constexpr char Sep = '\x1F';
    const int clase = sqlite3_value_type(v);
    if (tipo == TipoCampo::SiNo) {
        if (clase != SQLITE_NULL && clase != SQLITE_INTEGER) return false;
        const bool b = clase == SQLITE_INTEGER && sqlite3_value_int64(v) != 0;
        static constexpr char Si[] = "Verdadero\x1F", No[] = "Falso\x1F";
        const std::size_t largo = b ? sizeof Si - 1 : sizeof No - 1;
        std::memcpy(texto.sitio(largo), b ? Si : No, largo);
        texto.n += largo;
        if (valor) valor->setValue(b);
        return true;
    }
    qint64 n = 0;
    double d = 0;
    const char* p = nullptr;
    int bytes = 0;
    const char* fecha = nullptr;
    switch (clase_valor_en_linea(v, clase, tipo, n, d, p, bytes, &fecha)) {
        case FilaConsulta::Nulo:
            *texto.sitio(1) = Sep;
            ++texto.n;
            if (valor) *valor = QVariant();
            return true;
        case FilaConsulta::Texto: {
            const auto largo = static_cast<std::size_t>(bytes);
            if (!p || !utf8_intacto(reinterpret_cast<const unsigned char*>(p), largo)) return false;
            char* o = texto.sitio(largo + 1);
            std::memcpy(o, p, largo);
            o[largo] = Sep;
            texto.n += largo + 1;
            if (valor) valor->setValue(QString::fromUtf8(p, static_cast<qsizetype>(largo)));
            return true;
        }
        case FilaConsulta::Fecha: {
            // dd/MM/yyyy from the stored digits of a valid date of four-digit years.
            const char t[11] = {fecha[8], fecha[9], '/', fecha[5], fecha[6], '/',
                                fecha[0], fecha[1], fecha[2], fecha[3], Sep};
            std::memcpy(texto.sitio(sizeof t), t, sizeof t);
            texto.n += sizeof t;
            if (valor) valor->setValue(QDate::fromJulianDay(n));
            return true;
        }
        case FilaConsulta::Entero: {
            char* o = escribe_entero(texto.sitio(LargoDoble + 1), n);
            *o++ = Sep;
            texto.n = static_cast<std::size_t>(o - texto.b.data());
            if (valor) {
                if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                    valor->setValue(static_cast<int>(n));
                else
                    valor->setValue(static_cast<qlonglong>(n));
            }
            return true;
        }
        case FilaConsulta::Doble: {
            char* o = escribe_doble(texto.sitio(LargoDoble + 1), d);
            *o++ = Sep;
            texto.n = static_cast<std::size_t>(o - texto.b.data());
            if (valor) valor->setValue(d);
            return true;
        }
        case FilaConsulta::Otro:
            break;
    }
    return false;
}

}  // namespace

std::size_t anade_texto_columnas(TextoEnCurso& texto, const ColumnasSello& f, std::size_t desde) {
    for (std::size_t i = desde; i < f.n; ++i) {
        f.limites[i] = static_cast<std::uint32_t>(texto.n);
        if (i == f.omitida) [[unlikely]]
            return i;
        if (!anade_columna(texto, sqlite3_column_value(f.st, f.primera + static_cast<int>(i)), f.tipos[i],
                           f.leida[i] ? &f.valores[i] : nullptr)) [[unlikely]]
            return i;
    }
    return f.n;
}

}  // namespace detalle

QString sello_valores(const std::vector<QVariant>& valores, int omitido, const QString& cola) {
    TextoSello t;
    escribe_valores(t, valores, omitido);
    return t.sello(cola);
}

TextoSelloFila texto_sello_valores(const std::vector<QVariant>& valores, int omitido) {
    TextoSello t;
    TextoSelloFila r;
    r.limites.reserve(valores.size() + 1);
    escribe_valores(t, valores, omitido, &r.limites);
    r.texto = t.hecho();
    return r;
}

QString sello_de_texto(const TextoSelloFila& t, const QString& cola) {
    TextoSello s;
    s.anade(t.texto, 0, t.texto.size());
    return s.sello(cola);
}

QString sello_con_cambios(const TextoSelloFila& t, std::vector<std::pair<int, QVariant>> cambios,
                          const QString& cola) {
    char h[32];
    sello_con_cambios(t, std::move(cambios), cola, h);
    return QString::fromLatin1(h, 32);
}

namespace {

// The row's text with the pieces of the positions given (in order) written in place of theirs by
// `escribe`: the omitted value has no piece (every other one has at least its separator); a
// position given twice takes its first value.
template <typename Cambios, typename Escribe>
void empalma(TextoSello& s, const TextoSelloFila& t, const Cambios& cambios, Escribe escribe) {
    std::size_t desde = 0;
    for (const auto& [i, v] : cambios) {
        if (i < 0 || static_cast<std::size_t>(i) + 1 >= t.limites.size()) continue;
        const std::size_t a = t.limites[static_cast<std::size_t>(i)], b = t.limites[static_cast<std::size_t>(i) + 1];
        if (a == b || a < desde) continue;
        s.anade(t.texto, desde, a - desde);
        escribe(v);
        desde = b;
    }
    s.anade(t.texto, desde, t.texto.size() - desde);
}

}  // namespace

void sello_con_cambios(const TextoSelloFila& t, std::vector<std::pair<int, QVariant>> cambios, const QString& cola,
                       char (&hex)[32]) {
    std::stable_sort(cambios.begin(), cambios.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    TextoSello s;
    empalma(s, t, cambios, [&s](const QVariant& v) {
        s.valor(v);
        s.separador();
    });
    s.sello(cola, hex);
}

void sello_con_piezas(const TextoSelloFila& t, std::initializer_list<std::pair<int, std::string_view>> piezas,
                      const QString& cola, char (&hex)[32]) {
    TextoSello s;
    empalma(s, t, piezas, [&s](std::string_view pieza) { s.anade(pieza); });
    s.sello(cola, hex);
}

QString sello_fila(const Recordset& rs, const QString& cola) {
    TextoSello t;
    for (int i = 0; i < rs.Campos(); ++i) {
        if (rs.Campo(i).Nombre.compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0) continue;
        t.valor(rs.valor(i));
        t.separador();
    }
    return t.sello(cola);
}

std::string texto_sello_fila(const Recordset& rs, int desde) {
    TextoSello t;
    for (int i = desde; i < rs.Campos(); ++i) {
        if (rs.Campo(i).Nombre.compare(QLatin1String("hash"), Qt::CaseInsensitive) == 0) continue;
        t.valor(rs.valor(i));
        t.separador();
    }
    return t.hecho();
}

QString sello_de_texto(const std::string& texto, const QString& cola) { return detalle::sello_hex(texto, cola); }

}  // namespace tarnex
