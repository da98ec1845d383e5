/*
 * Works out what one purchase line does to its article's prices and stores it in a single UPDATE.
 * The net price comes first and feeds the last purchase price, the supplier slots, the average and
 * the sale prices. Assignments and values grow side by side in two lists, so a "= ?" added to one
 * needs its value appended to the other at the same point.
 */
#include "documents/compras/PreciosCompra.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/totales/LineasAlbaran.h"

namespace tarnex {

namespace {

double a_cantidad(double x) {
    return redondea(x, estado().DecCantidades);
}

}  // namespace

double precio_neto_compra(double precio, double descuento, const OpcionesCompra& o) {
    if (o.descuento_precio_compra) return precio;
    return precio - precio * descuento / 100.0;
}

// `t` already includes `q`, so t - q is the stock before the entry: 10 units at 10 and 5 more at
// 16 give t = 15 and (10 · 10 + 16 · 5) / 15 = 12.
double medio_tras_entrada(double a, double t, double q, double n) {
    if (t == 0) return 0;
    if (a == 0) return n;
    return (a_cantidad(t - q) * a + n * a_cantidad(q)) / t;
}

// Reverses the entry: an average of 12, 10 units left and 5 returned worth 80 give (12 · 15 - 80)
// / 10 = 10.
double medio_tras_devolucion(double a, double s, double suma_q, double suma_neto) {
    if (s <= 0) return 0;
    return (a * (s + suma_q) - suma_neto) / s;
}

std::optional<double> pvp_desde_compra(double b, double n, double p, const OpcionesCompra& o) {
    if (!(b > 0 || o.descuento_precio_venta)) return std::nullopt;
    // For n = 80 and b = 20 this adds to the cost and gives 96; the commercial margin below is a
    // share of the sale price and gives 80 / 0.8 = 100.
    if (!o.margen_comercial) return n + n * b / 100.0;
    if (o.descuento_precio_venta) return p;
    // A margin of all the sale price or more has no price to give.
    if (b >= 100) return std::nullopt;
    return n / (1.0 - b / 100.0);
}

void actualiza_precios_compra(BaseDatos& bd, const LineaCompra& linea, qint32 proveedor, const EntradaCompra* entrada,
                              const OpcionesCompra& o) {
    // A free line says nothing about what the article costs.
    if (linea.precio == 0 || linea.articulo.isEmpty() || es_linea_albaran(linea.articulo)) return;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Articulos] WHERE [Referencia] = ?"),
                               TipoRecordset::Dinamico, {linea.articulo});
    if (rs->Eof()) return;
    const double n = precio_neto_compra(linea.precio, linea.descuento, o);
    QStringList asignaciones = {QStringLiteral("[Ultimo Precio Compra] = ?")};
    QVariantList valores = {n};
    if (proveedor != 0)
        for (int k = 3; k >= 1; --k)
            if (rs->valor(QStringLiteral("Proveedor %1").arg(k)).toLongLong() == proveedor) {
                asignaciones << QStringLiteral("[Precio Compra Proveedor %1] = ?").arg(k);
                valores << n;
            }
    if (entrada) {
        const double a = rs->valor(QStringLiteral("Precio Medio Compra")).toDouble();
        asignaciones << QStringLiteral("[Precio Medio Compra] = ?");
        valores << medio_tras_entrada(a, entrada->stock, entrada->cantidad, n);
    }
    if (o.pvp_automatico)
        for (int k = 1; k <= 9; ++k) {
            const QString margen = QStringLiteral("Beneficio PVP %1").arg(k);
            if (rs->posicion_campo(margen) < 0) continue;
            if (const auto pvp = pvp_desde_compra(rs->valor(margen).toDouble(), n, linea.precio, o)) {
                asignaciones << QStringLiteral("[PVP %1] = ?").arg(k);
                valores << *pvp;
            }
        }
    // The article's code goes last because its placeholder stands in the WHERE.
    rs.reset();
    valores << linea.articulo;
    bd.Execute(QStringLiteral("UPDATE [Articulos] SET %1 WHERE [Referencia] = ?").arg(asignaciones.join(QStringLiteral(", "))),
               valores);
}

}  // namespace tarnex
