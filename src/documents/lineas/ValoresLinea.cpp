/*
 * Reads record fields into plain values and turns numbers and descriptions into text. Each field
 * reader goes through `lee`, which reduces a missing column and a failed read to a null variant,
 * so the reader only has to choose its own empty value. The other functions work on their
 * arguments alone and share no state.
 */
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
    // Text goes through `a_doble` because QVariant reads numbers by the C locale and would fail on
    // a decimal comma.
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
    // Fifteen digits give an exponent for very large or very small values: 0,00001 comes out as
    // 1e-05, is written again as 0.0000100000 and then trimmed to 0,00001.
    if (t.contains(QLatin1Char('e'))) t = QString::number(v, 'f', 10);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    // A tiny negative such as -1e-12 is trimmed down to "-0".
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
    return texto_unidades(static_cast<std::uint64_t>(u < 0 ? -u : u), decimales, u < 0);
}

QStringList trozos_descripcion(const QString& texto, int maximo) {
    QStringList r;
    QString resto = texto;
    while (maximo > 0 && resto.size() > maximo) {
        // With a limit of 6, "uno dos tres" gives "uno ", "dos " and "tres": the blank stays with
        // its piece, so the pieces joined make the text again.
        const qsizetype corte = resto.left(maximo).lastIndexOf(QLatin1Char(' '));
        const qsizetype largo = corte < 0 ? maximo : corte + 1;
        r << resto.left(largo);
        resto = resto.mid(largo);
    }
    r << resto;
    return r;
}

}  // namespace tarnex::lineas
