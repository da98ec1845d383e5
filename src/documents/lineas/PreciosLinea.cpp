/*
 * Works out what a new sales or purchase line takes for an article: price, discount, tax rates
 * and, for purchases, quantity. Each price or discount is a chain that starts from a general value
 * and lets a more specific one replace it, where a figure of 0 means "not set" and keeps what came
 * before. Nothing is held between calls: the functions read the company database and the settings
 * again each time. Sales windows have one function per figure, while `carga_articulo_compra` runs
 * the whole purchase chain and returns its cells as text. Most failed reads are absorbed as 0 or
 * as the value reached so far, so a line can still be entered.
 */
#include "documents/lineas/PreciosLinea.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/lineas/ValoresLinea.h"
#include "documents/totales/PrecioCompuesto.h"

namespace tarnex {

// The article code is tried first, so a text that is both an article code and another article's
// bar code gives the article with that code.
std::unique_ptr<Recordset> articulo_de_codigo(QString& codigo) {
    auto art = busca_clave(base_datos_empresa(), QStringLiteral("Articulos"), codigo);
    if (!art->NoMatch()) return art;
    const QVariant barras = base_datos_empresa().valor_consulta(
        QStringLiteral("SELECT [Articulo] FROM [Articulos por Codigos de Barras] WHERE [Codigo Barras] = ? "
                       "ORDER BY [Articulo] LIMIT 1"),
        {codigo});
    if (barras.isNull() || barras.toString().isEmpty()) return nullptr;
    art = busca_clave(base_datos_empresa(), QStringLiteral("Articulos"), barras.toString());
    if (art->NoMatch()) return nullptr;
    // Set only once the article has been found, so on a null result the caller still holds the
    // text as typed.
    codigo = barras.toString();
    return art;
}

// A failed read counts as an offer that is not valid, which leaves `precio_linea` at the tariff
// price.
bool oferta_valida(qint32 oferta, const QDate& fecha) {
    try {
        auto rs = busca_clave(base_datos_empresa(), QStringLiteral("Ofertas"), oferta);
        if (rs->NoMatch()) return false;
        // A document without a date is tested as if it were dated `fecha_base()`, for the range
        // and for the weekday alike.
        const QDate d = es_fecha_cero(fecha) ? fecha_base() : fecha;
        // With `Validez` on, the range decides alone, both end days included, and `Dia Semana` is
        // not looked at.
        if (lineas::si_no(*rs, QStringLiteral("Validez"))) {
            const QDate desde = lineas::fecha(*rs, QStringLiteral("Desde"));
            const QDate hasta = lineas::fecha(*rs, QStringLiteral("Hasta"));
            return desde <= d && d <= hasta;
        }
        const qint32 dia = static_cast<qint32>(lineas::numero(*rs, QStringLiteral("Dia Semana")));
        // Qt counts the weekdays from 1 (Monday) to 7 (Sunday): an offer with 3 holds on
        // Wednesdays only, one with 0 on every day.
        if (dia != 0) return d.dayOfWeek() == dia;
        return true;
    } catch (...) {
        return false;
    }
}

double precio_tarifa(const Recordset& articulo, qint16 tarifa) {
    // Tariffs 0, 1 and 12 all read `PVP 1`, so the 0 that `tarifa_de_cliente` gives for an unknown
    // client still leads to a price.
    const int n = (tarifa >= 2 && tarifa <= 9) ? tarifa : 1;
    return lineas::numero(articulo, QStringLiteral("PVP %1").arg(n));
}

double precio_cliente(const QString& articulo, const QString& cliente, const QString& que) {
    double precio = 0, descuento = 0;
    try {
        // The client field is free text: one that is not a number has no special terms, and no
        // query is run for it.
        const auto codigo = lee_numero(cliente.trimmed());
        if (!codigo) return 0;
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Precio], [Descuento] FROM [Precios Venta] "
                           "WHERE [Articulo] = ? AND [Cliente] = ?"),
            TipoRecordset::Dinamico, {articulo, *codigo});
        if (!rs->Eof()) {
            // Formatting and reading back rounds the figure to the decimals it is shown with. A
            // price that rounds to nothing, such as 0,004 at two decimals, comes back as 0 and so
            // counts as no special price for the callers.
            precio = a_doble(formatea(rs->valor(0).toDouble(), estado().MonedaPrincipal));
            descuento = a_doble(formatea(rs->valor(1).toDouble(), formato::Descuento));
        }
    } catch (const std::exception&) {
        // No client price to be read: the line takes the article's own price.
    }
    return que == QLatin1String("precio") ? precio : descuento;
}

// Each step may replace the price before it: tariff, offer, composite price, client price. The
// client's price therefore wins over an offer, even when the offer is cheaper. Rounding to the
// document's currency comes last, so the offer's steps work on unrounded figures.
QString precio_linea(const Recordset& articulo, double cantidad, const CondicionesCliente& c,
                     const QDate& fecha, qint16 moneda_documento) {
    const QString codigo = lineas::texto(articulo, QStringLiteral("Referencia"));
    double p = precio_tarifa(articulo, c.tarifa);
    const qint32 oferta = static_cast<qint32>(lineas::numero(articulo, QStringLiteral("Oferta")));
    if (oferta_valida(oferta, fecha)) {
        try {
            auto o = busca_clave(base_datos_empresa(), QStringLiteral("Ofertas"), oferta);
            // The four figures are read before `p` is touched, so a read that throws halfway
            // leaves the tariff price whole instead of a half-applied offer.
            const double importe = lineas::numero(*o, QStringLiteral("Importe"));
            const double c1 = lineas::numero(*o, QStringLiteral("Cantidad 1"));
            const double c2 = lineas::numero(*o, QStringLiteral("Cantidad 2"));
            const double d = lineas::numero(*o, QStringLiteral("Descuento"));
            if (importe != 0) p = importe;
            // An offer "take 3, pay 2" lowers the price of each unit once the quantity reaches
            // `Cantidad 1`: at 10, with `Cantidad 1` 3 and `Cantidad 2` 2, the price is 10 * 2 / 3
            // = 6,67. A quantity of 4 gets it for all four units. A `Descuento` of 10 then applies
            // to the lowered price and gives 6,00. The test for `c1` not being 0 also guards the
            // division.
            if (c1 != 0 && c2 != 0 && cantidad >= c1) p = p * c2 / c1;
            if (d != 0) p = p - p * d / 100;
        } catch (const std::exception&) {
            // An offer that cannot be read leaves the tariff price.
        }
    }
    // A composite price other than 0 discards the tariff and the offer together; it is not
    // combined with them.
    const double compuesto = precio_compuesto(codigo, true);
    if (compuesto != 0) p = a_doble(formatea(compuesto, moneda_documento));
    const double especial = precio_cliente(codigo, c.cliente, QStringLiteral("precio"));
    if (especial != 0) p = especial;
    return formatea(p, moneda_documento);
}

QString celda_descuentos(qint32 fila, qint32 columna) {
    QString r = formatea(0.0, formato::Descuento);
    try {
        // The cell's name comes from two numbers and is looked up among the table's fields.
        auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("SELECT * FROM [Tabla Descuentos] LIMIT 1"),
                                                     TipoRecordset::Dinamico);
        // Row 2 and column 5 give the field "C25". A table without that field is no error: the
        // position is below 0 and the zero text stands.
        const QString celda = QStringLiteral("C%1%2").arg(fila).arg(columna);
        if (!rs->Eof() && rs->posicion_campo(celda) >= 0) {
            const double v = rs->valor(celda).toDouble();
            r = formatea(v != 0 ? v : 0.0, formato::Descuento);
        }
    } catch (const std::exception&) {
        // A discount table that cannot be read gives the line no discount.
    }
    return r;
}

// Text that is not a number, a client that does not exist and a failed read all give 0.
qint32 tarifa_de_cliente(const QString& cliente) {
    try {
        const auto codigo = lee_numero(cliente.trimmed());
        if (!codigo) return 0;
        return base_datos_empresa()
            .valor_consulta(QStringLiteral("SELECT [Tarifa] FROM [Clientes] WHERE [Codigo] = ?"),
                            {static_cast<qint32>(*codigo)})
            .toInt();
    } catch (const std::exception&) {
        return 0;
    }
}

QString descuento_linea(const Recordset& articulo, const CondicionesCliente& c) {
    const QString codigo = lineas::texto(articulo, QStringLiteral("Referencia"));
    QString r = formatea(0.0, formato::Descuento);
    const qint32 grupo = static_cast<qint32>(lineas::numero(articulo, QStringLiteral("Tabla Descuento")));
    // An article with a discount group takes its matrix cell (client's group as row, article's as
    // column) and nothing else: a cell of 0 does not fall back to the tariff discount.
    if (grupo != 0) {
        r = celda_descuentos(c.tabla_descuento, grupo);
    } else {
        const double d = lineas::numero(articulo, QStringLiteral("pvp%1dto").arg(c.tarifa));
        // `QString::number` writes a decimal point whatever the locale, so it is changed to the
        // comma: 12.5 becomes "12,50".
        if (d != 0) r = QString::number(d, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    const double especial = precio_cliente(codigo, c.cliente, QStringLiteral("descuento"));
    // The client's discount replaces the one found so far and is not added to it: 10 from the
    // matrix and 15 for the client give 15.
    if (especial != 0) r = formatea(especial, formato::Descuento);
    return r;
}

// Both rates start at "0" and each early return leaves them so: no tax type, an unknown one, or
// the exempt regime "E". Only "R" fills the surcharge.
TiposLinea tipos_linea(const QVariant& tipo_impuesto, const QString& regimen, const QString& iva_promotores) {
    TiposLinea r{QStringLiteral("0"), QStringLiteral("0")};
    try {
        if (tipo_impuesto.isNull()) return r;
        auto rs = busca_clave(base_datos_empresa(), QStringLiteral("Tipos de Impuestos"),
                              tipo_impuesto);
        if (rs->NoMatch()) return r;
        const QVariant iva = rs->valor(QStringLiteral("IVA"));
        if (regimen == QLatin1String("E")) return r;
        if (regimen == QLatin1String("R")) {
            r.iva = formatea(iva.isNull() ? QVariant(0.0) : iva);
            const QVariant re = rs->valor(QStringLiteral("Recargo"));
            r.re = formatea(re.isNull() ? QVariant(0.0) : re);
        } else if (regimen == QLatin1String("P")) {
            // Under "P" the rate does not come from the tax type, yet that type must exist, since
            // a missing one has already returned zeros. The first text that is not empty is used
            // as written: the argument, the setting, then "10".
            const QString p = iva_promotores.isEmpty()
                                  ? GetSetting(QStringLiteral("Opciones"), QStringLiteral("Promotores"))
                                  : iva_promotores;
            r.iva = p.isEmpty() ? QStringLiteral("10") : p;
        } else {
            r.iva = formatea(iva.isNull() ? QVariant(0.0) : iva);
        }
    } catch (const std::exception&) {
        // A tax type that cannot be read leaves the line's rates at 0; the user can type them.
    }
    return r;
}

// --- Purchase lines -------------------------------------------------------------------------------

namespace {

bool opcion_si(const char* clave) {
    // Only the exact text "Si" turns an option on; an unset one or "si" counts as off.
    return GetSetting(QStringLiteral("Opciones"), QString::fromLatin1(clave)) == QLatin1String("Si");
}

}  // namespace

CondicionesProveedor CondicionesProveedor::de(const QString& codigo) {
    CondicionesProveedor c;
    c.proveedor = a_largo(codigo);
    // The number is already stored, so a supplier missing from the table, or one that cannot be
    // read, still takes part in the slot and special price searches.
    if (c.proveedor == 0) return c;
    try {
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Tabla Descuento], [Impuestos] FROM [Proveedores] WHERE [Codigo] = ?"),
            TipoRecordset::Dinamico, {c.proveedor});
        if (rs->Eof()) return c;
        // An empty group becomes 0, not the default 1: `descuento_linea_compra` then reads cell
        // "C00" instead of "C10".
        c.tabla_descuento = rs->valor(0).isNull() ? 0 : static_cast<qint32>(lineas::numero(*rs, QStringLiteral("Tabla Descuento")));
        const QString imp = lineas::texto(*rs, QStringLiteral("Impuestos"));
        c.impuestos = imp.isEmpty() ? QStringLiteral("I") : imp;
    } catch (const std::exception&) {
        // A supplier that cannot be read gives the terms of none.
    }
    return c;
}

double precio_compra_proveedor(const QString& articulo, const QString& proveedor, const QString& que) {
    double precio = 0, descuento = 0;
    try {
        const auto codigo = lee_numero(proveedor.trimmed());
        if (!codigo) return 0;
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Precio], [Descuento] FROM [Precios Compra] WHERE [Articulo] = ? AND [Proveedor] = ?"),
            TipoRecordset::Dinamico, {articulo, static_cast<qint32>(*codigo)});
        if (!rs->Eof()) {
            precio = a_doble(formatea(rs->valor(0).toDouble(), estado().MonedaPrincipal));
            descuento = a_doble(formatea(rs->valor(1).toDouble(), formato::Descuento));
        }
    } catch (const std::exception&) {
        // No special terms to be read: the line keeps the article's own.
    }
    return que == QLatin1String("precio") ? precio : descuento;
}

double precio_base_compra(const Recordset& articulo, bool usa_pd1) {
    return lineas::numero(articulo, usa_pd1 ? QStringLiteral("Precio Compra Proveedor 1")
                                            : QStringLiteral("Ultimo Precio Compra"));
}

// With a base price of 5, a slot price of 4,50 and a special price of 4,20 the line takes 4,20;
// without the special price, 4,50. The result is not rounded here; `carga_articulo_compra` formats
// it.
double precio_linea_compra(const Recordset& articulo, const CondicionesProveedor& c, bool usa_pd1) {
    double p = precio_base_compra(articulo, usa_pd1);
    // Supplier 0 must not reach the slots: an empty slot reads as 0 too and would match it.
    if (c.proveedor != 0) {
        // The supplier's first slot decides; its price 0 keeps the base price (a later slot's is
        // not used).
        for (int k = 1; k <= 3; ++k)
            if (static_cast<qint32>(lineas::numero(articulo, QStringLiteral("Proveedor %1").arg(k))) == c.proveedor) {
                const double slot = lineas::numero(articulo, QStringLiteral("Precio Compra Proveedor %1").arg(k));
                if (slot != 0) p = slot;
                break;
            }
        const double especial = precio_compra_proveedor(lineas::texto(articulo, QStringLiteral("Referencia")),
                                                        QString::number(c.proveedor), QStringLiteral("precio"));
        if (especial != 0) p = especial;
    }
    return p;
}

// The column is always 0, so the article's own discount group plays no part: supplier group 3
// reads "C30". Without a supplier the default group 1 still applies, through "C10".
double descuento_linea_compra(const Recordset& articulo, const CondicionesProveedor& c) {
    double d = 0;
    // Only groups 0 to 9 name a cell; any other group has none.
    if (c.tabla_descuento >= 0 && c.tabla_descuento <= 9) {
        try {
            const QString celda = QStringLiteral("C") + QString::number(c.tabla_descuento) + QStringLiteral("0");
            auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("SELECT * FROM [Tabla Descuentos] LIMIT 1"),
                                                         TipoRecordset::Dinamico);
            if (!rs->Eof()) d = lineas::numero(*rs, celda);
        } catch (const std::exception&) {
            // No discount table: no discount from it.
        }
    }
    if (c.proveedor != 0) {
        const double especial = precio_compra_proveedor(lineas::texto(articulo, QStringLiteral("Referencia")),
                                                        QString::number(c.proveedor), QStringLiteral("descuento"));
        if (especial != 0) d = especial;
    }
    return d;
}

double cantidad_linea_compra(double minimo_comprar, bool avisos_cantidad) {
    if (avisos_cantidad) return 0;
    return minimo_comprar != 0 ? minimo_comprar : 1;
}

TiposLinea tipos_linea_compra(const QVariant& tipo_impuesto, const QString& regimen, bool reciclaje) {
    // Checked before the regime and the tax type, so the recycling rule gives zeros even under
    // "R".
    if (reciclaje) return {QStringLiteral("0"), QStringLiteral("0")};
    // Suppliers know no developers' rate: any regime but "E" and "R" is taxed without surcharge.
    const bool propio = regimen == QLatin1String("E") || regimen == QLatin1String("R");
    return tipos_linea(tipo_impuesto, propio ? regimen : QStringLiteral("I"));
}

// An empty code, an unknown one and a failed query all return `existe` false with empty texts, so
// the caller has to test it before filling cells. Only `Referencia` is searched: a bar code must
// first be turned into its article's code, as `articulo_de_codigo` does.
ArticuloCompra carga_articulo_compra(const QString& codigo, const CondicionesProveedor& c, int moneda_documento) {
    ArticuloCompra r;
    if (codigo.isEmpty()) return r;
    std::unique_ptr<Recordset> rs;
    try {
        rs = base_datos_empresa().OpenRecordset(QStringLiteral("SELECT * FROM [Articulos] WHERE [Referencia] = ?"),
                                                TipoRecordset::Dinamico, {codigo});
    } catch (const std::exception&) {
        return r;
    }
    if (rs->Eof()) return r;
    r.existe = true;
    const qint16 moneda = estado().MonedaPrincipal;
    const bool usa_pd1 = opcion_si("chkUsasPd1");
    r.minimo_comprar = lineas::numero(*rs, QStringLiteral("Minimo Comprar"));
    r.descripcion = lineas::texto(*rs, QStringLiteral("Descripcion"));
    // The cost is the base price at the main currency's decimals, without the supplier's terms, so
    // it can differ from `precio`: base 5 and special price 4,20 give a cost of 5 and a price of
    // 4,20.
    r.coste = formatea(precio_base_compra(*rs, usa_pd1), moneda);
    r.cantidad = formatea(cantidad_linea_compra(r.minimo_comprar, opcion_si("chkAvisosCantidad")), formato::Cantidades);
    r.precio = formatea(precio_linea_compra(*rs, c, usa_pd1), moneda_documento);
    r.descuento = formatea(descuento_linea_compra(*rs, c), formato::Descuento);
    const bool reciclaje = opcion_si("chkReciclaje") && c.proveedor == 0;
    const QVariant tipo = rs->valor(QStringLiteral("Tipo Impuesto"));
    // A null tax type is passed on as null, so that `tipos_linea` stops at its null check;
    // converted to a number it would become 0 and be searched as a key.
    const TiposLinea t = tipos_linea_compra(tipo.isNull() ? QVariant() : QVariant(tipo.toLongLong()),
                                            c.impuestos, reciclaje);
    r.iva = t.iva;
    r.re = t.re;
    return r;
}

QString pregunta_alta_articulo(const QString& codigo) {
    return QStringLiteral("El artículo con referencia ") + codigo + QStringLiteral(" no existe.\n¿Desea darlo de alta?");
}

}  // namespace tarnex
