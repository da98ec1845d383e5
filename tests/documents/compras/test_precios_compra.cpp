// What one purchase line does to its article's prices, case by case, and the average taken back.

#include "PruebaCompras.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/compras/PreciosCompra.h"
#include "masters/articles/MovimientosStock.h"

#include <optional>

namespace tarnex::pruebas {
namespace {

// Checks the purchase price rules twice: first as plain functions on numbers, then through whole
// lines entered on an article in the test database. Entering lines works out the net price, the
// average, the supplier slots and the sale prices from the options passed in, and reversing them
// takes stock and average back. The options travel as a value with each call, so a case needs no
// stored settings. The article is rebuilt before each case, since one line's result is the next
// line's starting point.
class PreciosCompras : public PruebaCompras {};

TEST(FigurasCompra, NetPriceAverageAndSalePrice) {
    OpcionesCompra o;
    EXPECT_DOUBLE_EQ(precio_neto_compra(10, 20, o), 8);
    o.descuento_precio_compra = true;
    EXPECT_DOUBLE_EQ(precio_neto_compra(10, 20, o), 10);

    struct {
        double a, t, q, n, medio;
    } medios[] = {
        {5, 10, 10, 8, 8},     // no stock before the line
        {5, 20, 10, 8, 6.5},   // 10 at 5, 10 at 8
        {5, 0, 10, 8, 0},      // the line brought the stock to 0
        {0, 20, 10, 8, 8},     // no average yet: the line's price
    };
    // The stock passed in already includes the line, so 10 in stock with a line of 10 means there
    // was none before. The second row works out as (5 × 10 + 8 × 10) / 20 = 6.5.
    for (const auto& c : medios) EXPECT_DOUBLE_EQ(medio_tras_entrada(c.a, c.t, c.q, c.n), c.medio);
    // Taking back what the entries added restores the average; no stock left gives 0.
    EXPECT_DOUBLE_EQ(medio_tras_devolucion(9, 10, 20, 220), 5);
    // The stock here is what remains after the return: (6.5 × 20 - 80) / 10 = 5. The call above is
    // (9 × 30 - 220) / 10 = 5, where 220 is 10 × 8 + 10 × 14.
    EXPECT_DOUBLE_EQ(medio_tras_devolucion(6.5, 10, 10, 80), 5);
    EXPECT_DOUBLE_EQ(medio_tras_devolucion(9, 0, 20, 220), 0);
    EXPECT_DOUBLE_EQ(medio_tras_devolucion(9, -3, 20, 220), 0);

    struct {
        bool margen, dpv;
        double b, n, p;
        // An empty value means that the tariff is left alone, which differs from a computed price
        // of 0.
        std::optional<double> pvp;
    } pvps[] = {
        {false, false, 25, 8, 8, 10},
        {true, false, 20, 8, 8, 10},
        {false, false, 0, 8, 8, std::nullopt},   // a tariff without margin keeps its price
        {false, true, 0, 8, 8, 8},               // unless the discount is left out of sale prices
        {true, true, 30, 6, 12, 12},             // the line's own price
        {true, false, 100, 8, 8, std::nullopt},  // no price at a margin of the whole price
    };
    // Both ways of reading a percentage reach 10 from a net price of 8: a markup of 25 gives 8 ×
    // 1.25 and a margin of 20 gives 8 / 0.8. A margin of 100 would divide by 0, so it yields no
    // price.
    for (const auto& c : pvps) {
        OpcionesCompra x;
        x.margen_comercial = c.margen;
        x.descuento_precio_venta = c.dpv;
        EXPECT_EQ(pvp_desde_compra(c.b, c.n, c.p, x), c.pvp) << c.b << " " << c.margen << c.dpv;
    }
}

TEST_F(PreciosCompras, OneLineOnItsArticle) {
    struct Caso {
        const char* nombre;
        LineaCompra linea;
        OpcionesCompra opciones;
        std::vector<std::pair<QString, QVariant>> articulo;
        std::vector<std::pair<QString, double>> esperado;
    };
    OpcionesCompra base;
    base.pvp_automatico = true;
    OpcionesCompra sin_dto = base;
    sin_dto.descuento_precio_compra = true;
    OpcionesCompra margen = base;
    margen.margen_comercial = true;
    OpcionesCompra todo = margen;
    todo.descuento_precio_venta = true;
    OpcionesCompra sin_pvp;
    const std::vector<Caso> casos = {
        {"discount taken off", linea("C", 10, 10, 20), base, {}, {{"Ultimo Precio Compra", 8}}},
        {"discount left", linea("C", 10, 10, 20), sin_dto, {}, {{"Ultimo Precio Compra", 10}}},
        {"slots 1 and 3",
         linea("C", 1, 8),
         base,
         {{"Proveedor 1", 7}, {"Proveedor 3", 7}, {"Proveedor 2", 8}, {"Precio Compra Proveedor 2", 4.0}},
         {{"Precio Compra Proveedor 1", 8}, {"Precio Compra Proveedor 3", 8}, {"Precio Compra Proveedor 2", 4}}},
        {"stock 0 before", linea("C", 10, 8), base, {{"Stock", 0.0}}, {{"Precio Medio Compra", 8}, {"Stock", 10}}},
        {"stock 10 before", linea("C", 10, 8), base, {}, {{"Precio Medio Compra", 6.5}, {"Stock", 20}}},
        {"back to 0", linea("C", 10, 8), base, {{"Stock", -10.0}}, {{"Precio Medio Compra", 0}, {"Stock", 0}}},
        {"stock not moved",
         linea("C", 10, 8),
         base,
         {{"No Actualizar Stock", true}},
         {{"Precio Medio Compra", 5}, {"Stock", 10}, {"Ultimo Precio Compra", 8}, {"PVP 1", 10}}},
        {"markup", linea("C", 1, 8), base, {{"Beneficio PVP 2", 0.0}, {"PVP 2", 3.0}}, {{"PVP 1", 10}, {"PVP 2", 3}}},
        {"margin", linea("C", 1, 8), margen, {{"Beneficio PVP 1", 20.0}}, {{"PVP 1", 10}}},
        {"margin of 100", linea("C", 1, 8), margen, {{"Beneficio PVP 1", 100.0}, {"PVP 1", 3.0}}, {{"PVP 1", 3}}},
        {"line price to every tariff",
         linea("C", 1, 12, 50),
         todo,
         {},
         {{"PVP 1", 12}, {"PVP 5", 12}, {"PVP 9", 12}, {"Ultimo Precio Compra", 6}}},
        {"no automatic sale prices", linea("C", 1, 8), sin_pvp, {{"PVP 1", 3.0}}, {{"PVP 1", 3}}},
        {"free line",
         linea("C", 10, 0),
         base,
         {{"Ultimo Precio Compra", 4.0}, {"Proveedor 1", 7}, {"Precio Compra Proveedor 1", 4.0}, {"PVP 1", 3.0}},
         {{"Ultimo Precio Compra", 4}, {"Precio Compra Proveedor 1", 4}, {"PVP 1", 3}, {"Precio Medio Compra", 5},
          {"Stock", 20}}},
    };
    for (const Caso& c : casos) {
        bd().Execute("DELETE FROM [Articulos] WHERE [Referencia] = 'C'");
        // C starts with stock 10, average 5 and a markup of 25 on tariff 1. The case's own fields
        // are written over these afterwards, so a case lists only what differs.
        articulo("C", 10, 5, {{"Beneficio PVP 1", 25.0}});
        for (const auto& [campo, v] : c.articulo)
            bd().Execute(QStringLiteral("UPDATE [Articulos] SET [%1] = ? WHERE [Referencia] = 'C'").arg(campo), {v});
        entra_lineas_compra(bd(), {c.linea}, 7, c.opciones);
        for (const auto& [campo, v] : c.esperado)
            EXPECT_NEAR(articulo_campo("C", campo), v, 1e-6) << c.nombre << ": " << campo.toStdString();
    }
    // A code that is no article changes nothing and fails nothing.
    EXPECT_NO_THROW(entra_lineas_compra(bd(), {linea("NOESTA", 1, 8)}, 7, base));
}

// The three lines are taken back together as one sum per article. On entry the average goes 5,
// then 6.5, then 9, and the 5 free units raise the stock to 35 without touching it. On return
// those free units must stay out of the sum: (9 × 30 - 220) / 10 = 5, whereas counting them would
// give 9.5.
TEST_F(PreciosCompras, ReversalTakesEachArticleBackOverAllItsLines) {
    articulo("B", 10, 5);
    const OpcionesCompra o;
    const std::vector<LineaCompra> lineas = {linea("B", 10, 8), linea("B", 10, 14), linea("B", 5, 0)};
    entra_lineas_compra(bd(), lineas, 7, o);
    EXPECT_DOUBLE_EQ(articulo_campo("B", "Stock"), 35);
    EXPECT_NEAR(articulo_campo("B", "Precio Medio Compra"), 9, 1e-9);
    const QStringList tocados = revierte_lineas_compra(bd(), lineas, o);
    // The article is reported once although three lines touched it.
    EXPECT_EQ(tocados, QStringList{"B"});
    EXPECT_DOUBLE_EQ(articulo_campo("B", "Stock"), 10);
    EXPECT_NEAR(articulo_campo("B", "Precio Medio Compra"), 5, 1e-9);
}

}  // namespace
}  // namespace tarnex::pruebas
