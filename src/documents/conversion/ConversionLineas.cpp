/*
 * Writes the lines of the new document. `copia_lineas` picks one of four steps by the target kind;
 * each walks the source lines already read into the context, builds a row per line and stores it
 * through `guarda`, whose count gives the next line number where the source's cannot be kept. The
 * sales and purchase steps also move stock, and the purchase step prices, on the same database
 * object as the rows. The new number, the source rows and the target's fields must be in the
 * context beforehand.
 */
#include "core/base/CatalogoDocumentos.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/compras/LineasCompras.h"
#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/conversion/ConversionInterna.h"
#include "documents/totales/CalculoTotales.h"
#include "masters/articles/MovimientosStock.h"

namespace tarnex::conversion {

namespace {

using namespace documentos;

// Null, or a field the source lacks, counts as 0, so lines of every kind can be read alike.
double numero(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// Only reads the count: two calls with no `guarda` between them give the same number.
qint32 siguiente_linea(Contexto& c) {
    return c.lineas_escritas + 1;
}

// The count goes up after the insert, so a refused row is never counted. Each row has to go
// through here, headings included, or the numbers that follow would repeat.
void guarda(Contexto& c, const FilaNueva& f) {
    f.inserta(*c.bd);
    ++c.lineas_escritas;
}

// The line that stands for a whole delivery note.
void linea_albaran(Contexto& c, bool con_residuos, bool con_obra) {
    FilaNueva f(c.lineas_destino);
    f.pon(QStringLiteral("Numero"), c.numero_nuevo);
    f.pon(QStringLiteral("Linea"), 1);
    // Delivery note 125 gives the article "ALBARA125".
    f.pon(QStringLiteral("Articulo"), QStringLiteral("ALBARA") + QString::number(c.numero_origen));
    f.pon(QStringLiteral("Descripcion"), QString(QLatin1String("")));
    for (const char* n : {"Coste", "Cantidad", "Precio", "Descuento", "IVA", "RE"})
        f.pon(QString::fromLatin1(n), 0);
    // The flags tell which extra field the target needs: a sales invoice the first, the purchase
    // kinds the second.
    if (con_residuos) f.pon(QStringLiteral("pResiduos"), 0);
    if (con_obra) f.pon(QStringLiteral("Obra"), 0);
    guarda(c, f);
}

// The article and its components, by the quantity at the company's quantity decimals; nothing
// for a line whose article is missing or marked not to move stock.
void mueve_stock(Contexto& c, const FilaLeida& l, const QString& sentido) {
    const QString articulo = l[QStringLiteral("Articulo")].toString();
    if (articulo.isEmpty()) return;
    LineaStock ls;
    ls.articulo = articulo;
    ls.cantidad = por_formato(numero(l[QStringLiteral("Cantidad")]), 3);
    mueve_stock_linea(*c.bd, ls, sentido, MueveArticuloYComponentes);
}

// The last purchase price, and the sale prices from their margins when the company asks for it.
// A free line (price 0) leaves the article's prices alone.
void actualiza_precios(Contexto& c, const CamposTabla& art, const FilaLeida& l) {
    const QString articulo = l[QStringLiteral("Articulo")].toString();
    if (articulo.isEmpty()) return;
    // The price is taken before the line's discount. The test for 0 comes after the formatting, so
    // a price that becomes 0 there also leaves the article alone.
    const double p = por_formato(numero(l[QStringLiteral("Precio")]), estado().MonedaPrincipal);
    if (p == 0) return;
    BaseDatos& bd = *c.bd;
    QStringList asignaciones;
    QVariantList valores;
    if (art.tiene(QStringLiteral("Ultimo Precio Compra"))) {
        asignaciones << QStringLiteral("[Ultimo Precio Compra] = ?");
        valores << p;
    }
    // With p = 10 and a margin of 25 the tariff becomes 10 + 10 × 25 / 100 = 12.5. The margin is
    // read by the UPDATE itself from the article's own row, and tariffs the table lacks are
    // skipped.
    if (estado().PvpAutomatico) {
        for (int n = 1; n <= 9; ++n) {
            const QString pvp = QStringLiteral("PVP %1").arg(n);
            const QString margen = QStringLiteral("Beneficio PVP %1").arg(n);
            if (!art.tiene(pvp)) continue;
            // p + p × margin / 100; an empty margin counts as 0, so the tariff gets p itself.
            asignaciones << cita_identificador(art.nombre(pvp)) + QStringLiteral(" = ? + ? * ") +
                                (art.tiene(margen)
                                     ? QStringLiteral("COALESCE(%1, 0)")
                                           .arg(cita_identificador(art.nombre(margen)))
                                     : QStringLiteral("0")) +
                                QStringLiteral(" / 100.0");
            // Two values per tariff, one for each placeholder; the values must be added in the
            // order of the assignments, with the article last for the WHERE.
            valores << p << p;
        }
    }
    // Without assignments the SET would be empty and the statement invalid.
    if (asignaciones.isEmpty()) return;
    valores << articulo;
    bd.Execute(QStringLiteral("UPDATE [Articulos] SET %1 WHERE [Referencia] = ?")
                   .arg(asignaciones.join(QStringLiteral(", "))),
               valores);
}

// Budgets, pro-formas and customer orders (and any kind no other step claims).
void paso_generico(Contexto& c) {
    for (const FilaLeida& l : c.lineas_origen) {
        FilaNueva f(c.lineas_destino);
        f.pon(QStringLiteral("Numero"), c.numero_nuevo);
        // Lines of a service report are counted from 1; those of other sources keep their numbers,
        // gaps included: 1, 3 stays 1, 3.
        if (c.origen_parte) f.pon(QStringLiteral("Linea"), siguiente_linea(c));
        else f.copia(l, QStringLiteral("Linea"));
        for (const char* n : {"Articulo", "Descripcion", "Coste", "Cantidad", "Precio", "Descuento",
                              "IVA", "RE"})
            f.copia(l, QString::fromLatin1(n));
        guarda(c, f);
    }
}

// An order moves neither stock nor prices. From a purchase source the work, price and discount are
// copied; from any other the source's price is a sale price, so the article's last purchase price
// replaces it.
void paso_pedido_proveedor(Contexto& c) {
    const bool de_compra = es_tipo_compra(c.origen);
    BaseDatos& bd = *c.bd;
    for (const FilaLeida& l : c.lineas_origen) {
        FilaNueva f(c.lineas_destino);
        f.pon(QStringLiteral("Numero"), c.numero_nuevo);
        // A service report's numbers repeat across its types: they cannot be kept.
        if (c.origen_parte) f.pon(QStringLiteral("Linea"), siguiente_linea(c));
        else f.copia(l, QStringLiteral("Linea"));
        for (const char* n : {"Articulo", "Descripcion", "Coste", "Cantidad", "IVA", "RE"})
            f.copia(l, QString::fromLatin1(n));
        if (de_compra) {
            for (const char* n : {"Obra", "Precio", "Descuento"}) f.copia(l, QString::fromLatin1(n));
        } else {
            f.pon(QStringLiteral("Obra"), 0);
            const QVariant articulo = l[QStringLiteral("Articulo")];
            // A line without an article, such as a free text, has no purchase price to look up and
            // is given none.
            if (!articulo.toString().isEmpty()) {
                auto rs = bd.OpenRecordset(
                    QStringLiteral("SELECT [Ultimo Precio Compra] FROM [Articulos] WHERE "
                                   "[Referencia] = ?"),
                    TipoRecordset::Dinamico, {articulo});
                // An article that is not there leaves the price at the column's default.
                if (!rs->Eof()) f.pon(QStringLiteral("Precio"), rs->valor(0));
            }
            // The discount of a source that is not a purchase belongs to its sale price and does
            // not apply to the purchase price.
            f.pon(QStringLiteral("Descuento"), 0);
        }
        guarda(c, f);
    }
}

void paso_ventas(Contexto& c) {
    const QString& d = c.destino;
    const bool factura = d == FacturasVenta || d == Periodicas;
    // The single line stands for goods that a conversion into a delivery note takes out of stock
    // further down in this step; returning here keeps the invoice from taking them out again.
    if (factura && c.origen == AlbaranesVenta) {
        linea_albaran(c, d == FacturasVenta, false);
        return;
    }
    const bool con_titulos = c.origen_parte && (factura || d == AlbaranesVenta);
    // A copy of a report is no sale: it takes nothing out of stock.
    const bool mueve = d != NotasVenta && !c.entre_partes;
    // A rectifying invoice brings the goods back, so its lines add to stock.
    const QString sentido =
        d == RectificativasVenta ? QString::fromLatin1(SentidoMas) : QString::fromLatin1(SentidoMenos);
    QString tipo_anterior;
    bool primera = true;
    for (const FilaLeida& l : c.lineas_origen) {
        if (con_titulos) {
            const QString tipo = l[QStringLiteral("Tipo")].toString();
            // A heading goes in wherever the type differs from the line before, so lines must come
            // grouped by type: Material, Material, Trabajo gives headings at 1 and 4 and lines at
            // 2, 3 and 5. `primera` gives the first line its heading even when its type is empty,
            // which equals the initial `tipo_anterior`.
            if (primera || tipo != tipo_anterior) {
                FilaNueva t(c.lineas_destino);
                t.pon(QStringLiteral("Numero"), c.numero_nuevo);
                t.pon(QStringLiteral("Linea"), siguiente_linea(c));
                t.pon(QStringLiteral("Descripcion"), tipo == QLatin1String("Material")
                                                        ? QStringLiteral("---Material---")
                                                        : QStringLiteral("---Trabajo---"));
                // Stored at once, so that the line below it gets the following number.
                guarda(c, t);
            }
            tipo_anterior = tipo;
            primera = false;
        }
        FilaNueva f(c.lineas_destino);
        f.pon(QStringLiteral("Numero"), c.numero_nuevo);
        if (d == PartesAsistencia) {
            if (c.origen_parte) {
                for (const char* n : {"Tipo", "Empleado", "Nombre", "Hora Inicio", "Hora Fin"})
                    f.copia(l, QString::fromLatin1(n));
            } else {
                // Lines from other kinds have no type or worker: all enter as material, with no
                // hours.
                f.pon(QStringLiteral("Tipo"), QStringLiteral("Material"));
                f.pon(QStringLiteral("Empleado"), 0);
                f.pon(QStringLiteral("Nombre"), QString(QLatin1String("")));
                f.pon(QStringLiteral("Hora Inicio"), QVariant());
                f.pon(QStringLiteral("Hora Fin"), QVariant());
            }
            // Between reports the number is kept together with its type, which tells repeated
            // numbers apart; from other kinds every line is Material, so the source's own numbers
            // serve.
            f.copia(l, QStringLiteral("Linea"));
        } else if (d == RectificativasVenta || c.origen_parte) {
            // Counted here, since headings take numbers too and a report's own may repeat.
            f.pon(QStringLiteral("Linea"), siguiente_linea(c));
        } else {
            f.copia(l, QStringLiteral("Linea"));
        }
        for (const char* n : {"Articulo", "Descripcion", "Coste", "Cantidad"})
            f.copia(l, QString::fromLatin1(n));
        if (mueve) mueve_stock(c, l, sentido);
        if (d == FacturasVenta && !c.compra_a_venta) f.copia(l, QStringLiteral("pResiduos"));
        for (const char* n : {"Precio", "Descuento", "IVA", "RE"}) f.copia(l, QString::fromLatin1(n));
        guarda(c, f);
    }
}

// A purchase line as the purchase writers take it in.
LineaCompra linea_compra(const FilaLeida& l) {
    // Fields the source kind lacks come out as empty text, 0 or an invalid date.
    LineaCompra r;
    r.articulo = l[QStringLiteral("Articulo")].toString();
    r.descripcion = l[QStringLiteral("Descripcion")].toString();
    r.coste = numero(l[QStringLiteral("Coste")]);
    r.lote = l[QStringLiteral("Lote")].toString();
    const QVariant caducidad = l[QStringLiteral("Caducidad")];
    // The expiry may be read as a date or as a date with time; only the day is kept.
    r.caducidad = caducidad.typeId() == QMetaType::QDateTime ? caducidad.toDateTime().date() : caducidad.toDate();
    r.numero_serie = l[QStringLiteral("Numero Serie")].toString();
    r.cantidad = numero(l[QStringLiteral("Cantidad")]);
    r.precio = numero(l[QStringLiteral("Precio")]);
    r.descuento = numero(l[QStringLiteral("Descuento")]);
    return r;
}

void paso_compras(Contexto& c) {
    const QString& d = c.destino;
    // As in sales, a delivery note becomes one line and moves no stock or prices, which its own
    // conversion in this step already did.
    if (d != AlbaranesCompra && c.origen == AlbaranesCompra) {
        linea_albaran(c, false, true);
        return;
    }
    // Invoices, notes, rectifying invoices and delivery notes take their copy in as their save
    // does (stock, lots, serial numbers, the prices and the average), so that deleting the copy
    // gives back exactly that.
    const bool como_guardado =
        d == FacturasCompra || d == NotasCompra || d == RectificativasCompra || d == AlbaranesCompra;
    const OpcionesCompra opciones = OpcionesCompra::actuales();
    // The supplier comes from the source header, and is 0 when that has none.
    const qint32 proveedor = static_cast<qint32>(numero(c.cabecera_origen[QStringLiteral("Proveedor")]));
    const QString sentido = d == RectificativasCompra ? QString::fromLatin1(SentidoMenos)
                                                      : QString::fromLatin1(SentidoMas);
    const CamposTabla articulos(*c.bd, QStringLiteral("Articulos"));
    for (const FilaLeida& l : c.lineas_origen) {
        FilaNueva f(c.lineas_destino);
        f.pon(QStringLiteral("Numero"), c.numero_nuevo);
        // A service report's numbers repeat across its types: they cannot be kept.
        if (c.origen_parte) f.pon(QStringLiteral("Linea"), siguiente_linea(c));
        else f.copia(l, QStringLiteral("Linea"));
        for (const char* n : {"Articulo", "Descripcion", "Coste", "Cantidad", "Precio", "Descuento",
                              "IVA", "RE", "Obra"})
            f.copia(l, QString::fromLatin1(n));
        if (como_guardado) {
            // The stored row gets the same lot, expiry and serial number that `linea_compra`
            // passes to the purchase writers, so the document and what was taken in agree.
            for (const char* n : {"Lote", "Caducidad", "Numero Serie"}) f.copia(l, QString::fromLatin1(n));
            // A delivery note records the supplier in its articles and prices by its own options.
            if (d == AlbaranesCompra) entra_lineas_doc_compras(*c.bd, true, {linea_compra(l)}, proveedor, opciones);
            else entra_lineas_compra(*c.bd, {linea_compra(l)}, proveedor, opciones);
        } else {
            mueve_stock(c, l, sentido);
            actualiza_precios(c, articulos, l);
        }
        guarda(c, f);
    }
}

}  // namespace

// Kinds are compared exactly. `lineas_escritas` must be 0 on entry, or counted lines would not
// start at 1.
void copia_lineas(Contexto& c) {
    const QString& d = c.destino;
    if (d == FacturasVenta || d == Periodicas || d == RectificativasVenta || d == NotasVenta ||
        d == AlbaranesVenta || d == PartesAsistencia)
        paso_ventas(c);
    else if (d == FacturasCompra || d == RectificativasCompra || d == NotasCompra ||
             d == AlbaranesCompra)
        paso_compras(c);
    else if (d == PedidosProveedores)
        paso_pedido_proveedor(c);
    else
        paso_generico(c);
}

}  // namespace tarnex::conversion
