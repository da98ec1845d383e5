#include "documents/lineas/ValoresLinea.h"

#include "core/data/Recordset.h"
#include "core/text/Formato.h"

#include <QDateTime>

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
