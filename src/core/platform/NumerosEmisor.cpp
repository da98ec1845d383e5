#include "core/platform/NumerosEmisor.h"

#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/platform/AlmacenCadenas.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace tarnex {

namespace {

// A stored number as a whole number: a value past the largest reads as the largest, never wraps.
qint64 entero(const QVariant& v) {
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (d >= 9.2e18) return std::numeric_limits<qint64>::max();
        return d <= 0 ? 0 : static_cast<qint64>(d);
    }
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

QString dia(const QVariant& v) {
    const QDate d = v.typeId() == QMetaType::QDate       ? v.toDate()
                    : v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                                                         : QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// The highest number of `serie` dated in `anio` of the table `tabla` of `bd`.
std::optional<NumeroHallado> mayor_de_tabla(BaseDatos& bd, const QString& tabla, const QString& serie, int anio,
                                            const QString& ruta) {
    if (!bd.existe_tabla(tabla)) return std::nullopt;
    const DefTabla d = bd.definicion_tabla(tabla);
    for (const char* c : {"SerieE", "NumeroE", "Fecha"})
        if (d.posicion_campo(QString::fromLatin1(c)) < 0) return std::nullopt;
    // Through the series' index on its numbers, from the highest down to the year's.
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [NumeroE], [Fecha] FROM %1 WHERE [SerieE] = ? AND [Fecha] >= ? AND "
                                              "[Fecha] < ? ORDER BY [NumeroE] DESC LIMIT 1")
                                   .arg(cita_identificador(tabla)),
                               TipoRecordset::Dinamico,
                               {serie, QDate(anio, 1, 1).toString(Qt::ISODate), QDate(anio + 1, 1, 1).toString(Qt::ISODate)});
    if (rs->Eof()) return std::nullopt;
    const qint64 n = entero(rs->valor(0));
    if (n <= 0) return std::nullopt;
    return NumeroHallado{n, dia(rs->valor(1)), ruta};
}

}  // namespace

void toma_mayor(std::optional<NumeroHallado>& mayor, const std::optional<NumeroHallado>& otro) {
    if (otro && (!mayor || otro->numero > mayor->numero)) mayor = otro;
}

QString nif_emisor(BaseDatos& empresa) {
    if (!empresa.existe_tabla(QStringLiteral("Datos Empresa"))) return {};
    QString r = empresa.valor_consulta(QStringLiteral("SELECT [NIF] FROM [Datos Empresa] LIMIT 1")).toString();
    r.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    return r.trimmed().toUpper();
}

bool separa_num_serie(const QString& num_serie, QString* serie, qint64* numero) {
    const qsizetype i = num_serie.lastIndexOf(QStringLiteral(" - "));
    if (i < 0) return false;
    bool ok = false;
    const QString cifras = num_serie.mid(i + 3);
    const qint64 n = cifras.toLongLong(&ok);
    if (!ok) {
        // More digits than a whole number holds: the largest, so that no number wraps.
        static const QRegularExpression solo_cifras(QStringLiteral("^[0-9]+$"));
        if (!solo_cifras.match(cifras).hasMatch()) return false;
        *numero = std::numeric_limits<qint64>::max();
    } else {
        *numero = n;
    }
    *serie = num_serie.left(i);
    return true;
}

std::optional<NumeroHallado> mayor_numero_otras_empresas(const QString& empresa, const QString& nif, const QString& serie,
                                                         int anio, const QStringList& tablas) {
    std::optional<NumeroHallado> mayor;
    if (nif.isEmpty() || serie.isEmpty()) return mayor;
    recorre_otras_empresas(empresa, [&](const QString& ruta, BaseDatos& bd) {
        if (nif_emisor(bd) != nif) return true;
        for (const QString& t : tablas) toma_mayor(mayor, mayor_de_tabla(bd, t, serie, anio, ruta));
        toma_mayor(mayor, mayor_de_tabla(bd, QStringLiteral("Numeros Declarados"), serie, anio, ruta));
        return true;
    });
    return mayor;
}

}  // namespace tarnex
