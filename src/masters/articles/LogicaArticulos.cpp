/*
 * Describes articles to the shared master window through an entity definition and a table of field
 * boxes, and supplies the conversions, price rules, delete questions and copies that go with them.
 * A stored value becomes box text according to its field's view, and typed text becomes a stored
 * value according to its field's type. The price functions work on plain numbers and mostly end in
 * one rounding step, so that computed prices agree with stored ones. The bar code and composition
 * queries go to the company database, except the composition copy, which uses the database its
 * caller passes.
 */
#include "masters/articles/LogicaArticulos.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"

#include <cmath>

namespace tarnex {

using T = TipoCampoArticulo;
using V = VistaCampo;
using P = PaginaCampo;

EntidadMaestro entidad_articulos() {
    EntidadMaestro e;
    // The texts are filled by position, so their order matters as much as their wording.
    e.textos = {QStringLiteral("Articulos"), QStringLiteral("articulo "), QStringLiteral("del "),
                QStringLiteral("un "),       QStringLiteral("el "),       QStringLiteral("mostrado "),
                QStringLiteral("primer "),   QStringLiteral("ultimo "),   QStringLiteral("nuevo "),
                QStringLiteral("Referencia")};
    e.mensaje_modificado = QStringLiteral(
        "El artículo actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    // Same width as the Referencia box in campos_articulo; the two have to change together.
    e.ancho_codigo = 25;
    e.codigo_numerico = false;
    e.derecho_maestros = QStringLiteral("C51");
    e.derecho_anadir = QStringLiteral("C42");
    e.derecho_guardar = QStringLiteral("C43");
    e.derecho_eliminar = QStringLiteral("C44");
    e.prefijo_pide_codigo = QStringLiteral("Introduzca la referencia ");
    // A document line names its article: deleting it would leave the line pointing at the next
    // article made with that reference.
    for (const ClaseDocumento& c : catalogo_documentos())
        if (c.documento_de_articulos())
            e.referencias.push_back({c.tabla_lineas(), QStringLiteral("Articulo")});
    e.mensaje_con_referencias =
        QStringLiteral("Imposible eliminar el articulo con líneas de documentos.");
    // Its own lines, and the special prices that a later article of that reference would inherit.
    for (const char* t : {"Articulos Compuestos", "Articulos por Lotes",
                          "Articulos por Codigos de Barras", "Articulos por Numeros de Serie",
                          "Precios Venta", "Precios Compra"})
        e.dependientes.push_back({QString::fromUtf8(t), QStringLiteral("Articulo")});
    return e;
}

// The table is built on the first call and never changes afterwards, so references and pointers
// into it stay valid until the program ends. Entries follow the writing order, not the box
// numbers: box 14 comes right after box 4. Code that has a box number must go through
// campo_articulo instead of indexing the vector.
const std::vector<CampoArticulo>& campos_articulo() {
    static const std::vector<CampoArticulo> campos = [] {
        std::vector<CampoArticulo> r = {
            {0, "Referencia", T::Texto, 25, "Referencia:", V::Normal, P::Cabecera},
            {1, "Descripcion", T::Texto, 60, "Descripción:", V::Normal, P::Cabecera},
            {2, "Familia", T::Largo, 4, "Familia:", V::Normal, P::Cabecera},
            {3, nullptr, T::Calculado, 2, "T. Impuesto:", V::Normal, P::Cabecera},
            {4, "Proveedor 1", T::Largo, 6, "Proveedor 1:", V::Normal, P::General},
            {14, "Referencia Proveedor 1", T::Texto, 13, "Ref. Prov.1:", V::Normal, P::General},
            {52, "Precio Compra Proveedor 1", T::Simple, 14, "P. Compra Prov.1:", V::Moneda, P::General},
            {5, "Proveedor 2", T::Largo, 6, "Proveedor 2:", V::Normal, P::General},
            {50, "Referencia Proveedor 2", T::Texto, 13, "Ref. Prov.2:", V::Normal, P::General},
            {53, "Precio Compra Proveedor 2", T::Simple, 14, "P. Compra Prov.2:", V::Moneda, P::General},
            {6, "Proveedor 3", T::Largo, 6, "Proveedor 3:", V::Normal, P::General},
            {51, "Referencia Proveedor 3", T::Texto, 13, "Ref. Prov.3:", V::Normal, P::General},
            {54, "Precio Compra Proveedor 3", T::Simple, 14, "P. Compra Prov.3:", V::Residuo, P::General},
            {7, "Ubicacion", T::Texto, 40, "Ubicación:", V::Normal, P::General},
            {8, "Stock", T::Doble, 14, "Stock:", V::Cantidad, P::General},
            {9, "Stock Minimo", T::Simple, 10, "Stock Mínimo:", V::Cantidad, P::General},
            {10, "Stock Maximo", T::Doble, 14, "Stock Máximo:", V::Cantidad, P::General},
            {11, "Stock Optimo", T::Simple, 10, "Stock Optimo:", V::Cantidad, P::General},
            {12, "Minimo Vender", T::Simple, 10, "Mínimo a Vender:", V::Cantidad, P::General},
            {13, "Minimo Comprar", T::Simple, 10, "Mínimo a Comprar:", V::Cantidad, P::General},
            {55, "Stock Inicial", T::Doble, 14, "Stock Inicial:", V::Cantidad, P::General},
        };
        static const char* const pvp[] = {"PVP 1", "PVP 2", "PVP 3", "PVP 4", "PVP 5",
                                          "PVP 6", "PVP 7", "PVP 8", "PVP 9"};
        static const char* const dto[] = {"pvp1dto", "pvp2dto", "pvp3dto", "pvp4dto", "pvp5dto",
                                          "pvp6dto", "pvp7dto", "pvp8dto", "pvp9dto"};
        static const char* const ben[] = {"Beneficio PVP 1", "Beneficio PVP 2", "Beneficio PVP 3",
                                          "Beneficio PVP 4", "Beneficio PVP 5", "Beneficio PVP 6",
                                          "Beneficio PVP 7", "Beneficio PVP 8", "Beneficio PVP 9"};
        static const char* const precio_venta[] = {
            "Precio Venta 1:", "Precio Venta 2:", "Precio Venta 3:", "Precio Venta 4:",
            "Precio Venta 5:", "Precio Venta 6:", "Precio Venta 7:", "Precio Venta 8:",
            "Precio Venta 9:"};
        static const char* const beneficio[] = {
            "% Beneficio PVP 1:", "% Beneficio PVP 2:", "% Beneficio PVP 3:",
            "% Beneficio PVP 4:", "% Beneficio PVP 5:", "% Beneficio PVP 6:",
            "% Beneficio PVP 7:", "% Beneficio PVP 8:", "% Beneficio PVP 9:"};
        // Each tariff adds three boxes: price, discount and price with tax. Tariff 1 gives boxes
        // 15, 80 and 60, and tariff 9 gives 23, 88 and 68. These offsets must match Pvp1, Dto1 and
        // PvpImpuesto1 in caja_articulo.
        for (int n = 1; n <= 9; ++n) {
            r.push_back({14 + n, pvp[n - 1], T::Simple, 14, precio_venta[n - 1], V::Plano, P::Precios});
            r.push_back({79 + n, dto[n - 1], T::Entero, 14, "", V::Descuento, P::Precios});
            // With no field name and type Calculado, this box is filled from a computation and
            // valor_campo_articulo gives nothing for it.
            r.push_back({59 + n, nullptr, T::Calculado, 14, "", V::Moneda, P::Precios});
        }
        r.push_back({37, "Ultimo Precio Compra", T::Simple, 14, "Ultimo Pr. Compra:", V::Plano, P::Precios});
        r.push_back({69, nullptr, T::Calculado, 14, "", V::Moneda, P::Precios});
        r.push_back({47, "Precio Medio Compra", T::Simple, 14, "Pr. Medio Compra:", V::Plano, P::Precios});
        r.push_back({70, nullptr, T::Calculado, 14, "", V::Moneda, P::Precios});
        r.push_back({24, "Observaciones", T::Texto, 0, "Observaciones:", V::Normal, P::General});
        r.push_back({48, "Notas", T::Texto, 40, "Notas:", V::Normal, P::General});
        const std::vector<CampoArticulo> varios = {
            {25, "Archivo Imagen", T::Texto, 255, "Archivo Imagen:", V::Normal, P::Varios},
            {56, "Web", T::Texto, 255, "Web:", V::Normal, P::Varios},
            {26, "Oferta", T::Largo, 2, "Oferta:", V::Oferta, P::Varios},
            {49, "Articulo Descuento", T::Texto, 13, "Art. Descuento:", V::Normal, P::Varios},
            {27, "Medida", T::Simple, 10, "Medida:", V::Normal, P::Varios},
            {28, "Unidad Medida", T::Texto, 15, "Unidad de Medida:", V::Normal, P::Varios},
            {29, "Peso", T::Simple, 10, "Peso:", V::Normal, P::Varios},
            {30, "Color", T::Texto, 15, "Color:", V::Normal, P::Varios},
            {31, "Talla", T::Texto, 15, "Talla:", V::Normal, P::Varios},
            {32, "Tabla Descuento", T::Entero, 1, "Tabla Dto. (0-9):", V::Normal, P::Varios},
            {33, "Fecha Alta", T::Fecha, 10, "Fecha Alta:", V::Normal, P::Varios},
            {34, "Fecha Caducidad", T::Fecha, 10, "Fecha Caducidad:", V::Normal, P::Varios},
            {35, "Dias Garantia", T::Largo, 9, "Dias Garantía:", V::Normal, P::Varios},
            {36, "Unidades Bulto", T::Largo, 9, "Unidades Bulto:", V::Normal, P::Varios},
        };
        r.insert(r.end(), varios.begin(), varios.end());
        // Profits take boxes 38 to 46, which fit exactly between the last purchase price at 37 and
        // the average one at 47.
        for (int n = 1; n <= 9; ++n)
            r.push_back({37 + n, ben[n - 1], T::Simple, 7, beneficio[n - 1], V::Normal, P::Varios});
        return r;
    }();
    return campos;
}

// Searches by box number and returns a pointer into the static table, which the caller must not
// free. Numbers that no field uses, such as 57, give nullptr.
const CampoArticulo* campo_articulo(int caja) {
    for (const CampoArticulo& c : campos_articulo())
        if (c.caja == caja) return &c;
    return nullptr;
}

// Covers the suppliers and their purchase prices, the stock, and the last and average purchase
// price. Every other number gives false, including Stock Inicial and the sale prices. A new field
// that documents also update has to be added here, or saving an article could put back the value
// it had when loaded.
bool campo_movido_por_documentos(int caja) {
    switch (caja) {
    case caja_articulo::Proveedor1: case caja_articulo::Proveedor2: case caja_articulo::Proveedor3:
    case caja_articulo::Stock:
    case caja_articulo::UltimoPrecioCompra: case caja_articulo::PrecioMedioCompra:
    case caja_articulo::PrecioCompraProveedor1: case caja_articulo::PrecioCompraProveedor2:
    case caja_articulo::PrecioCompraProveedor3:
        return true;
    default:
        return false;
    }
}

QString texto_plano(double valor) {
    // The bound keeps the conversion to a 64-bit integer within range. Whole numbers from 1e15 up
    // take the general path below and may come out with an exponent.
    if (valor == std::floor(valor) && std::fabs(valor) < 1e15)
        return QString::number(static_cast<qint64>(valor));
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows as 0,3. The text is made
    // with a point, which is then changed to a decimal comma.
    QString t = QString::number(valor, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// The view picks the format, and only Normal goes on to the code after the switch. In the views
// that convert to double, a Null becomes 0 and is formatted like any other zero.
QString texto_campo_articulo(const CampoArticulo& c, const QVariant& valor, bool residuos) {
    switch (c.vista) {
    case V::Descuento: {
        const QString t = formatea(valor);
        return t.isEmpty() ? QStringLiteral("0") : t;
    }
    case V::Cantidad:
        return formatea(QVariant(valor.toDouble()), formato::Cantidades);
    case V::Moneda:
        return formatea(QVariant(valor.toDouble()), estado().MonedaPrincipal);
    case V::Residuo:
        return formatea(QVariant(valor.toDouble()),
                        residuos ? formato::TresDecimales : estado().MonedaPrincipal);
    case V::Plano:
        return texto_plano(valor.toDouble());
    // Null and 0 both mean no offer here, so the box stays blank instead of showing a 0.
    case V::Oferta:
        return valor.isNull() || valor.toLongLong() == 0 ? QString() : formatea(valor);
    case V::Normal:
        break;
    }
    // A Null number shows as 0, so the record never stops half shown.
    if (valor.isNull() && c.tipo != T::Texto && c.tipo != T::Fecha) return QStringLiteral("0");
    return formatea(valor);
}

// The reverse of texto_campo_articulo, except that it follows the field's type and ignores its
// view. An empty result means there is nothing to store, either because the text is not a date or
// because the field is calculated; callers must test it before using the value.
std::optional<QVariant> valor_campo_articulo(const CampoArticulo& c, const QString& texto) {
    switch (c.tipo) {
    case T::Texto: return QVariant(texto);
    case T::Doble: return QVariant(a_doble(texto));
    case T::Simple: return QVariant(a_simple(texto));
    case T::Largo: return QVariant(a_largo(texto));
    case T::Entero: return QVariant(static_cast<int>(a_entero(texto)));
    case T::Fecha:
        // a_fecha reports a bad date by throwing. Catching it here turns a typing mistake into an
        // empty result, so it does not interrupt the save.
        try {
            return QVariant(a_fecha(texto));
        } catch (const ErrorTarnex&) {
            return std::nullopt;
        }
    case T::Calculado: break;
    }
    return std::nullopt;
}

double precio_simple(double valor) {
    // An infinite or undefined result would otherwise be turned into text and stored as a price,
    // so it becomes 0.
    if (!std::isfinite(valor)) return 0;
    // Rounds by writing the number with 7 significant digits and reading it back: 12.3456789
    // becomes 12.34568. The digits before the decimal point count too, so 123456.78 becomes
    // 123456.8.
    return QString::number(valor, 'g', 7).toDouble();
}

// The result is not passed through precio_simple: 200 with a discount of 15 gives 170, and any
// further digits are kept.
double precio_neto(double precio, double descuento) {
    return precio - precio * descuento / 100;
}

bool descuento_al_salir_precio(const QString& texto_descuento) {
    return !texto_descuento.isEmpty() && a_entero(texto_descuento) != 0;
}

double precio_con_impuesto(double base, double tasa) {
    return precio_simple(base + base * tasa / 100);
}

std::optional<double> precio_sin_impuesto(double con_impuesto, double tasa) {
    // With a rate of 21 the divisor is 1.21, so 121 gives 100. A rate of -100 makes it 0, and the
    // division has no answer.
    const double divisor = tasa / 100 + 1;
    if (divisor == 0) return std::nullopt;
    return precio_simple(con_impuesto / divisor);
}

// The same margin gives different prices in the two modes. For a cost of 80 and a margin of 20,
// the commercial price is 80 / 0.8 = 100, where 20 is a fifth of the sale price; the markup is 80
// + 16 = 96.
std::optional<double> precio_por_margen(double coste, double margen, bool comercial) {
    if (comercial) {
        // At 100 the divisor would be 0, and above it the price would turn negative.
        if (margen >= 100) return std::nullopt;
        return precio_simple(coste / (1 - margen / 100));
    }
    // The profit is rounded before it is added and the sum is rounded again, so the last digit can
    // differ from that of a single rounding.
    return precio_simple(coste + precio_simple(margen * coste / 100));
}

// The code arrives as box text and is made a number to serve as the key; the rate comes back from
// the look-up and is made a number in turn.
double tasa_impuesto(const QString& codigo_tipo) {
    return a_simple(descripcion_codigo(QStringLiteral("Tipos de Impuestos"),
                                       QVariant(a_largo(codigo_tipo)), QStringLiteral("IVA")));
}

std::optional<QString> aviso_codigo_barras(const QString& referencia) {
    BaseDatos& bd = base_datos_empresa();
    const QString tabla = QStringLiteral("Articulos por Codigos de Barras");
    // A company database without the bar code table gives no warning, where the query would fail.
    if (!bd.existe_tabla(tabla)) return std::nullopt;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT [Articulo], [Codigo Barras] FROM [Articulos por Codigos de Barras] "
                       "WHERE [Codigo Barras] = ?"),
        TipoRecordset::Dinamico, {referencia});
    if (rs->RecordCount() == 0) return std::nullopt;
    rs->MoveFirst();
    return QStringLiteral("El artículo con referencia ") + formatea(rs->valor(0)) +
           QLatin1Char('\n') + QStringLiteral("ya contiene el Código de Barras ") +
           formatea(rs->valor(1));
}

// Looks for the article on the component side, [Referencia], and lists the composites that contain
// it by description, one per line, before the closing question. pregunta_compuesto looks at the
// other side, [Articulo], so an article that is both gets a question from each.
std::optional<QString> pregunta_componente(const QString& referencia) {
    auto rs = base_datos_empresa().OpenRecordset(
        QStringLiteral("SELECT [Articulo] FROM [Articulos Compuestos] WHERE [Referencia] = ? "
                       "ORDER BY [Articulo]"),
        TipoRecordset::Dinamico, {referencia});
    if (rs->RecordCount() == 0) return std::nullopt;
    QString t = QStringLiteral(
        "Este artículo forma parte en la composición de los siguientes artículos compuestos:");
    t += QLatin1Char('\r');
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        t += descripcion_codigo(QStringLiteral("Articulos"), formatea(rs->valor(0)),
                                QStringLiteral("Descripcion"), true, true) +
             QLatin1Char('\r');
    t += QLatin1Char('\r');
    t += QStringLiteral("¿Realmente confirma la eliminación de este artículo?");
    t += QLatin1Char('\r');
    return t;
}

std::optional<QString> pregunta_compuesto(const QString& referencia) {
    // COUNT returns one row even when nothing matches, so an article without components reads as 0
    // and raises no question.
    const int n = base_datos_empresa()
                      .valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Articulos Compuestos] "
                                                     "WHERE [Articulo] = ?"),
                                      {referencia})
                      .toInt();
    if (n == 0) return std::nullopt;
    return QStringLiteral("Este artículo es compuesto y lo forman ") + formatea(QVariant(n)) +
           QStringLiteral(" artículo(s) componente(s)") + QLatin1Char('\r') +
           QStringLiteral("¿Realmente confirma la eliminación de este artículo?") +
           QLatin1Char('\r');
}

// Copies in one statement and keeps the line numbers, gaps included. Nothing is deleted first, so
// the new reference should have no composition yet. A source without lines adds nothing.
void copia_composicion(BaseDatos& bd, const QString& origen, const QString& nuevo) {
    bd.Execute(QStringLiteral(
                   "INSERT INTO [Articulos Compuestos] ([Articulo], [Linea], [Referencia], "
                   "[Descripcion], [Cantidad], [Precio], [Descuento]) "
                   "SELECT ?, [Linea], [Referencia], [Descripcion], [Cantidad], [Precio], "
                   "[Descuento] FROM [Articulos Compuestos] WHERE [Articulo] = ? ORDER BY [Linea]"),
               {nuevo, origen});
}

// Replaces separators, wildcards, other characters that Windows forbids in file names, and control
// characters, one for one: "A/1:b" becomes "A_1_b". Code that saves a picture and code that looks
// for it must both use this function, or the names will not match.
QString nombre_imagen_articulo(const QString& referencia) {
    QString r = referencia;
    for (QChar& c : r)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') ||
            c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|') || c < QChar(32))
            c = QLatin1Char('_');
    // These two names stand for the folder itself and its parent, so their points are replaced
    // too: ".." becomes "__". Points within longer names stay.
    if (r.isEmpty() || r == QLatin1String(".") || r == QLatin1String("..")) r.replace(QLatin1Char('.'), QLatin1Char('_'));
    if (r.isEmpty()) r = QStringLiteral("_");
    return r;
}

}  // namespace tarnex
