// Saving, deleting and converting supplier orders and purchase delivery notes without the window:
// what each kind moves in the articles, the registered-note guard, the conversions and the
// failures that leave nothing written.

#include "../EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/servicio/ServicioDocumentos.h"

#include <QDate>
#include <QDateTime>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;
using Estado = ResultadoDocumento::Estado;

// Stores purchase documents through the logic object of their kind, then reads the article, lot
// and header tables back to see what moved. The two logic objects and the helpers work on one test
// database, so a test inserts its articles before it saves a document that should move them. A
// document is built in memory by compra() and saved with a flag that is true for a new number and
// false for a stored one. Deletes and conversions take only the number and work from the stored
// rows. Where nothing may change, foto() is taken before and after and the two strings are
// compared.
class PedidosAlbaranes : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        // The clock stands on the same day that compra() gives its documents.
        reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        fila("Proveedores", {{"Codigo", 7}, {"Razon Social", "Proveedor Siete"}});
        fila("Proveedores", {{"Codigo", 9}, {"Razon Social", "Proveedor Nueve"}});
        fila("Clientes", {{"Codigo", 3}, {"Razon Social", "Cliente Tres"}});
    }

    // The column names, the placeholders and the values must grow together, since the values are
    // bound by position. With ref "A" and {"Stock", 10} the statement names
    // [Referencia],[Descripcion],[Stock], has three marks and binds "A", "Art A" and 10. Fields
    // not named are left to the table's own defaults.
    void articulo(const QString& ref, std::initializer_list<std::pair<QString, QVariant>> otros) {
        QStringList campos{"[Referencia]", "[Descripcion]"};
        QStringList marcas{"?", "?"};
        QVariantList v{ref, "Art " + ref};
        for (const auto& [c, x] : otros) {
            campos << "[" + c + "]";
            marcas << "?";
            v << x;
        }
        bd().Execute(QStringLiteral("INSERT INTO [Articulos] (%1) VALUES (%2)")
                         .arg(campos.join(','), marcas.join(',')),
                     v);
    }
    QVariant art(const QString& ref, const QString& campo) {
        return bd().valor_consulta(
            QStringLiteral("SELECT [%1] FROM [Articulos] WHERE [Referencia] = ?").arg(campo), {ref});
    }
    QVariant valor(const QString& sql, const QVariantList& p = {}) {
        return bd().valor_consulta(sql, p);
    }
    static LineaCompra linea(const QString& a, double cantidad, double precio, double dto = 0,
                             const QString& lote = {}) {
        LineaCompra l;
        l.articulo = a;
        l.descripcion = "Art " + a;
        l.cantidad = cantidad;
        l.precio = precio;
        l.descuento = dto;
        l.iva = 21;
        l.lote = lote;
        return l;
    }
    // Document `numero` of the kind of `logica`, of `proveedor`, dated 15-03-2024, "S-1".
    static Documento compra(const PedidosAlbaranesCompra& logica, qint32 numero, std::vector<LineaCompra> lineas,
                            qint32 proveedor = 7) {
        // The class comes from the logic object, so the tests pass the same object here and to
        // guarda(); that keeps the document and the logic that saves it of one kind.
        Documento p(*logica.tipo().clase);
        p.numero = numero;
        p.fecha = QDate(2024, 3, 15);
        p.tercero = proveedor;
        p.su_numero = "S-1";
        p.lineas = std::move(lineas);
        return p;
    }
    // The stored document of `logica`'s kind into `destino` through the document service.
    ResultadoDocumento::Estado convierte(const PedidosAlbaranesCompra& logica, qint32 numero, const QString& destino,
                                         qint32 nuevo) {
        // Only the class and the number go to the service, so a conversion sees the stored
        // document and nothing of a Documento changed in memory. The result is cut down to its
        // state, which is all the tests compare.
        return ServicioDocumentos::convierte(bd(), *logica.tipo().clase, numero, ServicioDocumentos::clase(destino), nuevo)
            .estado;
    }
    // Everything a purchase save, delete or conversion may write, to compare before and after.
    QString foto() {
        // In SQLite, joining NULL with || gives NULL, and group_concat skips NULL. Without
        // COALESCE an article with one empty field would drop out of the picture, and a change to
        // its stock would go unnoticed.
        QStringList t;
        for (const char* sql :
             {"SELECT group_concat([Referencia] || ':' || COALESCE([Stock], 0) || ':' || "
              "COALESCE([Precio Medio Compra], 0) || ':' || COALESCE([Ultimo Precio Compra], 0) || "
              "':' || COALESCE([Proveedor 1], 0), ',') FROM [Articulos]",
              "SELECT group_concat([Articulo] || ':' || [Cantidad], ',') FROM [Articulos por Lotes]",
              "SELECT group_concat([Numero] || ':' || COALESCE([Facturado], 0) || ':' || "
              "COALESCE([Documento], ''), ',') FROM [Cabecera Albaranes de Compra]",
              "SELECT count(*) FROM [Lineas Albaranes de Compra]",
              "SELECT count(*) FROM [Cabecera Pedidos a Proveedores]",
              "SELECT count(*) FROM [Lineas Facturas de Compra]",
              "SELECT count(*) FROM [Cabecera Facturas de Venta]"})
            t << valor(QString::fromUtf8(sql)).toString();
        // The bar keeps one place for each query, even when a table is empty and its text is
        // blank, so a value cannot slip from one table's place into the next.
        return t.join('|');
    }

    PedidosAlbaranesCompra albaranes{documentos::AlbaranesCompra};
    PedidosAlbaranesCompra pedidos{documentos::PedidosProveedores};
};

// Each case saves a one-line note on a fresh article X and checks the one field it names. The case
// "price 0" has to stay last, because the checks after the loop read X as that case leaves it.
TEST_F(PedidosAlbaranes, ADeliveryNoteLineSetsTheArticlePrices) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, const char*>> opciones;
        bool pvp_automatico;
        // An initializer_list does not own its elements. They last as long as the table because
        // the cases are written in place inside its braces; a list kept from a finished expression
        // would point at nothing.
        std::initializer_list<std::pair<QString, QVariant>> articulo;
        LineaCompra linea;
        const char* campo;
        double esperado;
    };
    // The figures follow from the line: 100 less 10 % is 90; a margin of 20 % on the sale price
    // gives 80 / 0.8 = 100, while a markup of 20 % on the cost gives 80 × 1.2 = 96. Stock -5 plus
    // 5 ends at 0 and so does the average, and 10 units of weight 2.5 bring in 25.
    const Caso casos[] = {
        {"discount in the price", {}, false, {{"Stock", 0}}, linea("X", 1, 100, 10),
         "Ultimo Precio Compra", 90},
        {"DescuentoPrecioVenta", {{"DescuentoPrecioVenta", "Si"}}, false, {{"Stock", 0}},
         linea("X", 1, 100, 10), "Ultimo Precio Compra", 100},
        {"commercial margin", {{"UsarMargenComercial", "Si"}}, true,
         {{"Beneficio PVP 1", 20}, {"PVP 1", 1}}, linea("X", 1, 80), "PVP 1", 100},
        {"markup on cost", {}, true, {{"Beneficio PVP 1", 20}, {"PVP 1", 1}}, linea("X", 1, 80),
         "PVP 1", 96},
        {"margin 0 keeps the price", {}, true, {{"Beneficio PVP 1", 0}, {"PVP 1", 7}},
         linea("X", 1, 80), "PVP 1", 7},
        {"a commercial margin of 100 keeps the price", {{"UsarMargenComercial", "Si"}}, true,
         {{"Beneficio PVP 1", 100}, {"PVP 1", 7}}, linea("X", 1, 80), "PVP 1", 7},
        {"negative stock", {}, false, {{"Stock", -5}, {"Precio Medio Compra", 4}},
         linea("X", 5, 8), "Precio Medio Compra", 0},
        {"weight conversion", {{"ConversionPeso", "Si"}}, false, {{"Stock", 0}, {"Peso", 2.5}},
         linea("X", 10, 8, 0, "L1"), "Stock", 25},
        {"price 0", {}, true,
         {{"Ultimo Precio Compra", 6}, {"Beneficio PVP 1", 20}, {"PVP 1", 7}, {"Stock", 10},
          {"Precio Medio Compra", 5}},
         linea("X", 2, 0), "Ultimo Precio Compra", 6},
    };
    // Only the articles are deleted between cases, so the notes pile up and each one needs a
    // number of its own.
    qint32 numero = 2400001;
    for (const Caso& c : casos) {
        bd().Execute("DELETE FROM [Articulos]");
        articulo("X", c.articulo);
        // The options outlive a case, so the ones used in the table are all blanked before the
        // case sets its own. An option added to a case must be added to this list too, or it would
        // carry over into the cases after it.
        for (const char* o : {"DescuentoPrecioVenta", "UsarMargenComercial", "ConversionPeso"})
            SaveSetting("Opciones", o, "");
        for (const auto& [k, v] : c.opciones) SaveSetting("Opciones", k, v);
        estado().PvpAutomatico = c.pvp_automatico;
        ASSERT_EQ(albaranes.guarda(compra(albaranes, numero++, {c.linea}), true),
                  PedidosAlbaranesCompra::Resultado::Hecho)
            << c.nombre;
        EXPECT_NEAR(art("X", c.campo).toDouble(), c.esperado, 1e-9) << c.nombre;
    }
    // The weight also moved the lot; the free line moved neither the price list nor the average.
    EXPECT_DOUBLE_EQ(valor("SELECT sum([Cantidad]) FROM [Articulos por Lotes] WHERE [Lote] = 'L1'")
                         .toDouble(),
                     25);
    EXPECT_DOUBLE_EQ(art("X", "PVP 1").toDouble(), 7);
    EXPECT_DOUBLE_EQ(art("X", "Precio Medio Compra").toDouble(), 5);
    // Goods received free still count as stock: 10 + 2 = 12, although the price and the average
    // stay as they were.
    EXPECT_DOUBLE_EQ(art("X", "Stock").toDouble(), 12);
}

TEST_F(PedidosAlbaranes, AnOrderRecordsItsSupplierAndMovesNothingElse) {
    // Automatic sale prices are on so that the unchanged "PVP 1" below means something: with its
    // markup of 20, a delivery note at price 9 would have moved it.
    estado().PvpAutomatico = true;
    articulo("A", {{"Stock", 10}, {"Precio Medio Compra", 5}, {"Proveedor 1", 3},
                   {"Proveedor 2", 0}, {"Proveedor 3", 0}, {"Beneficio PVP 1", 20}, {"PVP 1", 7}});
    articulo("B", {{"Stock", 1}, {"Proveedor 1", 0}, {"Proveedor 2", 7}, {"Proveedor 3", 0}});
    // The line of A carries a lot and the third line names no article. The save must still succeed
    // and store all three lines, with no lot row written.
    ASSERT_EQ(pedidos.guarda(compra(pedidos, 2400004, {linea("A", 5, 9, 0, "L"), linea("B", 1, 9),
                                                linea("NOEXISTE", 1, 1)}),
                             true),
              PedidosAlbaranesCompra::Resultado::Hecho);
    EXPECT_EQ(art("A", "Proveedor 2").toInt(), 7);
    // Slot 1 belongs to supplier 3, so 7 goes into slot 2, the first free one, and slot 3 stays
    // free: a supplier is entered once.
    EXPECT_EQ(art("A", "Proveedor 3").toInt(), 0);
    // B holds 7 already: its free first slot stays free.
    EXPECT_EQ(art("B", "Proveedor 1").toInt(), 0);
    EXPECT_DOUBLE_EQ(art("A", "Stock").toDouble(), 10);
    EXPECT_DOUBLE_EQ(art("A", "Precio Medio Compra").toDouble(), 5);
    EXPECT_DOUBLE_EQ(art("A", "PVP 1").toDouble(), 7);
    EXPECT_DOUBLE_EQ(art("A", "Ultimo Precio Compra").toDouble(), 0);
    EXPECT_EQ(valor("SELECT count(*) FROM [Articulos por Lotes]").toInt(), 0);
    EXPECT_EQ(valor("SELECT [Su Pedido] FROM [Cabecera Pedidos a Proveedores]").toString(), "S-1");
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Pedidos a Proveedores] WHERE [Numero] = 2400004")
                  .toInt(),
              3);
    // Deleting it moves nothing either.
    ASSERT_EQ(pedidos.elimina(2400004), PedidosAlbaranesCompra::Resultado::Hecho);
    EXPECT_DOUBLE_EQ(art("A", "Stock").toDouble(), 10);
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Pedidos a Proveedores]").toInt(), 0);
}

TEST_F(PedidosAlbaranes, ARegisteredNoteIsGuardedByItsStoredMark) {
    articulo("A", {{"Stock", 10}, {"Precio Medio Compra", 5}});
    Documento p = compra(albaranes, 2400015, {linea("A", 10, 8)});
    ASSERT_EQ(albaranes.guarda(p, true), PedidosAlbaranesCompra::Resultado::Hecho);
    // The mark is set straight in the table, so nothing else in the note or its article changes
    // before the picture is taken.
    bd().Execute("UPDATE [Cabecera Albaranes de Compra] SET [Facturado] = 1");
    const QString antes = foto();

    // Ticked on screen: refused. Unticking on screen alone never opens delete or invoicing.
    p.facturado = true;
    // The changed quantity makes a wrongly accepted save visible, since the stock in the picture
    // would then differ.
    p.lineas[0].cantidad = 4;
    EXPECT_EQ(albaranes.guarda(p, false), PedidosAlbaranesCompra::Resultado::Registrado);
    // Neither the delete nor the conversion below receives p. They have the number alone, so the
    // mark that stops them is the one in the database.
    EXPECT_EQ(albaranes.elimina(2400015), PedidosAlbaranesCompra::Resultado::Registrado);
    EXPECT_EQ(convierte(albaranes, 2400015, documentos::FacturasCompra, 2400001),
              Estado::Facturado);
    EXPECT_EQ(foto(), antes);

    // Unticked and saved: stored as not invoiced, with the change; a note kept in pesetas stays so.
    bd().Execute("UPDATE [Cabecera Albaranes de Compra] SET [Moneda] = 1");
    p.facturado = false;
    EXPECT_EQ(albaranes.guarda(p, false), PedidosAlbaranesCompra::Resultado::Hecho);
    EXPECT_FALSE(valor("SELECT [Facturado] FROM [Cabecera Albaranes de Compra]").toBool());
    EXPECT_EQ(valor("SELECT [Moneda] FROM [Cabecera Albaranes de Compra]").toInt(), 1);
    // The save takes the stored line back before it enters the new one: 10 at the start, 20 after
    // the first save, then 20 - 10 + 4 = 14.
    EXPECT_DOUBLE_EQ(art("A", "Stock").toDouble(), 14);
}

TEST_F(PedidosAlbaranes, ConversionsMarkTheSourceAsTheirTargetAsks) {
    articulo("A", {{"Stock", 10}, {"Precio Medio Compra", 5}, {"Proveedor 1", 0}});
    ASSERT_EQ(pedidos.guarda(compra(pedidos, 2400001, {linea("A", 10, 8)}), true),
              PedidosAlbaranesCompra::Resultado::Hecho);
    // Saving the order has already put supplier 7 in slot 1. It is emptied again so that the 7
    // found after the conversion can only come from the conversion.
    bd().Execute("UPDATE [Articulos] SET [Proveedor 1] = 0");

    // An order into a delivery note: stock, prices and supplier as the note's save.
    ASSERT_EQ(convierte(pedidos, 2400001, documentos::AlbaranesCompra, 2400015),
              Estado::Hecho);
    EXPECT_DOUBLE_EQ(art("A", "Stock").toDouble(), 20);
    // Ten units at 5 and ten at 8 give (50 + 80) / 20 = 6.5.
    EXPECT_DOUBLE_EQ(art("A", "Precio Medio Compra").toDouble(), 6.5);
    EXPECT_DOUBLE_EQ(art("A", "Ultimo Precio Compra").toDouble(), 8);
    EXPECT_EQ(art("A", "Proveedor 1").toInt(), 7);
    EXPECT_EQ(valor("SELECT [Documento] FROM [Cabecera Pedidos a Proveedores]").toString(),
              "En Albaranes de Compra nº 2400015");
    EXPECT_FALSE(valor("SELECT [Facturado] FROM [Cabecera Pedidos a Proveedores]").toBool());

    // Sold on: the note records where it went and stays to be invoiced by its supplier.
    ASSERT_EQ(convierte(albaranes, 2400015, documentos::FacturasVenta, 2400003),
              Estado::Hecho);
    EXPECT_EQ(valor("SELECT [Documento] FROM [Cabecera Albaranes de Compra]").toString(),
              "En Facturas de Venta nº 2400003");
    EXPECT_FALSE(albaranes.registrado(2400015));
    // The sale takes out the 10 units that the note brought in, so the stock goes from 20 back to
    // 10.
    EXPECT_DOUBLE_EQ(art("A", "Stock").toDouble(), 10);

    // Into a purchase invoice: one reference line, no stock, and the note registered.
    ASSERT_EQ(convierte(albaranes, 2400015, documentos::FacturasCompra, 2400007),
              Estado::Hecho);
    // The invoice refers to the note by a code made from its number instead of copying the line of
    // A. As group_concat joins the codes of all the lines, a copied line would show here as a
    // second code.
    EXPECT_EQ(valor("SELECT group_concat([Articulo]) FROM [Lineas Facturas de Compra] WHERE "
                    "[Numero] = 2400007")
                  .toString(),
              "ALBARA2400015");
    EXPECT_DOUBLE_EQ(art("A", "Stock").toDouble(), 10);
    EXPECT_TRUE(albaranes.registrado(2400015));
    // A number not used before is asked for, so the refusal comes from the registered note and not
    // from a number already taken.
    EXPECT_EQ(convierte(albaranes, 2400015, documentos::FacturasCompra, 2400008),
              Estado::Facturado);
}

TEST_F(PedidosAlbaranes, AFailureInSaveDeleteOrConversionWritesNothing) {
    articulo("A", {{"Stock", 10}, {"Precio Medio Compra", 5}, {"Proveedor 1", 0}});
    // The note has a lot, so the picture also holds a lot row that a half-finished delete or save
    // would disturb.
    ASSERT_EQ(albaranes.guarda(compra(albaranes, 2400015, {linea("A", 10, 8, 0, "L")}), true),
              PedidosAlbaranesCompra::Resultado::Hecho);
    const QString antes = foto();

    PedidosAlbaranesCompra roto(documentos::AlbaranesCompra);
    roto.fija_fallo_prueba([] { throw std::runtime_error("disco lleno"); });
    // The three calls cover a stored note, a new one and a delete. The picture is compared once
    // after all of them, so a trace left by any one shows up.
    EXPECT_THROW(roto.guarda(compra(roto, 2400015, {linea("A", 4, 9)}), false), std::runtime_error);
    EXPECT_THROW(roto.guarda(compra(roto, 2400016, {linea("A", 4, 9)}), true), std::runtime_error);
    EXPECT_THROW(roto.elimina(2400015), std::runtime_error);
    EXPECT_EQ(foto(), antes);

    // The failure set on roto belongs to that object, and a conversion is given only the class and
    // the number. A trigger that aborts the insert of the invoice's lines makes the conversion
    // fail inside the database instead.
    bd().Execute("CREATE TRIGGER falla BEFORE INSERT ON [Lineas Facturas de Compra] "
                 "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    EXPECT_ANY_THROW(convierte(albaranes, 2400015, documentos::FacturasCompra, 2400001));
    EXPECT_EQ(foto(), antes);
}

}  // namespace
}  // namespace tarnex::pruebas
