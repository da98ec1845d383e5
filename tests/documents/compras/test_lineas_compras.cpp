// A purchase line filled from its article with the supplier's terms, and the purchase grid's
// layout and width settings.

#include "../lineas/PruebaLineas.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/text/Formato.h"
#include "documents/lineas/PreciosLinea.h"

namespace tarnex::pruebas {
namespace {

class LineasCompras : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        fila("Proveedores", {{"Codigo", 7}, {"Razon Social", "Siete"}, {"Tabla Descuento", 3}, {"Impuestos", "R"}});
        fila("Proveedores", {{"Codigo", 8}, {"Razon Social", "Ocho"}, {"Impuestos", "E"}});
        fila("Proveedores", {{"Codigo", 9}, {"Razon Social", "Nueve"}, {"Tabla Descuento", 12}});
        bd().Execute("DELETE FROM [Tabla Descuentos]");
        fila("Tabla Descuentos", {{"C30", 7.5}, {"C00", 2.0}, {"C10", 1.0}});
    }
    CondicionesProveedor de(const QString& codigo) { return CondicionesProveedor::de(codigo); }
};

TEST_F(LineasCompras, SupplierTerms) {
    const CondicionesProveedor siete = de("7");
    EXPECT_EQ(siete.proveedor, 7);
    EXPECT_EQ(siete.tabla_descuento, 3);
    EXPECT_EQ(siete.impuestos, "R");
    // An empty group reads 0, an empty regime "I"; no supplier gives group 1.
    const CondicionesProveedor ocho = de("8");
    EXPECT_EQ(ocho.tabla_descuento, 0);
    EXPECT_EQ(de("9").impuestos, "I");
    EXPECT_EQ(de("").tabla_descuento, 1);
    EXPECT_EQ(de("").proveedor, 0);
    EXPECT_EQ(de("55").tabla_descuento, 1);
}

TEST_F(LineasCompras, ArticleEntry) {
    articulo("A", "Tornillo",
             {{"Ultimo Precio Compra", 4.0}, {"Precio Compra Proveedor 1", 6.0}, {"Proveedor 1", 7},
              {"Proveedor 3", 7}, {"Precio Compra Proveedor 3", 9.0}, {"Minimo Comprar", 6.0}, {"Tipo Impuesto", 1}});
    articulo("B", "Tuerca", {{"Ultimo Precio Compra", 4.0}, {"Proveedor 1", 7}, {"Precio Compra Proveedor 1", 0.0},
                             {"Proveedor 3", 7}, {"Precio Compra Proveedor 3", 9.0}, {"Tipo Impuesto", 2}});
    articulo("C", "Arandela", {{"Ultimo Precio Compra", 4.0}, {"Tipo Impuesto", 99}});
    fila("Precios Compra", {{"Articulo", "C"}, {"Proveedor", 7}, {"Precio", 0.0}, {"Descuento", 5.0}});
    fila("Precios Compra", {{"Articulo", "C"}, {"Proveedor", 9}, {"Precio", 3.456}, {"Descuento", 0.0}});

    struct Caso {
        const char* codigo;
        const char* proveedor;
        const char *precio, *descuento, *cantidad, *iva, *re;
    } casos[] = {
        // Slot 1 wins over 3; its price 0 keeps the base price.
        {"A", "7", "6,00", "7,50", "6,00", "21", "5,2"},
        {"B", "7", "4,00", "7,50", "1,00", "10", "1,4"},
        // Special terms with price 0: the price stays, the discount is taken.
        {"C", "7", "4,00", "5,00", "1,00", "0", "0"},
        {"C", "9", "3,46", "0,00", "1,00", "0", "0"},
        // Exempt supplier; a group outside 0 to 9 has no cell.
        {"A", "8", "4,00", "2,00", "6,00", "0", "0"},
        {"A", "9", "4,00", "0,00", "6,00", "21", "0"},
        // No supplier: no slot, group 1, regime "I".
        {"A", "", "4,00", "1,00", "6,00", "21", "0"},
    };
    for (const Caso& c : casos) {
        const ArticuloCompra a = carga_articulo_compra(c.codigo, de(c.proveedor), formato::Euros);
        const std::string caso = std::string(c.codigo) + "/" + c.proveedor;
        ASSERT_TRUE(a.existe) << caso;
        EXPECT_EQ(a.precio.toStdString(), c.precio) << caso;
        EXPECT_EQ(a.descuento.toStdString(), c.descuento) << caso;
        EXPECT_EQ(a.cantidad.toStdString(), c.cantidad) << caso;
        EXPECT_EQ(a.iva.toStdString(), c.iva) << caso;
        EXPECT_EQ(a.re.toStdString(), c.re) << caso;
        EXPECT_EQ(a.coste, "4,00") << caso;
    }
    EXPECT_EQ(carga_articulo_compra("A", de("7"), formato::Euros).descripcion, "Tornillo");
    EXPECT_FALSE(carga_articulo_compra("X99", de("7"), formato::Euros).existe);
    EXPECT_EQ(pregunta_alta_articulo("X99"), "El artículo con referencia X99 no existe.\n¿Desea darlo de alta?");

    // The settings of the entry.
    opcion("chkUsasPd1", "Si");
    EXPECT_EQ(carga_articulo_compra("A", de("8"), formato::Euros).coste, "6,00");
    opcion("chkAvisosCantidad", "Si");
    EXPECT_EQ(carga_articulo_compra("A", de("7"), formato::Euros).cantidad, "0,00");
    opcion("chkReciclaje", "Si");
    EXPECT_EQ(carga_articulo_compra("A", de(""), formato::Euros).iva, "0");
    EXPECT_EQ(carga_articulo_compra("A", de("7"), formato::Euros).iva, "21");
}

TEST_F(LineasCompras, GridLayoutAndWidths) {
    const PerfilLineas p = PerfilLineas::compras("Facturas de Compra");
    ASSERT_EQ(p.columnas.size(), 16u);
    EXPECT_EQ(p.columnas[col_compras::Obra].titulo, "Obra");
    EXPECT_EQ(p.columnas[col_compras::NombreObra].titulo, "Nombre Obra");
    EXPECT_EQ(PerfilLineas::compras("Albaranes de Compra").sufijo_anchos, "DocCompras");

    // The window's column numbers, skipping the two cells it lacks.
    const int ventana[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, 8, 9, 10, 11, -1, 12, 13};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(col_compras::numero_ventana(c), ventana[c]) << c;

    // First opening, nothing stored: the defaults (lots and serial numbers off: slivers).
    LineasDocumento& g = lineas(p);
    const int defecto[] = {2100, 3300, 2, 2, 2, 2, 800, 950, 0, 600, 1000, 400, 400, 0, 500, 1700};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(g.ancho(c), defecto[c]) << c;
    EXPECT_EQ(g.modelo().texto(0, col::Residuo), "");
    EXPECT_EQ(g.modelo().texto(0, col::Descuento), "Dto.");
    EXPECT_EQ(g.modelo().texto(0, col::IVA), "IVA");

    // First opening with the earlier layout's widths: one number to the left, "Lote" its default.
    estado().PedirLote = true;
    estado().PedirNumeroSerie = true;
    for (int n = 0; n <= 13; ++n) opcion(QStringLiteral("AnchoCol%1FacCompras").arg(n), QString::number(1000 + n));
    LineasDocumento& primera = lineas(p);
    EXPECT_EQ(primera.ancho(col::Lote), 1150);
    EXPECT_EQ(primera.ancho(col::Caducidad), 1003);
    EXPECT_EQ(primera.ancho(col_compras::NombreObra), 1012);

    // Later openings: each column its own number; saving writes the same numbers.
    opcion("PrimeraVez34FacCompras", "No");
    LineasDocumento& despues = lineas(p);
    EXPECT_EQ(despues.ancho(col::Lote), 1003);
    EXPECT_EQ(despues.ancho(col::Descuento), 1008);
    EXPECT_EQ(despues.ancho(col_compras::NombreObra), 1013);
    std::vector<int> anchos(16, 0);
    anchos[col::Importe] = 777;
    anchos[col::Residuo] = 555;
    despues.guarda_anchos(anchos);
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol9FacCompras"), "777");
    // The cells the window lacks save nothing.
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol8FacCompras"), "0");
}

}  // namespace
}  // namespace tarnex::pruebas
