/*
 * Declares the article side of the schema: two base tables and two upgrade steps that widen tables
 * with further fields. registra_tablas_articulos hands both kinds to the registries, and the
 * steps' work runs later, when a step's `trabajo` is called with its context. Each work function
 * takes the database from that context, passes over tables that do not exist, and asks for one
 * field at a time through `sentencia`. The two steps touch different tables, so neither relies on
 * fields the other adds.
 */
#include "schema/TablasArticulos.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"
#include "schema/TablasBase.h"

namespace tarnex {

using namespace esquema;

namespace {

// The article fields the window writes; the ones a file already has stay as they are.
std::vector<DefCampo> campos_articulos() {
    std::vector<DefCampo> r = {largo("Tipo Impuesto"), largo("Proveedor 1"), largo("Proveedor 2"),
                               largo("Proveedor 3"), texto("Tipo Articulo", 15),
                               si_no("No Actualizar Stock"), simple("Stock Optimo"),
                               simple("Minimo Vender"), simple("Minimo Comprar")};
    // Reference and price go in as pairs, supplier by supplier: "Referencia Proveedor 1", "Precio
    // Compra Proveedor 1", then the two of supplier 2. The order of this list is the order in
    // which the step asks for the fields.
    for (int i = 1; i <= 3; ++i) {
        r.push_back(texto(QStringLiteral("Referencia Proveedor %1").arg(i), 13));
        r.push_back(simple(QStringLiteral("Precio Compra Proveedor %1").arg(i)));
    }
    r.push_back(si_no("No Avisar Stock"));
    r.push_back(texto("Articulo Descuento", 13));
    for (int i = 1; i <= 9; ++i) r.push_back(simple(QStringLiteral("PVP %1").arg(i)));
    r.push_back(texto("Archivo Imagen", 255));
    r.push_back(largo("Oferta"));
    r.push_back(simple("Precio Medio Compra"));
    for (int i = 1; i <= 9; ++i) r.push_back(simple(QStringLiteral("Beneficio PVP %1").arg(i)));
    // These names are lower case and have no spaces, from "pvp1dto" to "pvp9dto", unlike the "PVP
    // 1" price fields they are numbered alongside.
    for (int i = 1; i <= 9; ++i) r.push_back(entero(QStringLiteral("pvp%1dto").arg(i)));
    for (const DefCampo& c : {simple("Medida"), texto("Unidad Medida", 15), simple("Peso"),
                              texto("Color", 15), texto("Talla", 15), entero("Tabla Descuento"),
                              fecha("Fecha Caducidad"), largo("Dias Garantia"),
                              largo("Unidades Bulto"), texto("Notas", 40),
                              si_no("Incluir Observaciones"), si_no("Compuesto"), si_no("Detalle"),
                              si_no("PrecioPorArticulo"), si_no("RecalcularPrecios"),
                              simple("IncrementoFijo"), simple("IncrementoVariable"),
                              entero("PrecioAplicado")})
        r.push_back(c);
    return r;
}

void trabajo_campos_articulos(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString articulos = QStringLiteral("Articulos");
    // Without the article table the whole step ends here, so the component lines' discount is not
    // added either.
    if (!bd.existe_tabla(articulos)) return;
    // One `sentencia` per field keeps each addition a statement of its own. The lambda refers to
    // the loop's `c`, so it must run within its own turn and not be stored for later.
    for (const DefCampo& c : campos_articulos())
        ctx.sentencia([&] { agrega_si_falta(bd, articulos, c); });
    // The component lines keep their discount, which a duplicate copies.
    const QString compuestos = QStringLiteral("Articulos Compuestos");
    if (bd.existe_tabla(compuestos))
        ctx.sentencia([&] { agrega_si_falta(bd, compuestos, simple("Descuento")); });
}

// What the line entry of the documents reads of an offer, and the whole discount matrix (client
// group and article group 0 to 9).
void trabajo_ofertas_descuentos(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString ofertas = QStringLiteral("Ofertas");
    // The two tables are checked separately: a file with no offers still gets its discount matrix.
    if (bd.existe_tabla(ofertas))
        for (const DefCampo& c : {si_no("Validez"), fecha("Desde"), fecha("Hasta"),
                                  entero("Dia Semana"), simple("Importe"), simple("Cantidad 1"),
                                  simple("Cantidad 2"), simple("Descuento")})
            ctx.sentencia([&] { agrega_si_falta(bd, ofertas, c); });
    const QString matriz = QStringLiteral("Tabla Descuentos");
    if (bd.existe_tabla(matriz))
        for (int f = 0; f <= 9; ++f)
            for (int c = 0; c <= 9; ++c)
                ctx.sentencia([&] {
                    // The group digits are joined with no separator: f = 3 and c = 7 give "C37",
                    // and the loops run from "C00" to "C99", a hundred fields. Groups above 9
                    // would make names collide, as 1 with 11 and 11 with 1 both give "C111".
                    agrega_si_falta(bd, matriz, simple(QStringLiteral("C%1%2").arg(f).arg(c)));
                });
}

}  // namespace

PasoEsquema paso_ofertas_descuentos() {
    PasoEsquema p;
    p.numero = 60;
    p.nombre = QStringLiteral("ofertas_descuentos");
    p.clave = QStringLiteral("ofertas_descuentos");
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_ofertas_descuentos;
    return p;
}

PasoEsquema paso_campos_articulos() {
    PasoEsquema p;
    p.numero = 52;
    p.nombre = QStringLiteral("campos_articulos");
    p.clave = QStringLiteral("campos_articulos");
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_campos_articulos;
    return p;
}

void registra_tablas_articulos() {
    registra_tabla_base(tabla("Familias", {largo("Codigo"), texto("Nombre", 40)},
                              {DefIndice("FAM_COD", {"Codigo"}, true, true),
                               DefIndice("FAM_NOM", {"Nombre"})}));
    // The base table starts with these five fields; those the line entry reads, such as "Desde"
    // and "Importe", come from paso_ofertas_descuentos.
    registra_tabla_base(tabla("Ofertas",
                              {largo("Codigo"), texto("Nombre", 40), fecha("Fecha Inicio"),
                               fecha("Fecha Fin"), memo("Observaciones")},
                              {DefIndice("OFE_COD", {"Codigo"}, true, true),
                               DefIndice("OFE_NOM", {"Nombre"})}));
    registra_paso(paso_campos_articulos());
    registra_paso(paso_ofertas_descuentos());
}

}  // namespace tarnex
