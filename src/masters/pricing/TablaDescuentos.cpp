/*
 * Moves the first row of the discount table between the database and a flat list of 100 texts.
 * Reading and writing both take their columns from campo_descuento in index order, so position i
 * is the same cell both ways.
 */
#include "masters/pricing/TablaDescuentos.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"

namespace tarnex {

// The units digit of the index comes first: 37 gives C73, and 0 to 9 give C00, C10 up to C90.
QString campo_descuento(int i) {
    return QStringLiteral("C%1%2").arg(i % 10).arg(i / 10);
}

namespace {

QString columnas() {
    QStringList c;
    for (int i = 0; i < 100; ++i) c << QLatin1Char('[') + campo_descuento(i) + QLatin1Char(']');
    return c.join(QStringLiteral(", "));
}

}  // namespace

QStringList lee_tabla_descuentos(BaseDatos& bd) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT %1 FROM [Tabla Descuentos] ORDER BY rowid LIMIT 1")
                                   .arg(columnas()));
    if (rs->Eof()) throw ErrorTarnex(3021, QStringLiteral("No hay ningún registro activo"));
    QStringList r;
    for (int i = 0; i < 100; ++i) {
        const QVariant v = rs->valor(i);
        r << (v.isNull() ? QString()
                         : formatea(QVariant::fromValue(static_cast<float>(v.toDouble())),
                                    formato::Descuento));
    }
    return r;
}

void escribe_tabla_descuentos(BaseDatos& bd, const QStringList& textos) {
    const QVariant fila =
        bd.valor_consulta(QStringLiteral("SELECT rowid FROM [Tabla Descuentos] ORDER BY rowid LIMIT 1"));
    if (fila.isNull()) throw ErrorTarnex(3021, QStringLiteral("No hay ningún registro activo"));
    QStringList asignaciones;
    QVariantList valores;
    for (int i = 0; i < 100; ++i) {
        asignaciones << QLatin1Char('[') + campo_descuento(i) + QStringLiteral("] = ?");
        // value(i) yields an empty string past the end, so a short list still binds one value per
        // column.
        valores << a_simple(textos.value(i));
    }
    // The row id goes last because its placeholder stands after those of the 100 columns.
    valores << fila;
    bd.Execute(QStringLiteral("UPDATE [Tabla Descuentos] SET %1 WHERE rowid = ?")
                   .arg(asignaciones.join(QStringLiteral(", "))),
               valores);
}

}  // namespace tarnex
