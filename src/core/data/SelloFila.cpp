#include "core/data/SelloFila.h"

#include "core/data/FilasPreparadas.h"
#include "core/data/Recordset.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tarnex {

namespace {

// The seal's text is made as UTF-8 straight into one buffer kept by the thread: each value's
// text, then U+001F. Every value's text is followed by that (plain ASCII) separator, so the
// text converted piece by piece is the same bytes as the whole text converted at once.
class TextoSello {
public:
    TextoSello() { b_.clear(); }

    void separador() { b_.push_back('\x1F'); }

    std::size_t tam() const { return b_.size(); }
    const std::string& hecho() const { return b_; }
    void anade(const std::string& t, std::size_t desde, std::size_t cuantos) { b_.append(t, desde, cuantos); }

    void texto(const QString& s) {
        const QChar* p = s.constData();
        const qsizetype n = s.size();
        // Plain ASCII is copied as it is; anything else takes the whole text's UTF-8.
        qsizetype i = 0;
        while (i < n && p[i].unicode() < 0x80) ++i;
        if (i == n) {
            const std::size_t desde = b_.size();
            b_.resize(desde + static_cast<std::size_t>(n));
            for (qsizetype k = 0; k < n; ++k) b_[desde + static_cast<std::size_t>(k)] = static_cast<char>(p[k].unicode());
            return;
        }
        const QByteArray u = s.toUtf8();
        b_.append(u.constData(), static_cast<std::size_t>(u.size()));
    }

    void entero(long long v) {
        char t[24];
        const auto r = std::to_chars(t, t + sizeof t, v);
        b_.append(t, r.ptr);
    }

    void sin_signo(unsigned long long v) {
        char t[24];
        const auto r = std::to_chars(t, t + sizeof t, v);
        b_.append(t, r.ptr);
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

    void valor(const QVariant& v) {
        if (!v.isValid() || v.isNull()) return;
        switch (v.typeId()) {
            case QMetaType::Bool:
                b_.append(v.toBool() ? "Verdadero" : "Falso");
                return;
            case QMetaType::Double:
            case QMetaType::Float: {
                const double d = v.typeId() == QMetaType::Double
                                     ? *static_cast<const double*>(v.constData())
                                     : static_cast<double>(*static_cast<const float*>(v.constData()));
                if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
                    entero(static_cast<long long>(d));
                    return;
                }
                // The shortest text that reads back the same, decimal comma.
                const QString t = QString::number(d, 'g', QLocale::FloatingPointShortest);
                const std::size_t desde = b_.size();
                b_.resize(desde + static_cast<std::size_t>(t.size()));
                for (qsizetype k = 0; k < t.size(); ++k) {
                    const char c = static_cast<char>(t[k].unicode());  // ASCII only
                    b_[desde + static_cast<std::size_t>(k)] = c == '.' ? ',' : c;
                }
                return;
            }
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
    QString sello(const QString& cola) {
        texto(cola);
        thread_local QCryptographicHash md5(QCryptographicHash::Md5);
        md5.reset();
        md5.addData(QByteArrayView(b_.data(), static_cast<qsizetype>(b_.size())));
        const QByteArrayView r = md5.resultView();
        static constexpr char hex[] = "0123456789ABCDEF";
        QString s(r.size() * 2, Qt::Uninitialized);
        QChar* o = s.data();
        for (qsizetype i = 0; i < r.size(); ++i) {
            const auto c = static_cast<unsigned char>(r[i]);
            o[2 * i] = QLatin1Char(hex[c >> 4]);
            o[2 * i + 1] = QLatin1Char(hex[c & 0xF]);
        }
        return s;
    }

private:
    // Kept for the thread's next seal: its room is reserved once.
    static thread_local std::string b_;
};

thread_local std::string TextoSello::b_;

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
    std::stable_sort(cambios.begin(), cambios.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    TextoSello s;
    std::size_t desde = 0;
    for (const auto& [i, v] : cambios) {
        if (i < 0 || static_cast<std::size_t>(i) + 1 >= t.limites.size()) continue;
        const std::size_t a = t.limites[static_cast<std::size_t>(i)], b = t.limites[static_cast<std::size_t>(i) + 1];
        // The omitted value has no piece (every other one has at least its separator); a position
        // given twice takes its first value.
        if (a == b || a < desde) continue;
        s.anade(t.texto, desde, a - desde);
        s.valor(v);
        s.separador();
        desde = b;
    }
    s.anade(t.texto, desde, t.texto.size() - desde);
    return s.sello(cola);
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

}  // namespace tarnex
