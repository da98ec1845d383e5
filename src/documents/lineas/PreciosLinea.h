#pragma once

// The price, discount and tax decisions of an article line, and the offer rule that the quantity
// check applies too. They read the article, its offer, the discount matrix and the client's
// special prices from the company database; what is missing counts as 0.

#include <QDate>
#include <QString>
#include <memory>

namespace tarnex {

class Recordset;

// The client's terms as the document window holds them.
struct CondicionesCliente {
    qint16 tarifa = 1;
    qint32 tabla_descuento = 1;
    QString impuestos = QStringLiteral("I");
    QString cliente;  // the client field as typed
};

// The article of a typed code, else of that bar code (the first article, by code, that carries
// it); `codigo` becomes the article's code then. Null when neither is found; throws when the
// articles cannot be read.
std::unique_ptr<Recordset> articulo_de_codigo(QString& codigo);

// The article's offer `oferta` is valid on `fecha` (date range when `Validez`, else the weekday,
// else always); false when the offer does not exist.
bool oferta_valida(qint32 oferta, const QDate& fecha);
// The article's price in the client's tariff (`PVP 2`..`PVP 9`, else `PVP 1`).
double precio_tarifa(const Recordset& articulo, qint16 tarifa);

// The special price (que == "precio") or discount (anything else) of the client for the article,
// rounded to the main currency's or the discount decimals; 0 when there is none.
double precio_cliente(const QString& articulo, const QString& cliente, const QString& que);

// Column 7 of a new line for the article (the record at its row), for the proposed quantity:
// tariff, offer, composite price, client price; as text at the decimals of the document's currency.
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
// Under "P" the rate is `iva_promotores`, or the "Promotores" setting (10 when empty) when it is
// not given.
TiposLinea tipos_linea(const QVariant& tipo_impuesto, const QString& regimen, const QString& iva_promotores = {});

// --- Purchase lines -------------------------------------------------------------------------------

// The supplier's terms as a purchase window holds them.
struct CondicionesProveedor {
    qint32 proveedor = 0;          // the supplier field as a number (0: none)
    qint32 tabla_descuento = 1;    // `Tabla Descuento` (0 when empty; 1 without a valid supplier)
    QString impuestos = QStringLiteral("I");  // `Impuestos` ("I" when empty)

    // The terms of the supplier of that code; without a valid supplier, the defaults with
    // `proveedor` still set from the text.
    static CondicionesProveedor de(const QString& codigo);
};

// The special purchase price (que == "precio") or discount (anything else) agreed with the
// supplier for the article in [Precios Compra], rounded to the main currency's or the discount
// decimals; 0 when there is none or the supplier is not a number.
double precio_compra_proveedor(const QString& articulo, const QString& proveedor, const QString& que);

// The base purchase price: `Precio Compra Proveedor 1` with "chkUsasPd1", else
// `Ultimo Precio Compra`.
double precio_base_compra(const Recordset& articulo, bool usa_pd1);
// The price of a new purchase line: the base price, the price of the supplier's slot (slot 1 over
// 2 over 3; a slot price of 0 keeps the base), the special price when not 0.
double precio_linea_compra(const Recordset& articulo, const CondicionesProveedor& c, bool usa_pd1);
// Its discount: the discount table's cell "C" + group + "0" for a group 0 to 9 (else 0), the
// special discount when not 0.
double descuento_linea_compra(const Recordset& articulo, const CondicionesProveedor& c);
// Its quantity: `Minimo Comprar`, 1 when that is 0; 0 with "chkAvisosCantidad".
double cantidad_linea_compra(double minimo_comprar, bool avisos_cantidad);
// Its tax cells for the supplier's regime ("E" none, "R" with surcharge, else the rate alone);
// both "0" for a missing tax type, and under the recycling rule ("chkReciclaje" with no supplier).
TiposLinea tipos_linea_compra(const QVariant& tipo_impuesto, const QString& regimen, bool reciclaje);

// What entering an article code in a purchase line writes into its cells, as text.
struct ArticuloCompra {
    bool existe = false;
    double minimo_comprar = 0;
    QString descripcion, coste, cantidad, precio, descuento, iva, re;
};
// Reads the settings it needs ("chkUsasPd1", "chkReciclaje", "chkAvisosCantidad") each time; the
// price at the decimals of the document's currency `moneda_documento` (its format kind, 1 or 2).
ArticuloCompra carga_articulo_compra(const QString& codigo, const CondicionesProveedor& c, int moneda_documento);
// "El artículo con referencia X99 no existe." LF "¿Desea darlo de alta?"
QString pregunta_alta_articulo(const QString& codigo);

}  // namespace tarnex
