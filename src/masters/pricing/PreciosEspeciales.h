#pragma once

// Special prices: the sale prices of clients ([Precios Venta]) and the purchase prices of
// suppliers ([Precios Compra]), kept per article and party. The windows show them as display
// texts; the price with tax is never stored, it is derived from the article's tax rate.

#include <QString>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

// One side of the special prices.
struct LadoPrecios {
    QString tabla;             // "Precios Venta"
    QString campo_parte;       // "Cliente"
    QString tabla_parte;       // "Clientes"
    QString precio_articulo;   // the article's price proposed for a typed code ("PVP 1")
};
const LadoPrecios& lado_venta();
const LadoPrecios& lado_compra();

// A grid row as shown: code, its name, price without tax, price with tax, discount.
struct FilaPrecio {
    QString codigo, nombre, precio, con_impuesto, descuento;
    bool operator==(const FilaPrecio&) const = default;
};

// The rate of the article's tax type ("Tipo Impuesto" -> [Tipos de Impuestos].IVA); 0 when the
// article, its tax type or the rate is missing.
double tasa_impuesto_articulo(const QString& referencia);

// Display texts: prices with the main currency's decimals, discounts with the discount decimals.
QString texto_importe_precio(double precio);
QString texto_descuento(double descuento);
// The price with tax of a price without tax, as shown.
QString texto_con_impuesto(double precio, double tasa);
// The price without tax of a price with tax, with every significant digit of a single (8,264462);
// nothing when the rate makes it impossible.
std::optional<QString> texto_sin_impuesto(double con_impuesto, double tasa);

// A party's number typed as text: digits only, within a whole number; nothing otherwise.
std::optional<qint32> numero_parte(const QString& codigo);

// The stored rows of a party, in stored order, with the article's description and price with tax.
std::vector<FilaPrecio> lee_precios_parte(BaseDatos& bd, const LadoPrecios& lado, qint32 parte);
// The stored rows of an article, with the party's name; the article's rate gives the price with tax.
std::vector<FilaPrecio> lee_precios_articulo(BaseDatos& bd, const LadoPrecios& lado,
                                             const QString& articulo);

// Replaces every stored row of the party by the rows given (rows without a code are skipped).
// Runs inside the caller's transaction.
void escribe_precios_parte(BaseDatos& bd, const LadoPrecios& lado, qint32 parte,
                           const std::vector<FilaPrecio>& filas);
// The same for the rows of an article; the code of each row is the party's number.
void escribe_precios_articulo(BaseDatos& bd, const LadoPrecios& lado, const QString& articulo,
                              const std::vector<FilaPrecio>& filas);

}  // namespace tarnex
