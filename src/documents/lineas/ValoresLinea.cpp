#include "documents/lineas/ValoresLinea.h"

#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/Redondeo.h"

#include <QDateTime>
#include <cmath>
#include <cstdint>

namespace tarnex::lineas {

namespace {
QVariant lee(const Recordset& rs, const QString& campo) {
    try {
        if (rs.posicion_campo(campo) < 0) return {};
        return rs.valor(campo);
    } catch (...) {
        return {};
    }
}
}  // namespace

double numero(const Recordset& rs, const QString& campo) {
    const QVariant v = lee(rs, campo);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return a_doble(v.toString());
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

QString texto(const Recordset& rs, const QString& campo) {
    const QVariant v = lee(rs, campo);
    return v.isNull() ? QString() : formatea(v);
}

bool si_no(const Recordset& rs, const QString& campo) {
    const QVariant v = lee(rs, campo);
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    return formatea(v) == QLatin1String("Si") || (!v.isNull() && v.toInt() != 0);
}

QDate fecha(const Recordset& rs, const QString& campo) {
    const QVariant v = lee(rs, campo);
    QDate d;
    if (v.typeId() == QMetaType::QDateTime) d = v.toDateTime().date();
    else if (v.typeId() == QMetaType::QDate) d = v.toDate();
    return d.isValid() ? d : fecha_base();
}

QString texto_plano(double v) {
    QString t = QString::number(v, 'g', 15);
    if (t.contains(QLatin1Char('e'))) t = QString::number(v, 'f', 10);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

double numero_texto(const QString& t) {
    double v;
    return numero_sencillo(t, v) ? v : a_doble(t);
}

QString texto_fijo_importe(const Importe& v, int decimales) {
    if (decimales < 0 || decimales > Importe::Decimales)
        return texto_fijo(v.redondeado(decimales).a_doble(), decimales);
    const Importe::Entero u = detalle::divide_redondeando(
        v.cuenta(), detalle::potencias_diez[static_cast<std::size_t>(Importe::Decimales - decimales)]);
    constexpr Importe::Entero Tope = 10000000000000LL;  // 10^13
    if (u >= Tope || u <= -Tope) return texto_fijo(v.redondeado(decimales).a_doble(), decimales);
    // The double of u / 10^decimales times 10^decimales is u within far less than a half, so
    // `texto_fijo` would write u's digits.
    auto n = static_cast<std::uint64_t>(u < 0 ? -u : u);
    // 13 integer digits with their 4 separators, a comma, 12 decimals and the sign.
    char16_t buf[40];
    char16_t* const fin = buf + sizeof buf / sizeof buf[0];
    char16_t* p = fin;
    for (int i = 0; i < decimales; ++i) {
        *--p = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    }
    if (decimales > 0) *--p = u',';
    int cifras = 0;
    do {
        if (cifras > 0 && cifras % 3 == 0) *--p = u'.';
        *--p = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
        ++cifras;
    } while (n != 0);
    if (u < 0) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), fin - p);
}

QString texto_plano_redondeado(double v, int decimales) {
    if (decimales < 0 || decimales > 10) return texto_plano(v);
    const double escala = detalle::potencias10[decimales];
    const double x = std::fabs(v) * escala;
    if (!(x < 1e13)) return texto_plano(v);
    auto n = static_cast<std::uint64_t>(x + 0.5);
    // v is the nearest double to n / 10^d: its 15 significant digits are n's, and below 10^-4
    // its ten fixed decimals too.
    if (static_cast<double>(n) / escala != std::fabs(v)) return texto_plano(v);
    if (n == 0) return QStringLiteral("0");
    char16_t buf[32];
    char16_t* fin = buf + sizeof buf / sizeof buf[0];
    char16_t* p = fin;
    int d = decimales;
    while (d > 0 && n % 10 == 0) {  // trailing zeros dropped
        n /= 10;
        --d;
    }
    for (int i = 0; i < d; ++i) {
        *--p = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    }
    if (d > 0) *--p = u',';
    do {
        *--p = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (v < 0) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), fin - p);
}

QStringList trozos_descripcion(const QString& texto, int maximo) {
    QStringList r;
    QString resto = texto;
    while (maximo > 0 && resto.size() > maximo) {
        const qsizetype corte = resto.left(maximo).lastIndexOf(QLatin1Char(' '));
        const qsizetype largo = corte < 0 ? maximo : corte + 1;
        r << resto.left(largo);
        resto = resto.mid(largo);
    }
    r << resto;
    return r;
}

}  // namespace tarnex::lineas
