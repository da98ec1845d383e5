#pragma once

// The price, discount and tax decisions of an article line, and the offer rule that the quantity
// check applies too. They read the article, its offer, the discount matrix and the client's
// special prices from the company database; what is missing counts as 0.

#include <QDate>
#include <QString>

namespace tarnex {

class Recordset;

// The client's terms as the document window holds them.
struct CondicionesCliente {
    qint16 tarifa = 1;
    qint32 tabla_descuento = 1;
    QString impuestos = QStringLiteral("I");
    QString cliente;  // the client field as typed
};

// The article's offer `oferta` is valid on `fecha` (date range when `Validez`, else the weekday,
// else always); false when the offer does not exist.
bool oferta_valida(qint32 oferta, const QDate& fecha);
// The article's price in the client's tariff (`PVP 2`..`PVP 9`, else `PVP 1`).
double precio_tarifa(const Recordset& articulo, qint16 tarifa);

// The special price (que == "precio") or discount (anything else) of the client for the article,
// rounded to the main currency's or the discount decimals; 0 when there is none.
double precio_cliente(const QString& articulo, const QString& cliente, const QString& que);

// Column 7 of a new line for the article (the record at its row), for the proposed quantity:
// tariff, offer, composite price (in the document's currency decimals), client price; as text.
QString precio_linea(const Recordset& articulo, double cantidad, const CondicionesCliente& c,
                     const QDate& fecha, qint16 moneda_documento);
// The discount of the matrix cell "C" + `fila` + `columna` with the discount decimals; "0" at
// those decimals when the cell is missing or empty.
QString celda_descuentos(qint32 fila, qint32 columna);
// The `Tarifa` of the client typed in the client field (0 when there is none).
qint32 tarifa_de_cliente(const QString& cliente);
// Column 9: discount matrix, tariff discount, client discount; as text.
QString descuento_linea(const Recordset& articulo, const CondicionesCliente& c);

// Columns 11 and 12 for a tax type and the client's regime ("E", "R", "P", other).
struct TiposLinea {
    QString iva, re;
};
TiposLinea tipos_linea(const QVariant& tipo_impuesto, const QString& regimen);

}  // namespace tarnex
