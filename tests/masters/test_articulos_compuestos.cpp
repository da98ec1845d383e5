/*
 * Runs the stock warning and the print-detail decision for composite articles against a template
 * company database. The fixture seeds one composite, KIT, and two plain articles, A and B; the
 * tests then add the component lines, articles or formats they need before calling the function.
 * Outcomes are read from the message log `msg` and from return values or the exception thrown.
 */
#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "core/data/ArticulosCompuestos.h"

using namespace tarnex;

namespace {

class ArticulosCompuestos : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        bd = pruebas::empresa_de_plantilla();
        // Ends SetUp here if no database came back, because the inserts below dereference `bd`.
        ASSERT_TRUE(bd);
        articulo("KIT", 0, 0, true);
        articulo("A", 10, 2);
        articulo("B", 5, 0);
    }
    void articulo(const QString& ref, double stock, double minimo, bool compuesto = false) {
        pruebas::inserta(*bd, "Articulos",
                         {{"Referencia", ref}, {"Descripcion", "Art " + ref}, {"Stock", stock},
                          {"Stock Minimo", minimo}, {"Compuesto", compuesto}});
    }
    // Lines hang from KIT only, so A stays without components whatever a test adds.
    void componente(int linea, const QString& ref, const QString& desc, double cantidad) {
        pruebas::inserta(*bd, "Articulos Compuestos",
                         {{"Articulo", "KIT"}, {"Linea", linea}, {"Referencia", ref},
                          {"Descripcion", desc}, {"Cantidad", cantidad}});
    }
    std::shared_ptr<BaseDatos> bd;
};

// `restante` is given as display text, with a decimal comma and no padding, such as "-1,5" or "1".
QString aviso(const QString& desc, const QString& restante) {
    return "stock bajo minimo para el compuesto: \r\nKIT - " + desc + "\r\nStock restante: " +
           restante;
}

}  // namespace

TEST_F(ArticulosCompuestos, WarnsForEachComponentThatFallsBelowItsMinimum) {
    componente(2, "B", "Pieza B", 1);   // 5 - 3 = 2, not below 0
    componente(1, "A", "Pieza A", 3);   // 10 - 9 = 1, below 2
    componente(3, "ZZ", "No existe", 0.5);   // stock 0, minimum 0: 0 - 1.5 below 0
    articulo("C", 1500, 1000);               // read back through its display text "1.500"
    componente(4, "C", "Pieza C", 200);      // 1500 - 600 = 900, below 1000
    AvisoStockCompuesto("KIT", 3);
    // The names are those on the component lines ("Pieza A"), not the article's own "Art A".
    // Comparing the whole list also shows that B gave no warning.
    EXPECT_EQ(msg.textos_mostrados(), QStringList({aviso("Pieza A", "1"), aviso("No existe", "-1,5"),
                                                   aviso("Pieza C", "900")}));
    EXPECT_EQ(msg.ultimo().icono, Icono::Ninguno);
    EXPECT_EQ(msg.ultimo().titulo, "Tarnex Gestión");
}

TEST_F(ArticulosCompuestos, RemainingStockAtTheMinimumOrAPlainArticleWarnNothing) {
    componente(1, "A", "Pieza A", 4);   // 10 - 8 = 2, the minimum itself
    AvisoStockCompuesto("KIT", 2);
    AvisoStockCompuesto("A", 100);      // no component lines
    AvisoStockCompuesto("KIT'--", 100); // the code is a value, never SQL
    EXPECT_TRUE(msg.registro().empty());
    // 4 per kit times 2.125 is 8.5, so a fractional number of kits counts without rounding.
    AvisoStockCompuesto("KIT", 2.125);  // 10 - 8.5 = 1.5
    EXPECT_EQ(msg.textos_mostrados(), QStringList({aviso("Pieza A", "1,5")}));
}

TEST_F(ArticulosCompuestos, MissingTableReachesTheCaller) {
    bd->borra_tabla("Articulos Compuestos");
    EXPECT_THROW(AvisoStockCompuesto("KIT", 1), ErrorTarnex);
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(ArticulosCompuestos, DetailIsPrintedForCompositeArticlesWhenTheFormatAsksForIt) {
    pruebas::inserta(*bd, "Formatos Impresion Documentos", {{"Codigo", 1}, {"Detalle Compuesto", true}});
    pruebas::inserta(*bd, "Formatos Impresion Documentos", {{"Codigo", 2}, {"Detalle Compuesto", false}});
    // True needs both the article's composite flag and the format's detail flag. An unknown format
    // (9) or article (NADA) gives false, without a message.
    EXPECT_TRUE(ImprimirDetalleCompuesto("KIT", 1));
    EXPECT_FALSE(ImprimirDetalleCompuesto("A", 1));
    EXPECT_FALSE(ImprimirDetalleCompuesto("KIT", 2));
    EXPECT_FALSE(ImprimirDetalleCompuesto("KIT", 9));
    EXPECT_FALSE(ImprimirDetalleCompuesto("NADA", 1));
    EXPECT_TRUE(msg.registro().empty());
}
