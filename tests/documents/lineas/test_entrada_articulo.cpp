/*
 * Checks what a document line becomes when an article code is confirmed in it: price, discount,
 * tax, cost, batch, extra lines, messages and cursor. The tests store articles, offers and special
 * prices in the database, put the document's side (tariff, group, regime, date) on the host, type
 * into the line object and read its texts back. Host and options keep their values from one entry
 * to the next, so the case loops set them again before each code, while the lines themselves start
 * afresh whenever entra() runs.
 */
#include "PruebaLineas.h"

#include "core/base/EstadoPrograma.h"

namespace tarnex::pruebas {
namespace {

// Stores the four offers that articles point to through their Oferta field. They are there before
// each test runs, so a test with an offer of its own takes another code, as the band test does
// with 9.
class EntradaArticulo : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        // Importe 8 less the 10 % of Descuento is 7,20 a unit. From Cantidad 1 units on, that
        // price is scaled by Cantidad 2 / Cantidad 1: 7,20 * 2 / 3 = 4,80, which is what OF3 gets
        // through its minimum sale of 3.
        fila("Ofertas", {{"Codigo", 1}, {"Nombre", "Tres por dos"}, {"Importe", 8}, {"Cantidad 1", 3},
                         {"Cantidad 2", 2}, {"Descuento", 10}});
        // 14-06-2026 is a Sunday.
        fila("Ofertas", {{"Codigo", 2}, {"Nombre", "Domingo"}, {"Importe", 5}, {"Dia Semana", 7}});
        fila("Ofertas", {{"Codigo", 3}, {"Nombre", "Lunes"}, {"Importe", 5}, {"Dia Semana", 1}});
        fila("Ofertas", {{"Codigo", 4}, {"Nombre", "Junio"}, {"Importe", 6}, {"Validez", true},
                         {"Desde", QDate(2026, 6, 1)}, {"Hasta", QDate(2026, 6, 30)}, {"Dia Semana", 1}});
    }
    // Enters `codigo` in line 1 as Enter in the code cell does, with `preparar` run on the host.
    void entra(const QString& codigo) {
        // Starts the lines over, so rows that a test wants beside the article have to be written
        // after entra(), not before it.
        lineas();
        l->fija_cursor(1, col::Articulo);
        teclea(codigo);
    }
};

// Gives each source of a price or discount its own article, so an expected pair can be traced to
// stored values. Tariff 4 reads PVP 4, while 0, 1 and 10 fall back on PVP 1.
TEST_F(EntradaArticulo, PriceAndDiscountDecisions) {
    articulo("T", "Tarifas", {{"PVP 1", 11}, {"PVP 4", 44}, {"Tipo Impuesto", 1}});
    articulo("OF", "Oferta", {{"PVP 1", 9}, {"Oferta", 1}, {"Tipo Impuesto", 1}});
    articulo("OF3", "Oferta minimo", {{"PVP 1", 9}, {"Oferta", 1}, {"Minimo Vender", 3}, {"Tipo Impuesto", 1}});
    articulo("DOM", "Domingo", {{"PVP 1", 9}, {"Oferta", 2}});
    articulo("LUN", "Lunes", {{"PVP 1", 9}, {"Oferta", 3}});
    articulo("JUN", "Junio", {{"PVP 1", 9}, {"Oferta", 4}});
    // MAT has both a matrix table and a discount for tariff 2. The 0,00 expected shows that the
    // matrix cell wins over pvp2dto even when it holds zero; TAR, which names no table, gets the
    // 10.
    articulo("MAT", "Matriz", {{"PVP 1", 10}, {"Tabla Descuento", 3}, {"pvp2dto", 10}});
    articulo("TAR", "Dto tarifa", {{"PVP 1", 10}, {"PVP 2", 12}, {"pvp2dto", 10}});
    articulo("CLI", "Cliente", {{"PVP 1", 10}});
    articulo("ESP", "Especial", {{"PVP 1", 10}});
    // The two digits of a matrix column are the client's group and the article's table: group 1
    // with table 3 reads C13, and with table 5 reads C15, hence the 7,00 of MAT5.
    bd().Execute("UPDATE [Tabla Descuentos] SET [C13] = 0, [C15] = 7");
    articulo("MAT5", "Matriz 5", {{"PVP 1", 10}, {"Tabla Descuento", 5}});
    // A special price of 0 stands for no price: CLI keeps its PVP of 10 and takes the 5 % alone.
    // ESP is the reverse, and its 7.456 is shown rounded to 7,46.
    fila("Precios Venta", {{"Articulo", "CLI"}, {"Cliente", 1}, {"Precio", 0}, {"Descuento", 5}});
    fila("Precios Venta", {{"Articulo", "ESP"}, {"Cliente", 1}, {"Precio", 7.456}, {"Descuento", 0}});

    struct Caso {
        const char* codigo;
        qint16 tarifa;
        const char* fecha;
        const char* precio;
        const char* descuento;
        qint32 grupo = 1;
    } casos[] = {
        {"T", 0, "15-06-2026", "11,00", "0,00"},
        {"T", 1, "15-06-2026", "11,00", "0,00"},
        {"T", 10, "15-06-2026", "11,00", "0,00"},
        {"T", 4, "15-06-2026", "44,00", "0,00"},
        {"OF", 1, "15-06-2026", "7,20", "0,00"},
        {"OF3", 1, "15-06-2026", "4,80", "0,00"},
        {"DOM", 1, "14-06-2026", "5,00", "0,00"},
        {"LUN", 1, "14-06-2026", "9,00", "0,00"},
        {"LUN", 1, "15-06-2026", "5,00", "0,00"},
        // A dated offer is not bound to its weekday.
        {"JUN", 1, "14-06-2026", "6,00", "0,00"},
        {"JUN", 1, "01-07-2026", "9,00", "0,00"},
        {"MAT", 2, "15-06-2026", "0,00", "0,00"},
        {"MAT5", 1, "15-06-2026", "10,00", "7,00"},
        {"MAT5", 1, "15-06-2026", "10,00", "0,00", 0},
        {"TAR", 2, "15-06-2026", "12,00", "10,00"},
        {"CLI", 1, "15-06-2026", "10,00", "5,00"},
        {"ESP", 1, "15-06-2026", "7,46", "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.tarifa) + " " + c.fecha);
        host.tarifa = c.tarifa;
        host.grupo = c.grupo;
        host.campos[cabecera::Fecha] = c.fecha;
        entra(c.codigo);
        EXPECT_EQ(l->texto(1, col::Precio), c.precio);
        EXPECT_EQ(l->texto(1, col::Descuento), c.descuento);
    }
    // Group 0 reads C05.
    bd().Execute("UPDATE [Tabla Descuentos] SET [C05] = 3");
    host.grupo = 0;
    entra("MAT5");
    EXPECT_EQ(l->texto(1, col::Descuento), "3,00");
}

TEST_F(EntradaArticulo, TaxRatesByTheClientsRegime) {
    articulo("A", "Normal", {{"PVP 1", 10}, {"Tipo Impuesto", 1}});
    articulo("SIN", "Sin tipo", {{"PVP 1", 10}, {"Tipo Impuesto", 99}});
    struct Caso {
        const char* codigo;
        const char* regimen;
        const char* promotores;
        const char* iva;
        const char* re;
    } casos[] = {
        {"A", "I", "", "21", "0"},   {"A", "E", "", "0", "0"},     {"A", "R", "", "21", "5,2"},
        {"A", "P", "", "10", "0"},   {"A", "P", "7", "7", "0"},   {"SIN", "R", "", "0", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.regimen);
        opcion("Promotores", c.promotores);
        host.regimen = c.regimen;
        entra(c.codigo);
        EXPECT_EQ(l->texto(1, col::IVA), c.iva);
        EXPECT_EQ(l->texto(1, col::RE), c.re);
    }
}

TEST_F(EntradaArticulo, FillsTheLineAndPutsTheCursorOnTheQuantity) {
    opcion("Residuos", "Si");
    articulo("A", "Artículo A", {{"PVP 1", 12.5}, {"Tipo Impuesto", 1}, {"Ultimo Precio Compra", 4.25},
                                 {"Precio Compra Proveedor 1", 3}, {"Precio Compra Proveedor 3", 0.25},
                                 {"Stock", 100}});
    entra("A");
    // The amount includes the levy: 1 * 12,50 + 0,25 = 12,75. Cost comes from Ultimo Precio Compra
    // and the levy from Precio Compra Proveedor 3. Comparing the whole row also catches a change
    // in the column order.
    EXPECT_EQ(l->modelo().fila(1),
              QStringList({"A", "Artículo A", "4,25", "", "", "", "1,00", "12,50", "0,25", "0,00",
                           "12,75", "21", "0", ""}));
    EXPECT_EQ(l->columna(), col::Cantidad);
    EXPECT_FALSE(l->cierre_con_intro());
    EXPECT_EQ(host.pasadas_totales, 1);

    // A levy that single precision does not hold comes in as stored.
    articulo("R", "Con canon", {{"PVP 1", 1}, {"Precio Compra Proveedor 3", 0.06}});
    entra("R");
    EXPECT_EQ(l->texto(1, 8), "0,06");

    // Both options take effect at the next entry: the cost moves to Precio Compra Proveedor 1, and
    // the quantity starts at 0,00 instead of 1,00.
    opcion("chkUsasPd1", "Si");
    opcion("chkAvisosCantidad", "Si");
    entra("A");
    EXPECT_EQ(l->texto(1, col::Coste), "3,00");
    EXPECT_EQ(l->texto(1, col::Cantidad), "0,00");
}

TEST_F(EntradaArticulo, BarCodeBatchAndObservations) {
    estado().PedirLote = true;
    articulo("B1", "Por barras", {{"PVP 1", 1}});
    articulo("B0", "Otro por barras", {{"PVP 1", 1}});
    fila("Articulos por Codigos de Barras", {{"Articulo", "B1"}, {"Linea", 1}, {"Codigo Barras", "8400"}});
    // Both articles share the bar code. B0, the lower reference, is expected although B1 is stored
    // first.
    fila("Articulos por Codigos de Barras", {{"Articulo", "B0"}, {"Linea", 1}, {"Codigo Barras", "8400"}});
    fila("Articulos por Lotes", {{"Articulo", "B0"}, {"Linea", 1}, {"Lote", "L2"},
                                 {"Caducidad", QDate(2026, 3, 1)}, {"Cantidad", 5}});
    // L1 is the batch expected, though stored second and with a quantity of 0: the earlier expiry
    // decides, not the stock.
    fila("Articulos por Lotes", {{"Articulo", "B0"}, {"Linea", 2}, {"Lote", "L1"},
                                 {"Caducidad", QDate(2026, 2, 1)}, {"Cantidad", 0}});
    entra("8400");
    EXPECT_EQ(l->texto(1, col::Articulo), "B0");
    EXPECT_EQ(l->texto(1, col::Lote), "L1");
    EXPECT_EQ(l->texto(1, col::Caducidad), "01-02-2026");
    EXPECT_EQ(l->columna(), col::Lote);

    QString obs;
    // A word and its blank take 9 characters, so 27 of them make 243 and a 28th would pass the 250
    // that a description holds. The trimmed 539 characters fall into 243 + 243 + 53, with the
    // blank kept at the end of each full piece.
    for (int i = 0; i < 60; ++i) obs += "palabra1 ";  // 540 characters
    articulo("OBS", "Con notas", {{"Incluir Observaciones", true}, {"Observaciones", obs.trimmed()}});
    estado().PedirLote = false;
    entra("OBS");
    // filas() is one more than the number of lines, which count from 1.
    ASSERT_EQ(l->modelo().filas(), 4);
    EXPECT_EQ(l->texto(1, col::Descripcion).size(), 243);
    EXPECT_TRUE(l->texto(1, col::Descripcion).endsWith(' '));
    EXPECT_EQ(l->texto(2, col::Descripcion).size(), 243);
    EXPECT_EQ(l->texto(3, col::Descripcion), QString(obs.trimmed()).mid(486));
    EXPECT_EQ(l->fila(), 1);
    EXPECT_EQ(l->texto(1, col::Cantidad), "1,00");
}

TEST_F(EntradaArticulo, CompositeDetailAddsOneLinePerComponent) {
    articulo("K", "Kit", {{"PVP 1", 30}, {"Detalle", true}, {"Tipo Impuesto", 2}});
    for (int i = 1; i <= 3; ++i)
        fila("Articulos Compuestos", {{"Articulo", "K"}, {"Linea", 4 - i}, {"Referencia", QString("C%1").arg(i)},
                                      {"Descripcion", QString("Pieza %1").arg(i)}, {"Cantidad", i},
                                      {"Precio", 2}});
    entra("K");
    ASSERT_EQ(l->modelo().filas(), 5);
    // The component comes in at price 0 although Precio 2 is stored, which leaves the charge on
    // the kit's own line. Its rate of 10 is that of the kit's tax type 2.
    EXPECT_EQ(l->modelo().fila(2), QStringList({"C3", "Pieza 3", "", "", "", "", "3", "0", "0", "0",
                                                "0,00", "10", "0", ""}));
    EXPECT_EQ(l->texto(4, col::Articulo), "C1");
    EXPECT_EQ(l->fila(), 4);
    EXPECT_EQ(l->columna(), col::Descripcion);
}

TEST_F(EntradaArticulo, MissingArticleOffersItsCreation) {
    articulo("Y", "Existe", {{"PVP 1", 3}});
    entra("");
    EXPECT_TRUE(msg.registro().empty());

    lineas();
    // Filled in beforehand to tell what a declined creation clears: the batch goes, the quantity
    // stays.
    linea(1, {{col::Cantidad, "2,00"}, {col::Lote, "L"}});
    msg.responde(Respuesta::No);
    teclea("X");
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.ultimo().texto, "El artículo con referencia X no existe.\n¿Desea darlo de alta?");
    EXPECT_EQ(msg.ultimo().titulo, "Artículos");
    EXPECT_EQ(msg.ultimo().icono, Icono::Pregunta);
    EXPECT_EQ(l->texto(1, col::Articulo), "X");
    EXPECT_EQ(l->texto(1, col::Lote), "");
    EXPECT_EQ(l->texto(1, col::Cantidad), "2,00");
    EXPECT_EQ(l->columna(), col::Descripcion);
    EXPECT_EQ(host.pasadas_totales, 0);

    // Yes: the articles window runs, and the line is filled from the new article once it exists.
    msg.limpia();
    int veces = 0;
    // The first run creates nothing, like a window closed without saving, so the question comes
    // again and needs a second queued Yes. Z exists after the second run, when veces is 2, and the
    // line is filled from it.
    host.crea = [&](const QString& c) {
        if (++veces == 2) articulo(c, "Nuevo", {{"PVP 1", 4}, {"Stock", 50}});
    };
    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::Si);
    l->fija_cursor(1, col::Articulo);
    teclea("Z");
    EXPECT_EQ(msg.registro().size(), 2u);
    EXPECT_EQ(l->texto(1, col::Descripcion), "Nuevo");
    EXPECT_EQ(l->texto(1, col::Precio), "4,00");
    EXPECT_EQ(host.altas_desde_linea, 2);
    EXPECT_EQ(l->columna(), col::Cantidad);
}

TEST_F(EntradaArticulo, StockWarningAndMinimumSaleQuantity) {
    articulo("S", "Stock justo", {{"PVP 1", 1}, {"Stock", 10}, {"Stock Minimo", 8}, {"Minimo Vender", 3}});
    articulo("N", "Sin aviso", {{"PVP 1", 1}, {"Stock", 0}, {"Stock Minimo", 8}, {"No Avisar Stock", true}});
    articulo("M", "Minimo", {{"PVP 1", 1}, {"Stock", 100}, {"Minimo Vender", 6}});
    // Stock 10 less the minimum sale of 3 leaves 7, under the minimum stock of 8; a single unit
    // would leave 9.
    entra("S");
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.ultimo().texto, "Stock inferior al mínimo.");
    EXPECT_EQ(msg.ultimo().titulo, "Artículo S - Stock justo");
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);

    msg.limpia();
    entra("N");
    EXPECT_TRUE(msg.registro().empty());

    entra("M");
    l->fija_cursor(1, col::Cantidad);
    // 4 is under the minimum sale and is raised to 6, and the cursor moves on as for an accepted
    // quantity. The 8 typed later is above it and stays.
    teclea("4");
    EXPECT_EQ(l->texto(1, col::Cantidad), "6,00");
    EXPECT_EQ(l->columna(), col::Precio);
    l->fija_cursor(1, col::Cantidad);
    teclea("8");
    EXPECT_EQ(l->texto(1, col::Cantidad), "8,00");
    EXPECT_EQ(l->articulo().minimo_vender, 6);

    // Stock 10, minimum 8: the quantity check warns for 3 and not for 2.
    bd().Execute("UPDATE [Articulos] SET [Minimo Vender] = 0 WHERE [Referencia] = 'S'");
    // Entered again to work with the minimum sale of 0; with 3 in force, the 2 typed below would
    // be raised to 3. Then 10 - 2 = 8 just meets the minimum stock.
    entra("S");
    msg.limpia();
    l->fija_cursor(1, col::Cantidad);
    teclea("2");
    EXPECT_TRUE(msg.registro().empty());
    l->fija_cursor(1, col::Cantidad);
    teclea("3");
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Stock inferior al mínimo."}));

    // Budgets check nothing.
    lineas(PerfilLineas::documentos_venta("Presupuestos de Venta"));
    msg.limpia();
    teclea("S");
    l->fija_cursor(1, col::Cantidad);
    teclea("3");
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(EntradaArticulo, OfferBandOnTheConfirmedQuantity) {
    fila("Ofertas", {{"Codigo", 9}, {"Nombre", "Banda"}, {"Cantidad 1", 3}, {"Cantidad 2", 2}});
    articulo("OB", "Banda", {{"PVP 1", 9}, {"Oferta", 9}, {"Stock", 100}});
    entra("OB");
    // This offer has no Importe, so the PVP is the base: 9,00 for one unit, and 9 * 2 / 3 = 6,00
    // each for three.
    EXPECT_EQ(l->texto(1, col::Precio), "9,00");
    l->fija_cursor(1, col::Cantidad);
    teclea("3");
    EXPECT_EQ(l->texto(1, col::Precio), "6,00");
    // Put back by hand so that the band, if it also applied to 2 units, would show as a changed
    // price.
    l->fija_texto(1, col::Precio, "9,00");
    l->fija_cursor(1, col::Cantidad);
    teclea("2");
    EXPECT_EQ(l->texto(1, col::Precio), "9,00");
}

TEST_F(EntradaArticulo, DiscountArticleLineComesBelowAtPriceAndCostZero) {
    articulo("A", "Con descuento", {{"PVP 1", 10}, {"Articulo Descuento", "D"}, {"Ultimo Precio Compra", 2}});
    articulo("D", "Descuento", {{"PVP 1", 5}, {"Ultimo Precio Compra", 1}, {"Tipo Impuesto", 1}});
    articulo("B", "Sin descuento", {{"PVP 1", 10}});
    entra("A");
    linea(2, {{0, "X"}});
    l->fija_cursor(1, col::Precio);
    l->articulo_descuento();
    ASSERT_EQ(l->modelo().filas(), 4);
    EXPECT_EQ(l->texto(2, col::Articulo), "D");
    EXPECT_EQ(l->texto(2, col::Descripcion), "Descuento");
    // D's own PVP of 5 and cost of 1 are replaced by zero, but its tax rate is kept.
    EXPECT_EQ(l->texto(2, col::Precio), "0,00");
    EXPECT_EQ(l->texto(2, col::Coste), "0,00");
    EXPECT_EQ(l->texto(2, col::IVA), "21");
    EXPECT_EQ(l->texto(3, col::Articulo), "X");
    EXPECT_EQ(l->fila(), 2);
    EXPECT_EQ(l->columna(), col::Cantidad);

    entra("B");
    l->fija_cursor(1, col::Precio);
    l->articulo_descuento();
    EXPECT_EQ(l->modelo().filas(), 2);
    EXPECT_EQ(l->columna(), col::Precio);
}

TEST_F(EntradaArticulo, ThreeArticlesPickedFillTheLineAndTwoBelowWithOneTotalsPass) {
    for (const char* c : {"P1", "P2", "P3"}) articulo(c, QString("Pieza ") + c, {{"PVP 1", 2}});
    lineas();
    linea(2, {{0, "Z"}});
    l->fija_cursor(1, col::Articulo);
    host.busqueda.eleccion = true;
    host.busqueda.claves = {"P1", "P2", "P3"};
    l->tecla_abajo_rejilla(Qt::Key_F4);
    EXPECT_EQ(host.pedidos, QStringList({"articulos"}));
    EXPECT_EQ(host.omitidas, 1);
    ASSERT_EQ(l->modelo().filas(), 5);
    for (int f = 1; f <= 3; ++f) EXPECT_EQ(l->texto(f, col::Importe), "2,00") << f;
    EXPECT_EQ(l->texto(3, col::Articulo), "P3");
    EXPECT_EQ(l->texto(4, col::Articulo), "Z");
    // Three lines are filled and the totals run once, yet each line has its amount.
    EXPECT_EQ(host.pasadas_totales, 1);
    EXPECT_FALSE(l->editor().visible);

    // One confirmed row without ticks: the code waits in the editor.
    host.busqueda.claves.clear();
    host.busqueda.resultado1 = "P2";
    l->fija_cursor(4, col::Articulo);
    l->tecla_abajo_rejilla(Qt::Key_F4);
    EXPECT_TRUE(l->editor().visible);
    EXPECT_EQ(l->editor().texto, "P2");
}

TEST_F(EntradaArticulo, PickersFillTheirCells) {
    articulo("A", "Con lotes", {{"PVP 1", 2}});
    lineas();
    linea(1, {{0, "A"}});
    host.campos[cabecera::Cliente] = "12";
    // The answer carries two texts and the column decides their use. Serial number takes the
    // first, price and discount the second. Batch and expiry use both: one goes to the editor, the
    // other straight into the neighbouring cell.
    host.tarifa_descuento = {true, "L7", "01-09-2026", {}};
    struct Caso {
        int columna;
        const char* pedido;
        const char* editor;
        int otra_columna;
        const char* otra;
    } casos[] = {
        {col::Lote, "3|A|12", "L7", col::Caducidad, "01-09-2026"},
        {col::Caducidad, "3|A|12", "01-09-2026", col::Lote, "L7"},
        {col::Serie, "4|A|12", "L7", -1, ""},
        {col::Precio, "1|A|12", "01-09-2026", -1, ""},
        {col::Descuento, "5|A|12", "01-09-2026", -1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.columna);
        // The batch and expiry cases write one of these cells directly; a text left over from an
        // earlier round could make a later check pass by itself.
        l->fija_texto(1, col::Lote, "");
        l->fija_texto(1, col::Caducidad, "");
        host.pedidos.clear();
        l->fija_cursor(1, c.columna);
        l->btnArtBuscar_Click();
        EXPECT_EQ(host.pedidos, QStringList({c.pedido}));
        EXPECT_TRUE(l->editor().visible);
        EXPECT_EQ(l->editor().texto, c.editor);
        if (c.otra_columna >= 0) EXPECT_EQ(l->texto(1, c.otra_columna), c.otra);
        l->tecla_editor(Qt::Key_Escape);
    }
    // A cancelled picker changes nothing.
    host.tarifa_descuento = {};
    l->fija_cursor(1, col::Lote);
    l->tecla_abajo_rejilla(Qt::Key_F4);
    EXPECT_EQ(l->editor().texto, "");
}

TEST_F(EntradaArticulo, ASixthVatRateIsRefused) {
    fila("Tipos de Impuestos", {{"Codigo", 6}, {"Nombre", "Otro"}, {"IVA", 7}, {"Recargo", 1}});
    articulo("SEIS", "Sexto tipo", {{"PVP 1", 5}, {"Tipo Impuesto", 6}, {"Stock", 10}});
    articulo("DOS", "Tipo dos", {{"PVP 1", 5}, {"Tipo Impuesto", 2}, {"Stock", 10}});
    lineas();
    const char* tipos[] = {"21", "10", "4", "0", "2"};
    // Five different rates, 0 included, are the most a document takes.
    for (int f = 1; f <= 5; ++f) linea(f, {{0, "X"}, {6, "1"}, {7, "1"}, {11, tipos[f - 1]}});
    linea(6, {});
    l->fija_cursor(6, col::Articulo);
    teclea("SEIS");
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("El documento ya tiene cinco tipos de IVA distintos."));
    // A refusal leaves the line blank, without even the typed code, and the cursor ready for
    // another one.
    EXPECT_EQ(l->modelo().fila(6), QStringList(14, QString()));
    EXPECT_EQ(l->columna(), col::Articulo);

    msg.limpia();
    teclea("DOS");
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(l->texto(6, col::IVA), "10");
    l->fija_cursor(6, col::IVA);
    teclea("7");
    EXPECT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(l->texto(6, col::IVA), "10");
}

}  // namespace
}  // namespace tarnex::pruebas
