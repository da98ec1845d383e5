/*
 * Prices a composite article in two reads: its own row, for the marks, tariff and increments, then
 * its component lines joined to their articles, for the prices. A failed read also ends as 0, so a
 * caller cannot tell it from an article without a price.
 */
#include "documents/totales/PrecioCompuesto.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"

#include <cmath>

namespace tarnex {

namespace {

double numero(const QVariant& v) {
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return a_doble(v.toString());
    const double d = v.toDouble();
    // An infinity or NaN in one cell would otherwise spoil the whole sum.
    return std::isfinite(d) ? d : 0;
}

// A column the table lacks counts as 0, so a missing increment leaves the price as it is.
double valor_de(const Recordset& rs, const QString& campo) {
    const int p = rs.posicion_campo(campo);
    return p < 0 ? 0 : numero(rs.valor(p));
}

}  // namespace

double precio_compuesto(const QVariant& articulo, bool) {
    if (!articulo.isValid() || articulo.isNull()) return 0;
    try {
        BaseDatos& bd = base_datos_empresa();
        auto art = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Articulos] WHERE [Referencia] = ?"),
                                    TipoRecordset::Dinamico, {articulo.toString()});
        if (art->Eof()) return 0;
        if (!art->valor(QStringLiteral("Compuesto")).toBool() ||
            !art->valor(QStringLiteral("RecalcularPrecios")).toBool())
            return 0;
        const int tarifa = static_cast<int>(valor_de(*art, QStringLiteral("PrecioAplicado"))) + 1;
        // Quantity and discount come first because the loop reads them by positions 0 and 1; the
        // left join keeps a line whose article is gone, at price 0.
        auto comp = bd.OpenRecordset(
            QStringLiteral("SELECT C.[Cantidad], C.[Descuento], A.* FROM [Articulos Compuestos] AS C "
                           "LEFT JOIN [Articulos] AS A ON A.[Referencia] = C.[Referencia] "
                           "WHERE C.[Articulo] = ? ORDER BY C.[Linea]"),
            TipoRecordset::Dinamico, {articulo.toString()});
        if (comp->Eof()) return 0;
        // The tariff columns are "PVP 1", "PVP 2"...; older files name them without the blank.
        int columna = comp->posicion_campo(QStringLiteral("PVP %1").arg(tarifa));
        if (columna < 0) columna = comp->posicion_campo(QStringLiteral("PVP%1").arg(tarifa));
        double suma = 0;
        for (; !comp->Eof(); comp->MoveNext()) {
            const double precio = columna < 0 ? 0 : numero(comp->valor(columna));
            // 2 units at 10 with a 25 % discount add 15.
            suma += numero(comp->valor(0)) * precio * (1 - numero(comp->valor(1)) / 100);
        }
        // The fixed increment is added after the percentage: 15 with 10 % and 1 gives 17.5.
        return suma * (1 + valor_de(*art, QStringLiteral("IncrementoVariable")) / 100) +
               valor_de(*art, QStringLiteral("IncrementoFijo"));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace tarnex
