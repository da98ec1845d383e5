// The sales documents' logic: words of each kind, save, delete, stock, purchase demand, tariffs.

#include "../EmpresaDocumentos.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/DocumentosVentas.h"
#include "ui/controls/ModeloListaPaginada.h"

namespace tarnex::pruebas {
namespace {

// Each test starts from articles A, B and C with 10 units and a price of 7,5 in tariff 3, client 7
// and the user ana, so an expected stock figure is 10 less what the test's own documents have
// taken.
class DocVentas : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        estado().UsuarioActual = QStringLiteral("ana");
        for (const char* a : {"A", "B", "C"})
            fila("Articulos", {{"Referencia", a}, {"Descripcion", QStringLiteral("Artículo ") + a},
                               {"Stock", 10.0}, {"PVP 3", 7.5}});
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}});
    }

    // Builds a document in memory and stores nothing; the caller hands it to guarda(). The number
    // is composed from series and counter, so 24 and 15 give 2400015, the form in which the tests
    // look it up. The fixed date, client and address are what the list test expects to read back.
    static Documento documento(const DocumentosVentas& logica, qint32 serie, qint32 contador,
                               std::vector<LineaDocVentas> lineas) {
        Documento p(*logica.tipo().clase);
        p.numero = Documento::compone(serie, contador);
        p.fecha = QDate(2024, 3, 15);
        p.tercero = 7;
        p.domicilio = QStringLiteral("Calle Mayor 1");
        p.lineas = std::move(lineas);
        return p;
    }
    static LineaDocVentas linea(const QString& art, double cantidad, double precio) {
        LineaDocVentas l;
        l.articulo = art;
        l.descripcion = QStringLiteral("Artículo ") + art;
        l.cantidad = cantidad;
        l.precio = precio;
        l.iva = 21;
        return l;
    }
    double stock(const QString& a) {
        return bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?", {a}).toDouble();
    }
    int cuenta(const QString& sql) { return bd().valor_consulta(sql).toInt(); }
};

TEST_F(DocVentas, WordsOfEachKind) {
    struct Caso {
        const char* tipo;
        const char* singular;
        QStringList destinos;
    } casos[] = {
        {KindPresupuestos, "Presupuesto de Venta",
         {"Pedidos a Proveedores", "Facturas ProForma", "Pedidos de Clientes", "Albaranes de Venta",
          "Facturas de Venta", "Notas de Venta"}},
        {KindProForma, "Factura ProForma",
         {"Pedidos a Proveedores", "Pedidos de Clientes", "Albaranes de Venta", "Facturas de Venta",
          "Notas de Venta"}},
        {KindPedidos, "Pedido de Clientes",
         {"Pedidos a Proveedores", "Albaranes de Venta", "Facturas de Venta", "Notas de Venta"}},
        {KindAlbaranes, "Albaran de Venta",
         {"Facturas de Venta", "Presupuestos de Venta", "Notas de Venta"}},
    };
    for (const Caso& c : casos) {
        const TipoDocVentas t(QString::fromUtf8(c.tipo));
        EXPECT_EQ(t.singular(), QString::fromUtf8(c.singular));
        EXPECT_EQ(t.destinos_conversion(true), c.destinos);
        // Notas de Venta is the last destination of each kind and the one that passing false takes
        // away, so the shorter list is the full one without its last entry.
        QStringList sin_b = c.destinos;
        sin_b.removeLast();
        EXPECT_EQ(t.destinos_conversion(false), sin_b);
        EXPECT_EQ(t.tabla_cabecera(), QStringLiteral("Cabecera ") + c.tipo);
    }
    EXPECT_EQ(TipoDocVentas(KindProForma).mensaje_modificado,
              "El Factura ProForma actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_EQ(TipoDocVentas(KindAlbaranes).mensaje_guardar, "¿Guardar los datos del Albaran de Venta actual?");
    // The kind's name becomes part of table names, as tabla_cabecera() shows, so text that is no
    // known kind has to stop in the constructor, before a statement can be built with it.
    EXPECT_THROW(DocumentosVentas("Cabecera]; DROP"), ErrorTarnex);
}

TEST_F(DocVentas, LineTextsRoundTrip) {
    LineaDocVentas l = linea("A", 2.5, 10);
    l.lote = "L1";
    l.caducidad = QDate(2026, 5, 1);
    l.descuento = 5;
    // With 2 as the second argument the quantity 2,5 is written as 2,50. Text 13 is the price with
    // its tax, 10 × 1,21 = 12,10; the line's 5 % discount does not enter into it.
    const QStringList t = textos_linea(l, 2);
    EXPECT_EQ(t.at(6), "2,50");
    EXPECT_EQ(t.at(7), "10,00");
    EXPECT_EQ(t.at(4), "01-05-2026");
    EXPECT_EQ(t.at(13), "12,10");
    EXPECT_EQ(t.at(10), "");
    EXPECT_EQ(linea_de_textos(t), l);
}

TEST_F(DocVentas, DeliveryNoteSaveMovesStockSealsAndVersions) {
    const DocumentosVentas d(KindAlbaranes);
    ASSERT_EQ(d.guarda(documento(d, 24, 15, {linea("A", 5, 10), linea("B", 1, 3)}), true),
              DocumentosVentas::Resultado::Hecho);
    // Saving takes the units out of stock: 10 - 5 = 5 for A and 10 - 1 = 9 for B.
    EXPECT_DOUBLE_EQ(stock("A"), 5);
    EXPECT_DOUBLE_EQ(stock("B"), 9);
    EXPECT_EQ(SelloHashDocumento(KindAlbaranes, 2400015, false), "Emitida");
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Historico_Cabecera] WHERE [Accion] = 'Creada'"), 1);

    auto leido = d.lee(bd(), 2400015);
    ASSERT_TRUE(leido);
    ASSERT_EQ(leido->lineas.size(), 2u);
    EXPECT_EQ(leido->lineas[0], linea("A", 5, 10));
    // documento() sets neither of these: the user comes from the program's state, and the currency
    // is the default a new document is given.
    EXPECT_EQ(leido->cabecera.value("Realizado por").toString(), "ana");
    EXPECT_EQ(leido->cabecera.value("Moneda").toInt(), 2);

    // 5 -> 3 units gives 2 back; the removed line gives its unit back.
    ASSERT_EQ(d.guarda(documento(d, 24, 15, {linea("A", 3, 10)}), false),
              DocumentosVentas::Resultado::Hecho);
    EXPECT_DOUBLE_EQ(stock("A"), 7);
    EXPECT_DOUBLE_EQ(stock("B"), 10);
    EXPECT_EQ(SelloHashDocumento(KindAlbaranes, 2400015, false), "Emitida");

    // A new document under a taken number is refused by the service and writes nothing.
    Documento repetido = documento(d, 24, 15, {linea("A", 1, 1)});
    EXPECT_EQ(ServicioDocumentos::guarda(bd(), repetido, true).estado, ResultadoDocumento::Estado::NumeroExiste);
    EXPECT_DOUBLE_EQ(stock("A"), 7);

    // Deleting returns the 3 units still on the note, 7 + 3 = 10. Header and lines go, while the
    // history keeps an 'Eliminada' entry for them.
    ASSERT_EQ(d.elimina(2400015), DocumentosVentas::Resultado::Hecho);
    EXPECT_DOUBLE_EQ(stock("A"), 10);
    EXPECT_FALSE(d.existe(bd(), 2400015));
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Lineas Albaranes de Venta]"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Historico_Cabecera] WHERE [Accion] = 'Eliminada'"), 1);
}

TEST_F(DocVentas, InvoicedDeliveryNoteRefusesChangeAndDelete) {
    const DocumentosVentas d(KindAlbaranes);
    ASSERT_EQ(d.guarda(documento(d, 24, 1, {linea("A", 2, 10)}), true), DocumentosVentas::Resultado::Hecho);
    // The mark is set straight in the table, so the document objects used below know nothing of it
    // and guarda() and elimina() must look it up for themselves.
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = 1");
    // The stored mark decides, whatever the box on screen says.
    Documento p = documento(d, 24, 1, {linea("A", 9, 10)});
    p.facturado = false;
    EXPECT_EQ(d.guarda(p, false), DocumentosVentas::Resultado::Facturado);
    EXPECT_EQ(d.elimina(2400001), DocumentosVentas::Resultado::Facturado);
    // The refused change to 9 units would have left 1; the stock stays at 10 - 2 = 8, where the
    // first save put it.
    EXPECT_DOUBLE_EQ(stock("A"), 8);
    EXPECT_TRUE(d.existe(bd(), 2400001));
    // Other kinds have no such lock.
    const DocumentosVentas pedidos(KindPedidos);
    ASSERT_EQ(pedidos.guarda(documento(pedidos, 24, 1, {linea("A", 2, 10)}), true), DocumentosVentas::Resultado::Hecho);
    bd().Execute("UPDATE [Cabecera Pedidos de Clientes] SET [Facturado] = 1");
    EXPECT_EQ(pedidos.guarda(documento(pedidos, 24, 1, {linea("A", 3, 10)}), false), DocumentosVentas::Resultado::Hecho);
}

TEST_F(DocVentas, OtherKindsMoveNoStock) {
    for (const char* t : {KindPresupuestos, KindProForma, KindPedidos}) {
        SCOPED_TRACE(t);
        const DocumentosVentas d(t);
        ASSERT_EQ(d.guarda(documento(d, 24, 3, {linea("A", 4, 10)}), true), DocumentosVentas::Resultado::Hecho);
        ASSERT_EQ(d.guarda(documento(d, 24, 3, {linea("A", 6, 10)}), false), DocumentosVentas::Resultado::Hecho);
        ASSERT_EQ(d.elimina(2400003), DocumentosVentas::Resultado::Hecho);
        EXPECT_DOUBLE_EQ(stock("A"), 10);
    }
}

TEST_F(DocVentas, AFailedLineLeavesNothingWritten) {
    const DocumentosVentas d(KindAlbaranes);
    // An article code wider than its column is refused by the data layer midway.
    EXPECT_THROW(d.guarda(documento(d, 24, 2, {linea("A", 1, 1), linea(QString(40, 'X'), 1, 1)}), true),
                 ErrorTarnex);
    // The first line is valid and the second one fails, so the save has to undo whatever it had
    // already written: header, first line, stock of A and history entry stand or fall together.
    EXPECT_FALSE(d.existe(bd(), 2400002));
    EXPECT_DOUBLE_EQ(stock("A"), 10);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Lineas Albaranes de Venta]"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Historico_Cabecera]"), 0);
}

TEST_F(DocVentas, StoredDocumentKeepsItsCurrencyAndPaidClearsPayment) {
    const DocumentosVentas d(KindAlbaranes);
    ASSERT_EQ(d.guarda(documento(d, 24, 4, {}), true), DocumentosVentas::Resultado::Hecho);
    // Currency 1 differs from the 2 that a new document gets, so reading 1 after the next save
    // proves that saving kept the stored value instead of applying the default again.
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Moneda] = 1");
    Documento p = documento(d, 24, 4, {});
    p.entrega_cuenta = 50;
    p.pagado = true;
    ASSERT_EQ(d.guarda(p, false), DocumentosVentas::Resultado::Hecho);
    auto leido = d.lee(bd(), 2400004);
    EXPECT_EQ(leido->cabecera.value("Moneda").toInt(), 1);
    EXPECT_DOUBLE_EQ(leido->cabecera.value("EntregaCuenta").toDouble(), 0);
    EXPECT_TRUE(leido->cabecera.value("Pagado").toBool());
}

TEST_F(DocVentas, BudgetBecomesPurchaseDemandOnce) {
    // C is made up of 2 A and 1 B, so a budget for 3 C has to ask for its parts: 3 × 2 = 6 A and 3
    // × 1 = 3 B. C itself does not appear among the demand rows.
    bd().Execute("UPDATE [Articulos] SET [Compuesto] = 1 WHERE [Referencia] = 'C'");
    fila("Articulos Compuestos", {{"Articulo", "C"}, {"Linea", 1}, {"Referencia", "A"}, {"Cantidad", 2.0}});
    fila("Articulos Compuestos", {{"Articulo", "C"}, {"Linea", 2}, {"Referencia", "B"}, {"Cantidad", 1.0}});
    const DocumentosVentas d(KindPresupuestos);
    LineaDocVentas texto;
    texto.descripcion = "Solo texto";
    ASSERT_EQ(d.guarda(documento(d, 24, 9, {linea("C", 3, 10), linea("B", 2.5, 1), texto}), true),
              DocumentosVentas::Resultado::Hecho);
    EXPECT_EQ(d.estado(2400009), "Sin pedido");
    ASSERT_TRUE(d.procesa_presupuesto(2400009));
    // rowid gives the order of insertion, which here is the order of the budget's lines. The two
    // demands for B stay as separate rows, the 2,5 units of the second line are stored as 2, and
    // the line with text alone produces no row.
    auto rs = bd().OpenRecordset("SELECT [Referencia], [Cantidad], [Cantidad Pedida], [Procedencia] FROM [Pedidos] "
                                 "WHERE [Numero] = 2400009 ORDER BY rowid");
    QStringList filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas << rs->valor(0).toString() + "=" + rs->valor(1).toString() + "/" + rs->valor(2).toString() +
                     " " + rs->valor(3).toString();
    EXPECT_EQ(filas, QStringList({"A=6/0 Presupuestos de Venta", "B=3/0 Presupuestos de Venta",
                                  "B=2/0 Presupuestos de Venta"}));
    EXPECT_EQ(d.estado(2400009), "Pendiente de pedir");
    // Not again, and not for a number that is not stored.
    EXPECT_FALSE(d.procesa_presupuesto(2400009));
    EXPECT_FALSE(d.procesa_presupuesto(2400010));
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Pedidos]"), 3);
}

TEST_F(DocVentas, TariffPricesAndList) {
    const DocumentosVentas d(KindPedidos);
    // The result runs parallel to the references asked for: an unknown or empty one gets an entry
    // without a value, so the positions still match. Tariff 3 is read from the column PVP 3.
    const auto p = d.precios_tarifa({"A", "X", ""}, 3);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[0].value_or(-1), 7.5);
    EXPECT_FALSE(p[1]);
    EXPECT_FALSE(p[2]);
    EXPECT_TRUE(d.precios_tarifa({"A"}, 0).empty());
    EXPECT_TRUE(d.precios_tarifa({"A"}, 10).empty());

    ASSERT_EQ(d.guarda(documento(d, 24, 2, {}), true), DocumentosVentas::Resultado::Hecho);
    ASSERT_EQ(d.guarda(documento(d, 1, 23, {}), true), DocumentosVentas::Resultado::Hecho);
    ModeloListaPaginada l({"Num.", "Fecha", "Obra", "Cliente", "Domicilio"});
    l.carga(bd(), d.origen_lista());
    ASSERT_EQ(l.rowCount(), 2);
    // The document stored last comes first, because the list goes by number: series 1, counter 23
    // is 100023, below 2400002. It is shown padded to seven digits.
    EXPECT_EQ(l.texto(0, 0), "0100023");
    EXPECT_EQ(l.texto(0, 1), "15-03-2024");
    EXPECT_EQ(l.texto(0, 3), "7. Cliente Siete");
    EXPECT_EQ(l.texto(0, 4), "Calle Mayor 1");
    // The counter is per series: the highest in series 24 is 2, so 3 comes next, and the 23 of
    // series 1 has no effect.
    EXPECT_EQ(d.siguiente_contador(24), "00003");
}

// The list tab's texts of headers whose client or work has no record, whose client has no name,
// or whose date carries a time: as the name look-ups read them.
TEST_F(DocVentas, ListTextsOfOddHeaders) {
    fila("Clientes", {{"Codigo", 8}, {"Razon Social", ""}});
    fila("Obras", {{"Codigo", 3}, {"Nombre", "Nave Norte"}});
    const QString tabla = TipoDocVentas(KindPedidos).tabla_cabecera();
    // The work and client columns show code, point and name. A code without a record gets the text
    // for a missing one, an existing client with an empty name shows just "8. ", and a null code
    // leaves nothing before the point. A date's time part is dropped and a null date shows as
    // empty text.
    struct Caso {
        qint32 numero;
        QVariant fecha, obra, cliente, domicilio;
        QStringList textos;
    } casos[] = {
        {1, "2024-03-15", 3, 7, "Calle Mayor 1", {"15-03-2024", "3. Nave Norte", "7. Cliente Siete", "Calle Mayor 1"}},
        {2, "2024-03-16", 4, 9, QVariant(), {"16-03-2024", "4.  ¡¡ NO EXISTE !! ", "9.  ¡¡ NO EXISTE !! ", ""}},
        {3, "2024-03-17 10:30:00", 3, 8, "", {"17-03-2024", "3. Nave Norte", "8. ", ""}},
        {4, QVariant(), QVariant(), QVariant(), "Plaza", {"", ".  ¡¡ NO EXISTE !! ", ".  ¡¡ NO EXISTE !! ", "Plaza"}},
    };
    for (const Caso& c : casos)
        bd().Execute(QStringLiteral("INSERT INTO [%1] ([Numero], [Fecha], [Obra], [Cliente], [Domicilio]) "
                                    "VALUES (?, ?, ?, ?, ?)")
                         .arg(tabla),
                     {c.numero, c.fecha, c.obra, c.cliente, c.domicilio});
    ModeloListaPaginada l({"Num.", "Fecha", "Obra", "Cliente", "Domicilio"});
    l.carga(bd(), DocumentosVentas(KindPedidos).origen_lista());
    ASSERT_EQ(l.rowCount(), 4);
    // The list is in number order, so row f is case f; column 0, the number itself, is left out of
    // the comparison.
    for (int f = 0; f < 4; ++f) {
        QStringList textos;
        for (int c = 1; c <= 4; ++c) textos << l.texto(f, c);
        EXPECT_EQ(textos, casos[f].textos) << casos[f].numero;
    }
}

}  // namespace
}  // namespace tarnex::pruebas
