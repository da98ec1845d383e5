#include "PruebaStock.h"

#include "core/base/ErrorTarnex.h"
#include "core/config/Configuracion.h"
#include "masters/articles/MovimientosStock.h"
#include "masters/articles/ProveedoresArticulo.h"

namespace tarnex::pruebas {

namespace {

const QString Mas = QString::fromLatin1(SentidoMas);
const QString Menos = QString::fromLatin1(SentidoMenos);

using MovimientosStock = PruebaStock;

// One lot moved step by step: what stays after each movement.
TEST_F(MovimientosStock, LoteSinCaducidadNuncaPierdeUnidades) {
    articulo("A1");
    lote("A1", 1, "L1", {}, 12);
    lote("A1", 2, "L2", {}, 4);
    struct Paso {
        const char* lote;
        double cantidad;
        QString sentido;
        std::vector<Lote> queda;
    };
    const QDate nula;
    const Paso pasos[] = {
        {"L1", 5, Menos, {{1, "L1", nula, 7}, {2, "L2", nula, 4}}},
        {"L1", 7, Menos, {{2, "L2", nula, 4}}},
        // No row left: the sale is kept as a shortfall, and its give-back clears it.
        {"L1", 3, Menos, {{2, "L2", nula, 4}, {3, "L1", nula, -3}}},
        {"L1", 3, Mas, {{2, "L2", nula, 4}}},
        {"L2", 10, Menos, {{2, "L2", nula, -6}}},
        {"L2", 10, Mas, {{2, "L2", nula, 4}}},
        // Directions are compared exactly.
        {"L2", 1, QStringLiteral("Mas"), {{2, "L2", nula, 4}}},
        {"L2", 1, QStringLiteral("menos "), {{2, "L2", nula, 4}}},
    };
    int n = 0;
    for (const Paso& p : pasos) {
        movimiento_lote(*bd, "A1", p.cantidad, p.lote, {}, p.sentido);
        EXPECT_EQ(lotes("A1"), p.queda) << "paso " << n;
        ++n;
    }
}

TEST_F(MovimientosStock, LoteNuevoTomaLaLineaSiguienteALaMasAlta) {
    articulo("A1");
    articulo("O'1");
    for (int l : {1, 2, 5}) lote("A1", l, QStringLiteral("X%1").arg(l), {}, 1);
    EXPECT_EQ(siguiente_linea_lotes(*bd, "A1"), 6);
    EXPECT_EQ(siguiente_linea_lotes(*bd, "O'1"), 1);
    const QDate cad(2027, 3, 31);
    movimiento_lote(*bd, "A1", 2.5, "NUEVO", cad, Mas);
    EXPECT_EQ(lotes("A1").back(), (Lote{6, "NUEVO", cad, 2.5}));
    // A reference with a quote moves like any other, and an empty lot is a lot of its own.
    movimiento_lote(*bd, "O'1", 4, "", {}, Mas);
    movimiento_lote(*bd, "O'1", 1, "", {}, Menos);
    EXPECT_EQ(lotes("O'1"), (std::vector<Lote>{{1, "", {}, 3}}));
}

TEST_F(MovimientosStock, LaCaducidadEligeLaFilaDeEsaFecha) {
    articulo("A1");
    const QDate d1(2026, 1, 31), d2(2026, 6, 30);
    lote("A1", 1, "L", d1, 5);
    lote("A1", 2, "L", d2, 5);
    lote("A1", 3, "L", d2, 5);
    movimiento_lote(*bd, "A1", 2, "L", d2, Menos);   // the lower of the two rows of that date
    movimiento_lote(*bd, "A1", 1, "L", {}, Menos);   // no date: the first row of the lot
    movimiento_lote(*bd, "A1", 1, "L", QDate(2028, 1, 1), Mas);  // no row of that date: a new one
    EXPECT_EQ(lotes("A1"), (std::vector<Lote>{{1, "L", d1, 4},
                                              {2, "L", d2, 3},
                                              {3, "L", d2, 5},
                                              {4, "L", QDate(2028, 1, 1), 1}}));
}

TEST_F(MovimientosStock, ComponentesSeMuevenPorSuCantidad) {
    articulo("K", 0, true);
    articulo("C1", 10);
    articulo("C2", 10);
    articulo("C3", QVariant());   // a Null stock counts as 0
    articulo("SIMPLE", 0);
    componente("K", 1, "C1", 2);
    componente("K", 2, "C2", 0.5);
    componente("K", 3, "C3", 1);
    componente("K", 4, "FALTA", 1);   // a missing component is passed over
    componente("K", 5, "C1", QVariant());   // a Null quantity counts as 0
    componente("SIMPLE", 1, "C1", 1);   // not composite: nothing moves

    movimiento_stock_componentes(*bd, "K", 3, Menos);
    movimiento_stock_componentes(*bd, "SIMPLE", 3, Menos);
    movimiento_stock_componentes(*bd, "K", 3, QStringLiteral("Mas"));
    EXPECT_DOUBLE_EQ(stock("C1").toDouble(), 4);
    EXPECT_DOUBLE_EQ(stock("C2").toDouble(), 8.5);
    EXPECT_DOUBLE_EQ(stock("C3").toDouble(), -3);
    EXPECT_DOUBLE_EQ(stock("K").toDouble(), 0);   // the caller moves the article itself

    SaveSetting("Opciones", "StockComponentes", "No");
    movimiento_stock_componentes(*bd, "K", 3, Mas);
    EXPECT_DOUBLE_EQ(stock("C1").toDouble(), 4);
    SaveSetting("Opciones", "StockComponentes", "Si");
    movimiento_stock_componentes(*bd, "K", 3, Mas);
    EXPECT_DOUBLE_EQ(stock("C1").toDouble(), 10);
}

TEST_F(MovimientosStock, NumerosDeSerie) {
    articulo("A1");
    movimiento_numero_serie(*bd, "A1", "", Mas);   // an empty number moves nothing
    EXPECT_TRUE(series("A1").isEmpty());
    movimiento_numero_serie(*bd, "A1", "SN1", Mas);
    movimiento_numero_serie(*bd, "A1", "SN2", Mas);
    movimiento_numero_serie(*bd, "A1", "SN1", Mas);
    movimiento_numero_serie(*bd, "A1", "SN1", Menos);   // one row goes, the lowest
    movimiento_numero_serie(*bd, "A1", "NADA", Menos);
    movimiento_numero_serie(*bd, "A1", "", Menos);
    EXPECT_EQ(series("A1"), (QStringList{"2:SN2", "3:SN1"}));
    movimiento_numero_serie(*bd, "A1", "SN3", Mas);
    EXPECT_EQ(series("A1").back(), "4:SN3");
}

TEST_F(MovimientosStock, UnaLineaMueveArticuloComponentesLoteYSerie) {
    articulo("K", 5, true);
    articulo("C1", 0);
    articulo("MARCADO", 5, false, true);
    componente("K", 1, "C1", 2);

    const LineaStock linea{"K", 3, "L1", {}, "SN"};
    EXPECT_TRUE(mueve_stock_linea(*bd, linea, Mas));
    EXPECT_DOUBLE_EQ(stock("K").toDouble(), 8);
    EXPECT_DOUBLE_EQ(stock("C1").toDouble(), 6);
    EXPECT_EQ(lotes("K"), (std::vector<Lote>{{1, "L1", {}, 3}}));
    EXPECT_EQ(series("K"), QStringList{"1:SN"});

    // Serving an order moves no serial number; converting a document neither lots.
    EXPECT_TRUE(mueve_stock_linea(*bd, linea, Menos, MueveSinSerie));
    EXPECT_TRUE(mueve_stock_linea(*bd, linea, Menos, MueveArticuloYComponentes));
    EXPECT_DOUBLE_EQ(stock("K").toDouble(), 2);
    EXPECT_DOUBLE_EQ(stock("C1").toDouble(), -6);
    EXPECT_TRUE(lotes("K").empty());
    EXPECT_EQ(series("K"), QStringList{"1:SN"});

    // Text lines and articles marked not to move stock move nothing.
    EXPECT_FALSE(mueve_stock_linea(*bd, {"MARCADO", 3, "L1", {}, "SN"}, Menos));
    EXPECT_FALSE(mueve_stock_linea(*bd, {"NO EXISTE", 3, "L1", {}, "SN"}, Menos));
    EXPECT_FALSE(mueve_stock_linea(*bd, {"", 3, "", {}, ""}, Menos));
    EXPECT_DOUBLE_EQ(stock("MARCADO").toDouble(), 5);
    EXPECT_TRUE(lotes("MARCADO").empty());
    EXPECT_TRUE(lotes("NO EXISTE").empty());
}

// An older file without the article's two marks moves every article's own stock; once the marks
// are added, the next run of lines honours them.
TEST_F(MovimientosStock, LasMarcasQueFaltanCuentanApagadasHastaQueAparecen) {
    articulo("A", 5);
    articulo("B", 5);
    bd->Execute("ALTER TABLE [Articulos] DROP COLUMN [No Actualizar Stock]");
    bd->Execute("ALTER TABLE [Articulos] DROP COLUMN [Compuesto]");
    mueve_stock_lineas(*bd, {{"A", 1, "", {}, ""}, {"B", 2, "", {}, ""}}, Menos, MueveArticuloYComponentes);
    EXPECT_DOUBLE_EQ(stock("A").toDouble(), 4);
    EXPECT_DOUBLE_EQ(stock("B").toDouble(), 3);
    bd->Execute("ALTER TABLE [Articulos] ADD COLUMN [No Actualizar Stock] INTEGER");
    bd->Execute("UPDATE [Articulos] SET [No Actualizar Stock] = 1 WHERE [Referencia] = 'B'");
    mueve_stock_lineas(*bd, {{"A", 1, "", {}, ""}, {"B", 2, "", {}, ""}}, Menos, MueveArticuloYComponentes);
    EXPECT_DOUBLE_EQ(stock("A").toDouble(), 3);
    EXPECT_DOUBLE_EQ(stock("B").toDouble(), 3);
}

TEST_F(MovimientosStock, UnFalloDeshaceLaLineaYElDocumentoSusMovimientos) {
    articulo("K", 5, true);
    articulo("C1", 0);
    componente("K", 1, "C1", 2);
    // A lot longer than its field fails after the article and its components moved: the line's
    // movement goes whole.
    const LineaStock larga{"K", 1, QString(30, 'x'), {}, ""};
    try {
        mueve_stock_linea(*bd, larga, Menos);
        ADD_FAILURE() << "sin error";
    } catch (const ErrorTarnex& e) {
        EXPECT_NE(e.numero(), 0);
    }
    EXPECT_DOUBLE_EQ(stock("K").toDouble(), 5);
    EXPECT_DOUBLE_EQ(stock("C1").toDouble(), 0);
    EXPECT_EQ(bd->nivel_transaccion(), 0);

    // A document whose save fails after its lines moved undoes them all.
    {
        Transaccion doc(*bd);
        mueve_stock_linea(*bd, {"K", 2, "L", {}, "S1"}, Menos);
        mueve_stock_linea(*bd, {"C1", 1, "L", {}, ""}, Mas);
        EXPECT_DOUBLE_EQ(stock("K").toDouble(), 3);
    }
    EXPECT_DOUBLE_EQ(stock("K").toDouble(), 5);
    EXPECT_DOUBLE_EQ(stock("C1").toDouble(), 0);
    EXPECT_TRUE(lotes("K").empty());
    EXPECT_TRUE(lotes("C1").empty());
}

TEST_F(MovimientosStock, StockCalculadoDeLasLineas) {
    articulo("A1");
    articulo("a2");
    articulo("A3");
    bd->Execute("UPDATE Articulos SET [Stock Inicial] = 10 WHERE Referencia = 'A1'");
    const struct {
        const char* tabla;
        const char* articulo;
        double cantidad;
    } lineas[] = {{"Facturas de Compra", "A1", 5},    {"Albaranes de Compra", "A1", 2},
                  {"Facturas de Venta", "A1", 3.5},   {"Albaranes de Venta", "A2", 1},
                  {"Notas de Venta", "A1", 100},      {"Pedidos a Proveedores", "A1", 100}};
    int n = 0;
    for (const auto& l : lineas)
        bd->Execute(QStringLiteral("INSERT INTO [Lineas %1] (Numero, Linea, Articulo, Cantidad) "
                                   "VALUES (?, 1, ?, ?)")
                        .arg(l.tabla),
                    {++n, l.articulo, l.cantidad});
    const auto r = stock_calculado_articulos(*bd);
    const std::vector<std::pair<QString, double>> esperado = {
        {"A1", 13.5}, {"a2", -1}, {"A3", 0}};
    EXPECT_EQ(r, esperado);
}

// Supplier slots: (slots before, supplier text, slots after).
TEST_F(MovimientosStock, ProveedoresDelArticulo) {
    const struct {
        QVariant antes[3];
        const char* proveedor;
        QVariant despues[3];
    } casos[] = {
        {{7, 0, 9}, "12", {7, 12, 9}},
        {{7, 0, 0}, "12", {7, 12, 0}},
        {{7, 0, 0}, "7", {7, 0, 0}},
        {{7, 8, 9}, "12", {7, 8, 9}},
        {{QVariant(), 0, 0}, "12", {QVariant(), 12, 0}},
        {{0, 0, 0}, "0", {0, 0, 0}},
        {{0, 0, 0}, "abc", {0, 0, 0}},
        {{0, 0, 0}, "", {0, 0, 0}},
        {{0, 0, 0}, "1,5", {0, 0, 0}},
    };
    articulo("O'1");
    for (const auto& c : casos) {
        bd->Execute("UPDATE Articulos SET [Proveedor 1] = ?, [Proveedor 2] = ?, [Proveedor 3] = ?",
                    {c.antes[0], c.antes[1], c.antes[2]});
        actualiza_proveedores_articulo(*bd, "O'1", c.proveedor);
        auto rs = bd->OpenRecordset("SELECT [Proveedor 1], [Proveedor 2], [Proveedor 3] FROM "
                                    "Articulos");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rs->valor(i), c.despues[i]) << c.proveedor << " slot " << i + 1;
    }
    actualiza_proveedores_articulo(*bd, "NO EXISTE", "12");   // nothing, no error
    actualiza_proveedores_articulo(*bd, "", "12");
}

}  // namespace

}  // namespace tarnex::pruebas
