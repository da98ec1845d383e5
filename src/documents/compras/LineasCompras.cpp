/*
 * Reads and rewrites the rows of a purchase document's lines, and applies or undoes what those
 * lines do to the stock and prices of articles. Both directions go through one step that moves a
 * line's stock and notes the quantity, the resulting stock and the net amount. Bringing lines in
 * hands that note to the price update line by line; undoing them adds the notes up per article and
 * corrects the average once. The last purchase price is searched among the stored rows, so it must
 * be looked for after the old lines have been deleted or replaced.
 */
#include "documents/compras/LineasCompras.h"

#include <QSet>

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/compras/PreciosCompra.h"
#include "documents/totales/LineasAlbaran.h"
#include "masters/articles/MovimientosStock.h"

#include <map>
#include <optional>

namespace tarnex {

namespace {

// On only for the exact text "Si"; the comparison minds case, so "si" or "SI" counts as off.
bool ajuste_si(const char* clave) {
    return GetSetting(QStringLiteral("Opciones"), QString::fromLatin1(clave)) == QLatin1String("Si");
}

double a_cantidad(double x) {
    return redondea(x, estado().DecCantidades);
}

// What the stock steps need of an article. Its stock moves only when its mark reads No: a
// missing article or an empty mark moves nothing.
struct ArticuloStock {
    bool mueve = false;
    double peso = 0;
    double stock = 0;
};

// No value means there is no article to speak of: an empty reference, a delivery note reference
// line or an unknown article. An article that exists but does not move stock still comes back,
// with `mueve` false, because `cantidad_compra` needs its weight.
std::optional<ArticuloStock> articulo_stock(BaseDatos& bd, const QString& articulo) {
    if (articulo.isEmpty() || es_linea_albaran(articulo)) return std::nullopt;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [No Actualizar Stock], [Peso], [Stock] FROM [Articulos] "
                                              "WHERE [Referencia] = ?"),
                               TipoRecordset::Dinamico, {articulo});
    if (rs->Eof()) return std::nullopt;
    ArticuloStock a;
    const QVariant marca = rs->valor(0);
    a.mueve = !marca.isNull() && !marca.toBool();
    a.peso = rs->valor(1).toDouble();
    a.stock = rs->valor(2).toDouble();
    return a;
}

// Rounds before and after the weight is applied, so the result follows from the quantity as it is
// kept. At two decimals, 1.234 with weight 3 gives 1.23 and then 3.69, not 3.70. A weight of 0
// leaves the quantity alone instead of wiping it out.
double peso_aplicado(double cantidad, const ArticuloStock& a, const OpcionesCompra& o) {
    double q = a_cantidad(cantidad);
    if (o.conversion_peso && a.peso != 0) q = a_cantidad(q * a.peso);
    return q;
}

// One line's stock movement; nothing for a line whose stock does not move.
std::optional<EntradaCompra> mueve_linea(BaseDatos& bd, const LineaCompra& l, const QString& sentido,
                                         const OpcionesCompra& o, unsigned que) {
    // The article is read again for each line, so a second line of the same article starts from
    // the stock the first one left.
    const std::optional<ArticuloStock> a = articulo_stock(bd, l.articulo);
    if (!a || !a->mueve) return std::nullopt;
    const int signo = signo_sentido(sentido);
    if (signo == 0) return std::nullopt;
    EntradaCompra e;
    e.articulo = l.articulo;
    e.cantidad = peso_aplicado(l.cantidad, *a, o);
    LineaStock ls;
    ls.articulo = l.articulo;
    ls.cantidad = e.cantidad;
    ls.lote = l.lote;
    ls.caducidad = l.caducidad;
    ls.numero_serie = l.numero_serie;
    mueve_stock_linea(bd, ls, sentido, que);
    // `a` was read before `mueve_stock_linea` ran, so the movement is added here by hand. From a
    // stock of 10, a line of 4 gives 14 coming in and 6 going out. Reading the article after the
    // move and still adding would count the line twice.
    e.stock = a->stock + signo * e.cantidad;
    e.con_precio = l.precio != 0;
    // Quantity and net carry no direction: a line going out has the same figures as when it came
    // in, and the reversal does the subtracting. A net price of 2.5 over 4 units gives 10.
    if (e.con_precio) e.neto = precio_neto_compra(l.precio, l.descuento, o) * e.cantidad;
    return e;
}

}  // namespace

OpcionesCompra OpcionesCompra::actuales() {
    OpcionesCompra o;
    o.conversion_peso = ajuste_si("ConversionPeso");
    o.descuento_precio_compra = ajuste_si("DescuentoPrecioCompra");
    o.descuento_precio_venta = ajuste_si("DescuentoPrecioVenta");
    o.margen_comercial = ajuste_si("UsarMargenComercial");
    o.modificar_facturas_albaranes = ajuste_si("ModificarFacturasAlbaranes");
    o.pvp_automatico = estado().PvpAutomatico;
    return o;
}

// One reader serves every line table. Column positions are looked up once before the loop, and a
// negative one marks a column that the table lacks.
std::vector<LineaCompra> lineas_compra_guardadas(BaseDatos& bd, const QString& tabla_lineas, qint32 numero) {
    std::vector<LineaCompra> r;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE [Numero] = ? ORDER BY [Linea]").arg(cita_identificador(tabla_lineas)),
        TipoRecordset::Dinamico, {numero});
    const auto pos = [&](const char* c) { return rs->posicion_campo(QString::fromLatin1(c)); };
    const int articulo = pos("Articulo"), descripcion = pos("Descripcion"), coste = pos("Coste"), lote = pos("Lote"),
              caducidad = pos("Caducidad"), serie = pos("Numero Serie"), cantidad = pos("Cantidad"),
              precio = pos("Precio"), descuento = pos("Descuento"), iva = pos("IVA"), re = pos("RE"),
              obra = pos("Obra");
    // An absent column gives an empty value, which the conversions below turn into an empty text
    // or 0.
    const auto v = [&](int i) { return i >= 0 ? rs->valor(i) : QVariant(); };
    while (!rs->Eof()) {
        LineaCompra l;
        l.articulo = v(articulo).toString();
        l.descripcion = v(descripcion).toString();
        l.coste = v(coste).toDouble();
        l.lote = v(lote).toString();
        l.caducidad = fecha_de(v(caducidad));
        l.numero_serie = v(serie).toString();
        l.cantidad = v(cantidad).toDouble();
        l.precio = v(precio).toDouble();
        l.descuento = v(descuento).toDouble();
        l.iva = v(iva).toDouble();
        l.re = v(re).toDouble();
        l.obra = static_cast<qint32>(v(obra).toDouble());
        r.push_back(std::move(l));
        rs->MoveNext();
    }
    return r;
}

// The rows are replaced as a whole. An empty list therefore leaves the document without lines, and
// the running transaction of the caller is what keeps the old rows if an insert fails.
void escribe_lineas_compra(BaseDatos& bd, const QString& tabla_lineas, qint32 numero,
                           const std::vector<LineaCompra>& lineas) {
    const QString tabla = cita_identificador(tabla_lineas);
    bd.Execute(QStringLiteral("DELETE FROM %1 WHERE [Numero] = ?").arg(tabla), {numero});
    if (lineas.empty()) return;
    const DefTabla def = bd.definicion_tabla(tabla_lineas);
    using Valor = QVariant (*)(const LineaCompra&);
    // Pairs each column with the way to take its value from a line. A new stored field needs an
    // entry here and its reading in `lineas_compra_guardadas`, or it is lost when the document is
    // loaded and saved again.
    const std::pair<const char*, Valor> todas[] = {
        {"Articulo", [](const LineaCompra& l) { return QVariant(l.articulo); }},
        {"Descripcion", [](const LineaCompra& l) { return QVariant(l.descripcion); }},
        {"Coste", [](const LineaCompra& l) { return QVariant(l.coste); }},
        {"Lote", [](const LineaCompra& l) { return QVariant(l.lote); }},
        {"Caducidad",
         [](const LineaCompra& l) { return l.caducidad.isValid() ? QVariant(l.caducidad) : QVariant(); }},
        {"Numero Serie", [](const LineaCompra& l) { return QVariant(l.numero_serie); }},
        {"Cantidad", [](const LineaCompra& l) { return QVariant(l.cantidad); }},
        {"Precio", [](const LineaCompra& l) { return QVariant(l.precio); }},
        {"Descuento", [](const LineaCompra& l) { return QVariant(l.descuento); }},
        {"IVA", [](const LineaCompra& l) { return QVariant(l.iva); }},
        {"RE", [](const LineaCompra& l) { return QVariant(l.re); }},
        {"Obra", [](const LineaCompra& l) { return QVariant(l.obra); }},
    };
    std::vector<Valor> usadas;
    QStringList nombres = {QStringLiteral("[Numero]"), QStringLiteral("[Linea]")};
    QStringList marcas = {QStringLiteral("?"), QStringLiteral("?")};
    // `usadas`, `nombres` and `marcas` grow together, after the two fixed columns, so the values
    // added per line fall on their own markers.
    for (const auto& [nombre, valor] : todas)
        if (def.posicion_campo(QString::fromLatin1(nombre)) >= 0) {
            usadas.push_back(valor);
            nombres << QStringLiteral("[%1]").arg(QString::fromLatin1(nombre));
            marcas << QStringLiteral("?");
        }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabla, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    qint32 linea = 0;
    for (const LineaCompra& l : lineas) {
        QVariantList v;
        v.reserve(static_cast<int>(usadas.size()) + 2);
        // Numbers follow the position in the list, so lines stored as 1, 2, 4 become 1, 2, 3 when
        // written back.
        v << numero << ++linea;
        for (Valor f : usadas) v << f(l);
        bd.Execute(sql, v);
    }
}

double cantidad_compra(BaseDatos& bd, const QString& articulo, double cantidad, const OpcionesCompra& o) {
    const std::optional<ArticuloStock> a = articulo_stock(bd, articulo);
    return a ? peso_aplicado(cantidad, *a, o) : a_cantidad(cantidad);
}

// Lines that move nothing leave no gap, so the result can be shorter than `lineas`; match entries
// by article, not by index.
std::vector<EntradaCompra> mueve_stock_compras(BaseDatos& bd, const std::vector<LineaCompra>& lineas,
                                               const QString& sentido, const OpcionesCompra& o, unsigned que) {
    std::vector<EntradaCompra> r;
    for (const LineaCompra& l : lineas)
        if (auto e = mueve_linea(bd, l, sentido, o, que)) r.push_back(std::move(*e));
    return r;
}

void entra_lineas_compra(BaseDatos& bd, const std::vector<LineaCompra>& lineas, qint32 proveedor,
                         const OpcionesCompra& o) {
    for (const LineaCompra& l : lineas) {
        // Stock and prices alternate on purpose: the price step of a line sees the stock as it
        // stands after that line, not after the whole document. Lines of 5 and 3 on a stock of 10
        // report 15 and then 18.
        const std::optional<EntradaCompra> e = mueve_linea(bd, l, QString::fromLatin1(SentidoMas), o, MueveTodo);
        // A line that moved no stock still reaches the price step, with a null entry.
        actualiza_precios_compra(bd, l, proveedor, e ? &*e : nullptr, o);
    }
}

QStringList revierte_lineas_compra(BaseDatos& bd, const std::vector<LineaCompra>& lineas, const OpcionesCompra& o) {
    // All the stock goes out before any average is touched, because the formula wants the stock
    // left after the whole document is gone.
    const std::vector<EntradaCompra> entradas =
        mueve_stock_compras(bd, lineas, QString::fromLatin1(SentidoMenos), o, MueveTodo);
    // Each article once, over all its lines: taking them back one by one drifts.
    struct Suma {
        double q = 0, neto = 0;
    };
    QStringList orden;
    std::map<QString, Suma> sumas;
    for (const EntradaCompra& e : entradas) {
        // Free lines gave back their stock above but never counted in the average, so they stay
        // out of both sums.
        if (!e.con_precio) continue;
        if (!sumas.contains(e.articulo)) orden << e.articulo;
        Suma& s = sumas[e.articulo];
        s.q += e.cantidad;
        s.neto += e.neto;
    }
    for (const QString& a : orden) {
        // With an average of 3, a stock of 6 left, 4 units returned and a net of 18, the average
        // goes back to (3 × 10 − 18) / 6 = 2. An article no longer on file is skipped.
        auto rs = bd.OpenRecordset(
            QStringLiteral("SELECT [Precio Medio Compra], [Stock] FROM [Articulos] WHERE [Referencia] = ?"),
            TipoRecordset::Dinamico, {a});
        if (rs->Eof()) continue;
        const double medio = rs->valor(0).toDouble();
        const double stock = rs->valor(1).toDouble();
        rs.reset();
        const Suma& s = sumas[a];
        bd.Execute(QStringLiteral("UPDATE [Articulos] SET [Precio Medio Compra] = ? WHERE [Referencia] = ?"),
                   {medio_tras_devolucion(medio, stock, s.q, s.neto), a});
    }
    // Taken from the lines and not from `entradas`: an article whose stock does not move has no
    // entry, yet its line may have set a last price.
    QStringList con_precio;
    for (const LineaCompra& l : lineas)
        if (l.precio != 0 && !l.articulo.isEmpty() && !es_linea_albaran(l.articulo) && !con_precio.contains(l.articulo))
            con_precio << l.articulo;
    return con_precio;
}

void recalcula_ultimo_precio_compra(BaseDatos& bd, const QStringList& articulos) {
    if (articulos.isEmpty()) return;
    const int decimales = estado().MonedaPrincipal == 1 ? estado().DecPesetas : estado().DecEuros;
    // The latest line of the article: at one date an invoice's comes before a delivery note's, so
    // that a note takes its place only when strictly later. Free lines never set a price, so they
    // are not one to go back to.
    const QString sql = QStringLiteral(
        "SELECT p FROM ("
        "SELECT c.[Fecha] AS f, 0 AS k, l.[Numero] AS n, l.[Linea] AS i, l.[Precio] AS p "
        "FROM [Lineas Facturas de Compra] l JOIN [Cabecera Facturas de Compra] c ON c.[Numero] = l.[Numero] "
        "WHERE l.[Articulo] = ?1 AND COALESCE(l.[Precio], 0) <> 0 "
        "UNION ALL "
        "SELECT c.[Fecha], 1, l.[Numero], l.[Linea], l.[Precio] "
        "FROM [Lineas Albaranes de Compra] l JOIN [Cabecera Albaranes de Compra] c ON c.[Numero] = l.[Numero] "
        "WHERE l.[Articulo] = ?1 AND COALESCE(l.[Precio], 0) <> 0) "
        "ORDER BY f DESC, k, n DESC, i DESC LIMIT 1");
    for (const QString& a : articulos) {
        // With no priced purchase left the query gives no value, which reads as 0 and is stored as
        // such.
        const double precio = bd.valor_consulta(sql, {a}).toDouble();
        bd.Execute(QStringLiteral("UPDATE [Articulos] SET [Ultimo Precio Compra] = ? WHERE [Referencia] = ?"),
                   {redondea(precio, decimales), a});
    }
}

// With A and B touched, and new lines that price A but bring B free, just B is returned; saving
// the line of A has already dealt with its price.
QStringList sin_precio_en(const QStringList& tocados, const std::vector<LineaCompra>& lineas) {
    QSet<QString> con_precio;
    for (const LineaCompra& l : lineas)
        if (l.precio != 0) con_precio.insert(l.articulo);
    QStringList r;
    for (const QString& a : tocados)
        if (!con_precio.contains(a)) r << a;
    return r;
}

}  // namespace tarnex
