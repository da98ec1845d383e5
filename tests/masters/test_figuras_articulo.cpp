#include "PruebaStock.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "masters/articles/FigurasArticulo.h"
#include "masters/common/FigurasTercero.h"

namespace tarnex::pruebas {

namespace {

class FigurasArticulo : public PruebaStock {
protected:
    void SetUp() override {
        PruebaStock::SetUp();
        estado().MonedaPrincipal = 2;
        estado().DecEuros = 2;
        estado().ExtensionBaseDatos = QStringLiteral("MDB");
        articulo("A1");
    }
    // A line of a document of `tipo`, with its header when `fecha` is valid.
    void linea(BaseDatos& b, const QString& tipo, qint32 numero, double cantidad, double precio,
               double descuento, const QDate& fecha, qint32 obra = 0, qint32 parte = 1) {
        const bool venta = es_tipo_venta(tipo);
        if (fecha.isValid())
            b.Execute(QStringLiteral("INSERT OR IGNORE INTO [Cabecera %1] (Numero, Fecha, %2) "
                                     "VALUES (?, ?, ?)")
                          .arg(tipo, venta ? QStringLiteral("Cliente") : QStringLiteral("Proveedor")),
                      {numero, fecha, parte});
        if (venta && obra)
            b.Execute(QStringLiteral("UPDATE [Cabecera %1] SET Obra = ? WHERE Numero = ?").arg(tipo),
                      {obra, numero});
        b.Execute(QStringLiteral("INSERT INTO [Lineas %1] (Numero, Linea, Articulo, Cantidad, "
                                 "Precio, Descuento%2) VALUES (?, (SELECT COUNT(*) + 1 FROM "
                                 "[Lineas %1] WHERE Numero = ?), 'A1', ?, ?, ?%3)")
                      .arg(tipo, venta ? QString() : QStringLiteral(", Obra"),
                           venta ? QString() : QStringLiteral(", ?")),
                  venta ? QVariantList{numero, numero, cantidad, precio, descuento}
                        : QVariantList{numero, numero, cantidad, precio, descuento, obra});
    }
    FiltroFiguras filtro() const {
        FiltroFiguras f;
        f.articulo = QStringLiteral("A1");
        return f;
    }
};

TEST_F(FigurasArticulo, Estadisticas) {
    bd->Execute("UPDATE Articulos SET [Stock Inicial] = 10, PVP1 = 3, [Precio Medio Compra] = 2");
    linea(*bd, "Facturas de Venta", 1, 2.5, 40, 0, QDate(2026, 3, 1), 12);
    linea(*bd, "Albaranes de Venta", 1, 1.25, 40, 0, QDate(2026, 3, 1));
    linea(*bd, "Facturas de Compra", 1, 8, 10, 0, QDate(2026, 2, 1), 12);
    linea(*bd, "Pedidos de Clientes", 1, 100, 100, 0, QDate(2026, 2, 1));   // not summed
    linea(*bd, "Facturas de Venta", 2, 0, 0, 0, QDate());   // no header: "[Todos]" only
    const auto col = calcula_estadisticas(*bd, filtro(), {10, 3, 2},
                                          {{std::nullopt}, {12}, {13}});
    const QStringList filas = filas_estadisticas(false);
    ASSERT_EQ(filas.size(), 18);
    auto celda = [&](int c, const char* fila) { return col[c][filas.indexOf(fila)]; };
    EXPECT_EQ(celda(0, "Importe Total Ventas"), "150,00");
    EXPECT_EQ(celda(0, "Stock Vendido"), "3,75");
    EXPECT_EQ(celda(0, "Importe Total Compras"), "80,00");
    EXPECT_EQ(celda(0, "Valor Venta Stock Inicial"), "30,00");
    EXPECT_EQ(celda(0, "Coste Compra Stock Inicial"), "20,00");
    EXPECT_EQ(celda(0, "Beneficio Actual"), "80,00");
    // Same latest date: the invoice's price.
    EXPECT_EQ(celda(0, "Fecha Ultima Venta"), "01-03-2026");
    EXPECT_EQ(celda(0, "Ultimo Precio Venta"), "40,00");
    EXPECT_EQ(celda(0, "Fecha Ultima Compra"), "01-02-2026");
    // Work 12: the invoice by its header, the purchase by its line.
    EXPECT_EQ(celda(1, "Importe Total Ventas"), "100,00");
    EXPECT_EQ(celda(1, "Importe Total Compras"), "80,00");
    EXPECT_EQ(celda(2, "Stock Vendido"), "0,00");
    EXPECT_EQ(celda(2, "Fecha Ultima Venta"), "");
    EXPECT_EQ(celda(1, "Stock Fabricado"), "");

    // A date range whose start is after its end selects nothing.
    FiltroFiguras f = filtro();
    f.desde = QDate(2026, 4, 1);
    f.hasta = QDate(2026, 1, 1);
    const auto vacia = calcula_estadisticas(*bd, f, {}, {{std::nullopt}});
    EXPECT_EQ(vacia[0][filas.indexOf("Stock Vendido")], "0,00");
    EXPECT_EQ(vacia[0][filas.indexOf("Fecha Ultima Venta")], "");
}

TEST_F(FigurasArticulo, AcumuladosMensuales) {
    linea(*bd, "Facturas de Venta", 1, 3, 10, 10, QDate(2026, 3, 10));
    linea(*bd, "Albaranes de Venta", 1, 2, 5, 0, QDate(2026, 3, 20));
    linea(*bd, "Facturas de Venta", 2, 1.234, 1, 0, QDate(2026, 4, 2));
    linea(*bd, "Albaranes de Venta", 2, 1.234, 1, 0, QDate(2026, 4, 3));
    linea(*bd, "Facturas de Compra", 1, 7, 2, 0, QDate(2025, 1, 1));   // purchases never start it
    const auto r = calcula_acumulados(*bd, filtro());
    ASSERT_EQ(r.size(), 6u);   // March to June, Suma, Media Mensual
    EXPECT_EQ(r[0].titulo, "marzo 2026");
    EXPECT_DOUBLE_EQ(r[0].figuras.valores[0], 5);
    EXPECT_DOUBLE_EQ(r[0].figuras.valores[1], 37);
    EXPECT_DOUBLE_EQ(r[0].figuras.valores[2], 0);
    // Each kind's monthly sum enters rounded: 1,23 + 1,23.
    EXPECT_DOUBLE_EQ(r[1].figuras.valores[0], 2.46);
    EXPECT_EQ(r[4].titulo, "Suma");
    EXPECT_EQ(r[5].titulo, "Media Mensual");
    EXPECT_DOUBLE_EQ(r[5].figuras.valores[0], r[4].figuras.valores[0] / 4);

    // A first sale in November seen in February: four months, over the year's end.
    reloj(QDateTime(QDate(2027, 2, 10), QTime(9, 0)));
    bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
    bd->Execute("DELETE FROM [Lineas Albaranes de Venta]");
    linea(*bd, "Facturas de Venta", 5, 4, 1, 0, QDate(2026, 11, 30));
    const auto n = calcula_acumulados(*bd, filtro());
    ASSERT_EQ(n.size(), 6u);
    EXPECT_EQ(n[0].titulo, "noviembre 2026");
    EXPECT_EQ(n[2].titulo, "enero 2027");
    EXPECT_DOUBLE_EQ(n[5].figuras.valores[0], 1);
}

TEST_F(FigurasArticulo, DocumentosDelArticulo) {
    EXPECT_TRUE(calcula_documentos(*bd, filtro(), "[Todos]").filas.empty());
    bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (1, 'ACME')");
    linea(*bd, "Albaranes de Venta", 7, 5, 2, 0, QDate(2026, 5, 1));
    linea(*bd, "Facturas de Compra", 3, 3, 1, 0, QDate(2026, 5, 2), 0, 9);
    const auto todos = calcula_documentos(*bd, filtro(), "[Todos]");
    ASSERT_EQ(todos.filas.size(), 2u);
    EXPECT_DOUBLE_EQ(todos.total, 2);
    EXPECT_EQ(todos.filas[0].tipo, "Albaranes de Venta");
    EXPECT_EQ(todos.filas[0].numero, 7);
    EXPECT_EQ(todos.filas[0].fecha, "01-05-2026");
    EXPECT_EQ(todos.filas[0].parte, "1 - ACME");
    EXPECT_EQ(todos.filas[1].parte, "9 -  ¡¡ NO EXISTE !! ");
    EXPECT_DOUBLE_EQ(cantidad_seleccion(todos.filas, {0, 1}, true), 2);
    const auto albaranes = calcula_documentos(*bd, filtro(), "Albaranes de Venta");
    EXPECT_DOUBLE_EQ(albaranes.total, 5);
}

TEST_F(FigurasArticulo, OtrasEmpresasSeLeenDeSuPropioFichero) {
    linea(*bd, "Facturas de Venta", 1, 5, 1, 0, QDate(2026, 5, 1));
    ASSERT_TRUE(copia_plantilla("02.MDB"));
    {
        auto otra = BaseDatos::abre("02.MDB");
        otra->Execute("INSERT INTO Articulos (Referencia) VALUES ('A1')");
        otra->Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (1, 'OTRA')");
        otra->Execute("UPDATE [Datos Empresa] SET Codigo = 2, Nombre = 'Segunda'");
        linea(*otra, "Facturas de Venta", 4, 3, 1, 0, QDate(2026, 6, 1));
        otra->Close();
    }
    FiltroFiguras f = filtro();
    f.otras_empresas = true;
    const auto d = calcula_documentos(*bd, f, "Facturas de Venta");
    ASSERT_EQ(d.filas.size(), 2u);
    EXPECT_DOUBLE_EQ(d.total, 8);
    const auto& de_otra = d.filas[0].fichero.isEmpty() ? d.filas[1] : d.filas[0];
    EXPECT_EQ(de_otra.fichero, "02.MDB");
    EXPECT_EQ(de_otra.parte, "1 - OTRA");
    EXPECT_TRUE(de_otra.empresa.contains("Segunda")) << de_otra.empresa.toStdString();
    const auto col = calcula_estadisticas(*bd, f, {}, {{std::nullopt}});
    EXPECT_EQ(col[0][filas_estadisticas(false).indexOf("Stock Vendido")], "8,00");
    EXPECT_EQ(col[0][filas_estadisticas(false).indexOf("Fecha Ultima Venta")], "01-06-2026");
    // Nothing stays attached.
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM pragma_database_list").toInt(), 1);
}

// More company files than SQLite attaches at once: every one is read, and none stays attached.
TEST_F(FigurasArticulo, DoceEmpresasDanSusFiguras) {
    linea(*bd, "Facturas de Venta", 1, 1, 1, 0, QDate(2026, 5, 1));
    for (int e = 2; e <= 12; ++e) {
        const QString fichero = QStringLiteral("%1.MDB").arg(e, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(copia_plantilla(fichero));
        auto otra = BaseDatos::abre(fichero);
        otra->Execute("INSERT INTO Articulos (Referencia) VALUES ('A1')");
        linea(*otra, "Facturas de Venta", 1, e, 1, 0, QDate(2026, 5, e));
        otra->Close();
    }
    FiltroFiguras f = filtro();
    f.otras_empresas = true;
    const auto d = calcula_documentos(*bd, f, "[Todos]");
    ASSERT_EQ(d.filas.size(), 12u);
    EXPECT_DOUBLE_EQ(d.total, 78);   // 1 + 2 + ... + 12
    QStringList ficheros;
    for (const auto& fila : d.filas) ficheros << fila.fichero;
    EXPECT_TRUE(ficheros.contains("12.MDB"));
    const auto meses = calcula_acumulados(*bd, f);
    EXPECT_DOUBLE_EQ(meses[meses.size() - 2].figuras.valores[0], 78);   // "Suma"
    const auto col = calcula_estadisticas(*bd, f, {}, {{std::nullopt}});
    EXPECT_EQ(col[0][filas_estadisticas(false).indexOf("Stock Vendido")], "78,00");
    EXPECT_EQ(col[0][filas_estadisticas(false).indexOf("Fecha Ultima Venta")], "12-05-2026");
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM pragma_database_list").toInt(), 1);
}

}  // namespace

}  // namespace tarnex::pruebas

namespace tarnex::pruebas {

// The kind lists of the article, client and supplier pages keep their texts and order, the
// notes at the end and only while series B is on.
TEST(ListasTiposDocumento, KeepTheirOrderAndOfferTheNotesOnlyInSeriesB) {
    const QStringList ventas{"Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes",
                             "Albaranes de Venta", "Facturas de Venta",
                             "Facturas Rectificativas de Venta"};
    const QStringList compras{"Pedidos a Proveedores", "Albaranes de Compra", "Facturas de Compra",
                              "Facturas Rectificativas de Compra"};
    const QStringList notas{"Notas de Venta", "Notas de Compra"};
    EXPECT_EQ(tipos_documentos_articulo(false), QStringList{"[Todos]"} + ventas + compras);
    EXPECT_EQ(tipos_documentos_articulo(true), QStringList{"[Todos]"} + ventas + compras + notas);
    const QStringList clientes =
        ventas + QStringList{"Recibos de Clientes", "Notas de Venta", "Cobros de Notas de Venta"};
    EXPECT_EQ(tercero_clientes().tipos_documentos, clientes);
    const QStringList proveedores = QStringList{"[Todos]"} + compras + QStringList{"Pagos a Proveedores"};
    EXPECT_EQ(tipos_documentos_tercero(tercero_proveedores(), false), proveedores);
    for (const QString& t : ventas + QStringList{"Notas de Venta"}) EXPECT_TRUE(es_tipo_venta(t)) << t.toStdString();
    for (const QString& t : compras + QStringList{"Notas de Compra", "Partes de Asistencia", "[Todos]"})
        EXPECT_FALSE(es_tipo_venta(t)) << t.toStdString();
}

}  // namespace tarnex::pruebas
