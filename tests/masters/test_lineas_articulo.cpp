/*
 * Runs the article's line grids (lots, bar codes, serial numbers, composition) against a database.
 * Rows are read as the text the grid shows, changed as a user would, written back and compared
 * with what the tables hold. A fingerprint taken at load time goes along with the save, which is
 * refused if the stored lines have changed since. The same read and write functions serve three of
 * the grids, told apart by the description passed to them; the composition has its own pair.
 */
#include "PruebaStock.h"

#include "core/base/ErrorTarnex.h"
#include "masters/articles/LineasArticulo.h"
#include "masters/articles/MovimientosStock.h"

namespace tarnex::pruebas {

namespace {

using LineasArticulo = PruebaStock;

TEST_F(LineasArticulo, LotesGuardanSusFilasEnElOrdenDeLaRejilla) {
    articulo("A1");
    // Stored lines 1, 3 and 4 load in their order.
    lote("A1", 4, "C", {}, 1);
    lote("A1", 1, "A", QDate(2026, 5, 31), 12.5);
    lote("A1", 3, "B", {}, -2);
    auto filas = lee_lineas(*bd, lineas_lotes(), "A1");
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0], (QStringList{"A", "31-05-2026", "12,50", ""}));
    EXPECT_EQ(filas[1], (QStringList{"B", "", "-2,00", ""}));
    // The sum is taken from the cells' text: 12,50 - 2,00 + 1,00 = 11,50.
    EXPECT_EQ(suma_lotes(filas), "11,50");
    // The fingerprint describes the stored rows, not the grid, so reordering or adding rows below
    // does not count as somebody else's change.
    const QString huella = huella_lineas(*bd, lineas_lotes(), "A1");

    // Sorted by the user, plus a row with a quantity only (kept), a row with notes only and an
    // empty row (both dropped), and an expiry that is no date (stored without one).
    std::swap(filas[0], filas[2]);
    filas.push_back({"", "", "3", ""});
    filas.push_back({"", "", "", "solo notas"});
    filas.push_back({"", "", "", ""});
    filas.push_back({"D", "no es fecha", "1", "n"});
    escribe_lineas(*bd, lineas_lotes(), "A1", filas, huella);
    // Lines are numbered by position in the grid, counting the dropped rows too: rows 5 and 6 are
    // not stored and "D" keeps number 7.
    EXPECT_EQ(lotes("A1"), (std::vector<Lote>{{1, "C", {}, 1},
                                              {2, "B", {}, -2},
                                              {3, "A", QDate(2026, 5, 31), 12.5},
                                              {4, "", {}, 3},
                                              {7, "D", {}, 1}}));
}

TEST_F(LineasArticulo, LotesMovidosTrasLaCargaNoSeSobrescriben) {
    articulo("A1");
    lote("A1", 1, "L", {}, 12);
    const auto filas = lee_lineas(*bd, lineas_lotes(), "A1");
    const QString huella = huella_lineas(*bd, lineas_lotes(), "A1");
    // Another copy of the program sells 5 of the lot after the page was loaded.
    movimiento_lote(*bd, "A1", 5, "L", {}, QString::fromLatin1(SentidoMenos));
    try {
        escribe_lineas(*bd, lineas_lotes(), "A1", filas, huella);
        ADD_FAILURE() << "se guardó";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), ErrorLineasCambiadas);
        EXPECT_EQ(e.descripcion(), QString::fromUtf8(TextoLineasCambiadas));
    }
    // 12 - 5 = 7: the refused save leaves the sale in place.
    EXPECT_EQ(lotes("A1"), (std::vector<Lote>{{1, "L", {}, 7}}));
    // Without the check (a page never loaded from the file, such as a duplicate) it writes.
    escribe_lineas(*bd, lineas_lotes(), "A1", filas);
    // The 12 read before the sale replaces the 7, as no fingerprint was given to compare.
    EXPECT_EQ(lotes("A1"), (std::vector<Lote>{{1, "L", {}, 12}}));
}

TEST_F(LineasArticulo, CodigosDeBarrasYNumerosDeSerie) {
    articulo("O'1");
    // The quote in the reference has to survive both the write and the read.
    escribe_lineas(*bd, lineas_codigos_barras(), "O'1",
                   {{"8410000000001", "", ""}, {"", "", "solo notas"}, {"", "sin código", ""}});
    EXPECT_EQ(lee_lineas(*bd, lineas_codigos_barras(), "O'1"),
              (std::vector<FilaLinea>{{"8410000000001", "", ""}, {"", "sin código", ""}}));
    // Two rows are stored, but the second keeps its grid position, 3.
    EXPECT_EQ(bd->valor_consulta("SELECT MAX(Linea) FROM [Articulos por Codigos de Barras]").toInt(), 3);
    // No lines: one empty row.
    EXPECT_EQ(lee_lineas(*bd, lineas_numeros_serie(), "O'1"),
              (std::vector<FilaLinea>{{"", "", ""}}));
    escribe_lineas(*bd, lineas_numeros_serie(), "O'1", {{"SN1", "", ""}, {" ", "", ""}});
    // A lone space counts as content and is stored untrimmed, unlike an empty cell.
    EXPECT_EQ(series("O'1"), (QStringList{"1:SN1", "2: "}));
}

TEST_F(LineasArticulo, TextoDeLasCeldas) {
    // In `queda`, nullopt means the text is refused, while an empty string means a blank cell is
    // accepted.
    const struct {
        TipoColumnaLinea tipo;
        const char* escrito;
        std::optional<QString> queda;
    } casos[] = {
        {TipoColumnaLinea::Fecha, "31-02-2024", std::nullopt},
        {TipoColumnaLinea::Fecha, "29022024", QStringLiteral("29-02-2024")},
        {TipoColumnaLinea::Fecha, "1/3/2024", QStringLiteral("01-03-2024")},
        {TipoColumnaLinea::Fecha, "", QString()},
        {TipoColumnaLinea::Cantidad, "12,5", QStringLiteral("12,50")},
        {TipoColumnaLinea::Cantidad, "", QStringLiteral("0,00")},
        {TipoColumnaLinea::Texto, " x ", QStringLiteral(" x ")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(texto_celda(c.tipo, c.escrito), c.queda) << c.escrito;
    // Both dots and both slashes become underscores, so the reference cannot lead the file into
    // another folder.
    EXPECT_EQ(nombre_fichero_exportacion("lotes_", "../A/1"), "lotes____A_1.xlsx");
    EXPECT_EQ(nombre_fichero_exportacion("lotes_", "O'1"), "lotes_O_1.xlsx");
}

TEST_F(LineasArticulo, Composicion) {
    const auto t = calcula_composicion({{"C1", "", 4, 2, 10, 0}, {"C2", "", 0, 3, 5, 10}}, 1, 10);
    ASSERT_EQ(t.importes.size(), 2u);
    EXPECT_DOUBLE_EQ(t.importes[0], 20);
    EXPECT_DOUBLE_EQ(t.importes[1], 13.5);
    EXPECT_DOUBLE_EQ(t.cantidades, 5);
    EXPECT_DOUBLE_EQ(t.suma_coste, 4);   // the unit cost, not times the quantity
    // The percentage goes on before the fixed amount: (20 + 13.5) x 1.10 + 1 = 37.85; the other
    // way round would give 37.95.
    EXPECT_NEAR(t.total, 37.85, 1e-9);
    EXPECT_NEAR(calcula_composicion({{"C1", "", 0, 2, 10, 0}}, 0, 0).total, 20, 1e-9);

    articulo("K", 0, true);
    articulo("C1");
    bd->Execute("UPDATE Articulos SET [PVP 2] = 7, [Precio Medio Compra] = 4 WHERE Referencia = 'C1'");
    // The second row has no component code and is dropped, though it has a quantity and a price.
    escribe_composicion(*bd, "K", {{"C1", "Uno", 0, 2, 10, 5}, {"", "", 0, 1, 1, 0}});
    auto guardada = lee_composicion(*bd, "K", false, 2);
    ASSERT_EQ(guardada.size(), 1u);
    EXPECT_EQ(guardada[0].descripcion, "Uno");
    // The row was written with cost 0; the 4 comes from the component's average purchase price.
    EXPECT_DOUBLE_EQ(guardada[0].coste, 4);
    EXPECT_DOUBLE_EQ(guardada[0].precio, 10);
    EXPECT_DOUBLE_EQ(guardada[0].descuento, 5);
    // With true the price is the component's current one in tariff 2, not the 10 saved with the
    // line.
    EXPECT_DOUBLE_EQ(lee_composicion(*bd, "K", true, 2)[0].precio, 7);
}

}  // namespace

}  // namespace tarnex::pruebas
