// Serving customer orders: what an order shows as served and pending, the documents a serve
// writes (stock, receipts, the order's mark) in one transaction, and the serve window through its
// widgets, offscreen.

#include "../lineas/PruebaLineas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/text/Formato.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/ServirPedidos.h"
#include "documents/ventas/frmDocVentas.h"
#include "documents/ventas/frmServirPedidos.h"
#include "BaseDatosPrueba.h"
#include "RespuestaInterfaz.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace tarnex::pruebas {
namespace {

// Seven digits that the window splits in two: 24 goes to the series field and 00015 to the
// counter.
constexpr qint32 kPedido = 2400015;

// Each test starts from one order, partly served: 10 of A1 and 4 of A2 ordered, 6 of A1 already on
// a delivery note, so 4 and 4 pending. Tests either drive the window through the helpers or call
// CargaPedido and ServirPedido directly.
class ServirPedidos : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        // The clock is fixed because the dates of the documents and the due dates of their
        // receipts are checked as literal values.
        reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C71", "C72", "C73"});
        // luis lacks three of the codes ana has; the refusal test relies on that difference.
        inserta_usuario(*u, "luis", {"C71"});
        estado().UsuarioActual = "ana";
        articulo("A1", "Artículo uno", {{"PVP 1", 5.0}, {"Tipo Impuesto", 1}, {"Stock", 20.0}});
        articulo("A2", "Artículo dos", {{"PVP 1", 12.5}, {"Tipo Impuesto", 2}, {"Stock", 20.0}});
        fila("Clientes", {{"Codigo", 30}, {"Razon Social", "Cliente Treinta"}, {"Banco", "Banco Uno"}});
        fila("Formas de Pago", {{"Codigo", 1}, {"Nombre", "Contado"}, {"Numero Pagos", 1}, {"Dias Pago 1", 0},
                                {"Porcentaje Pago 1", 100.0}});
        // Both articles have a VAT rate of their own, the last value of each line (21 and 10), so
        // the totals must keep two separate bases.
        pedido(kPedido, {{"A1", 10, 5, 0, 21}, {"A2", 4, 12.5, 0, 10}});
        // The link to the order is the header's Pedido Servido, not anything on the lines. This
        // insert leaves the stock at 20, so the tests count their movements from there.
        documento("Albaranes de Venta", 2400001, {{"Cliente", 30}, {"Pedido Servido", kPedido}}, {{"A1", 6, 5}});
        // An invoice of the series already there: the next one is 2400016.
        documento("Facturas de Venta", kPedido, {{"Cliente", 30}}, {});
        // The log is emptied last so that tests can address it by position: entry 0 is the first
        // message the test itself causes.
        msg.limpia();
    }
    void TearDown() override {
        // The hook is set through a free function and would outlive the fixture, making a later
        // test's serve fail.
        fija_fallo_servir_prueba({});
        // The window goes before the sweep below: it is a top-level widget too, and the sweep
        // would delete it while the unique_ptr still owns it.
        w.reset();
        // Takes the windows that a test opened indirectly, such as the new invoice's, which no
        // member here owns.
        for (QWidget* x : QApplication::topLevelWidgets()) delete x;
        borra_registro_ventanas();
        PruebaLineas::TearDown();
    }

    // The order is dated two weeks before the fixed clock, so a served document that copied the
    // order's date instead of taking the day's would be noticed.
    void pedido(qint32 numero, const std::vector<Linea>& lineas, qint32 forma_pago = 1, qint32 cliente = 30) {
        documento("Pedidos de Clientes", numero,
                  {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", cliente}, {"Forma de Pago", forma_pago},
                   {"Razon Social", "Cliente Treinta"}},
                  lineas);
    }
    frmServirPedidos& abre(const QString& codigo = {}) {
        // The name and the code are set before the window is shown and the events run, so the
        // order asked for is on screen when this returns. With an empty code the window opens
        // without an order.
        w = std::make_unique<frmServirPedidos>();
        w->NombreDocumento = "Pedidos de Clientes";
        w->CodigoBusqueda = codigo;
        w->show();
        QCoreApplication::processEvents();
        return *w;
    }
    // Ordered | served | pending of an order line (0-based).
    QString fila_pedido(int f) {
        QTableWidget* g = w->rejilla_pedido();
        QStringList r;
        // A cell without an item reads as empty text, so an unfilled row gives a failed comparison
        // and not a null dereference.
        for (int c : {3, 4, 5}) r << (g->item(f, c) ? g->item(f, c)->text() : QString());
        return r.join(" | ");
    }
    // The user leaves a field for the next one.
    void sale(int i) {
        QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
        // sendEvent delivers at once, so the lookup and any message it raises are over when this
        // returns. It needs no real focus change, which an offscreen window may not get.
        QApplication::sendEvent(w->campo(i), &salida);
    }
    // The index is part of the label's object name and must be one the window has. The tests read
    // 1 as the sum before VAT and 8 as the total.
    QString etiqueta(int i) { return w->findChild<QLabel*>(QStringLiteral("etiImportes(%1)").arg(i))->text(); }
    // Each row of this grid is one VAT rate: column 0 the base, 1 the rate, 2 the tax. Rows count
    // from 0.
    QString base(int f, int c) {
        auto* g = w->findChild<QTableWidget*>("gridBases");
        return g->item(f, c) ? g->item(f, c)->text() : QString();
    }
    double stock(const QString& a) {
        return bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?", {a}).toDouble();
    }
    // Reads the single value of a query as an integer; besides counts, the tests use it for plain
    // fields such as the linked order or the client.
    int cuenta(const QString& sql, const QVariantList& v = {}) { return bd().valor_consulta(sql, v).toInt(); }
    QString texto(const QString& sql, const QVariantList& v = {}) { return bd().valor_consulta(sql, v).toString(); }
    // The serve, through the window, into `destino` under `numero`.
    void sirve(const QString& destino, const QString& numero, Respuesta comprobar = Respuesta::No) {
        w->servir_en()->setCurrentText(destino);
        // Both answers are queued before the click because the dialogs come up inside it: first
        // the number, then whether to open the new document. A serve refused in between never
        // reaches the second.
        msg.responde_texto(numero);
        msg.responde(comprobar);
        QTest::mouseClick(w->findChild<QPushButton*>("btnServir"), Qt::LeftButton);
    }
    // What one serve wrote, for tests that must find nothing.
    QString huella() {
        QStringList r;
        // These tables are compared by row count alone, so a changed value in an existing row goes
        // unnoticed; the two stocks and the order's mark are compared by value.
        for (const char* t : {"Cabecera Albaranes de Venta", "Lineas Albaranes de Venta", "Cabecera Facturas de Venta",
                              "Lineas Facturas de Venta", "Recibos de Clientes", "Articulos por Lotes"})
            r << QString::number(cuenta(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(t)));
        r << QString::number(stock("A1")) << QString::number(stock("A2"));
        // Joining a null with || gives null in SQL, so without COALESCE an order with no Documento
        // would hide its Facturado as well.
        r << texto("SELECT COALESCE([Documento], '') || '/' || COALESCE([Facturado], 0) FROM [Cabecera Pedidos de Clientes] "
                   "WHERE [Numero] = ?",
                   {kPedido});
        return r.join(',');
    }
    // Builds a line for a request made without the window; the fields not set here keep the
    // defaults of LineaDocVentas.
    static LineaDocVentas linea_venta(const QString& art, double cantidad, double precio, double iva = 21) {
        LineaDocVentas l;
        l.articulo = art;
        l.descripcion = "Artículo " + art;
        l.cantidad = cantidad;
        l.precio = precio;
        l.iva = iva;
        return l;
    }

    // Null until abre runs, so the helpers that read or click the window need that call first.
    std::unique_ptr<frmServirPedidos> w;
};

TEST_F(ServirPedidos, AnOrderServedIntoAnInvoiceTakesStockMakesItsReceiptAndReloadsAsServed) {
    abre(QString::number(kPedido));
    EXPECT_EQ(w->campo(IndiceSerie)->text(), "24");
    EXPECT_EQ(w->campo(IndiceContador)->text(), "00015");
    EXPECT_EQ(fila_pedido(0), "10,00 | 6,00 | 4,00");
    EXPECT_EQ(fila_pedido(1), "4,00 | 0,00 | 4,00");
    // Lines of the editing grid count from 1, as row 0 holds the captions, while the order's grid
    // above counts from 0. The quantity proposed is what is pending, 10 - 6 = 4.
    EXPECT_EQ(w->rejilla()->lineas().texto(1, col::Cantidad), "4,00");
    // 4 x 5,00 + 4 x 12,50 = 70,00. VAT is 21% of 20,00 = 4,20 and 10% of 50,00 = 5,00, which
    // makes the total 79,20.
    EXPECT_EQ(etiqueta(1), "70,00");
    EXPECT_EQ(base(0, 0) + " " + base(0, 1) + " " + base(0, 2), "20,00 21 4,20");
    EXPECT_EQ(base(1, 0) + " " + base(1, 1) + " " + base(1, 2), "50,00 10 5,00");
    EXPECT_EQ(etiqueta(8), "79,20");
    // Loading an order fills the lines but must not count as an edit, or closing an untouched
    // window would ask.
    EXPECT_FALSE(w->modificado());

    // Yes opens the new invoice in its own window.
    registra_documentos();
    sirve("Factura de Venta", "2400016", Respuesta::Si);
    QCoreApplication::processEvents();
    QWidget* factura = nullptr;
    // The serve hands back no pointer to the window it opens, so it is searched for by object
    // name.
    for (QWidget* x : QApplication::allWidgets())
        if (x->objectName() == "frmFacVentas") factura = x;
    ASSERT_TRUE(factura);
    EXPECT_EQ(lee_propiedad(factura, "CodigoBusqueda").toString(), "2400016");
    EXPECT_EQ(lee_propiedad(factura, "NombreDocumento").toString(), "Facturas de Venta");
    const auto& prompt = msg.registro().at(0);
    EXPECT_EQ(prompt.texto, "Introduzca la serie y el número del nuevo ");
    // The number offered is one above the highest invoice, 2400015 from SetUp.
    EXPECT_EQ(prompt.defecto, "2400016");
    EXPECT_EQ(msg.ultimo().texto, "Proceso terminado con éxito.\nSe ha generado la Factura de Venta con número "
                                  "2400016.\n¿Desea comprobarlo ahora?");
    EXPECT_EQ(msg.ultimo().titulo, "Nuevo Documento");

    EXPECT_EQ(cuenta("SELECT [Pedido Servido] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2400016"), kPedido);
    EXPECT_EQ(cuenta("SELECT [Cliente] FROM [Cabecera Facturas de Venta] WHERE [Numero] = 2400016"), 30);
    EXPECT_EQ(texto("SELECT group_concat([Articulo] || ' ' || [Cantidad], ', ') FROM "
                    "(SELECT * FROM [Lineas Facturas de Venta] WHERE [Numero] = 2400016 ORDER BY [Linea])"),
              "A1 4.0, A2 4.0");
    // 20 - 4: only the quantity of this serve leaves the stock, not the 6 on the earlier note.
    EXPECT_EQ(stock("A1"), 16);
    EXPECT_EQ(stock("A2"), 16);
    // The payment form has one payment of 100% at 0 days, hence a single receipt, order 1, for the
    // whole 79.20.
    EXPECT_EQ(texto("SELECT [Descripcion] || ' ' || printf('%.2f', [Importe]) || ' ' || [Orden] FROM "
                    "[Recibos de Clientes] WHERE [Factura] = 2400016"),
              "Cobro Factura nº 2400016 del 15-03-2024 79.20 1");
    EXPECT_EQ(texto("SELECT [Documento] FROM [Cabecera Pedidos de Clientes] WHERE [Numero] = ?", {kPedido}),
              "En Factura de Venta nº 2400016");
    EXPECT_EQ(cuenta("SELECT [Facturado] FROM [Cabecera Pedidos de Clientes] WHERE [Numero] = ?", {kPedido}), 1);
    // The window is left empty for the next order.
    EXPECT_EQ(w->campo(IndiceContador)->text(), "");

    // The load adds up both documents, 6 from the note and 4 from the invoice just written, so
    // nothing is pending and 0 is proposed.
    w->carga_pedido(QString::number(kPedido));
    EXPECT_EQ(fila_pedido(0), "10,00 | 10,00 | 0,00");
    EXPECT_EQ(fila_pedido(1), "4,00 | 4,00 | 0,00");
    EXPECT_EQ(w->rejilla()->lineas().texto(1, col::Cantidad), "0,00");
}

TEST_F(ServirPedidos, ServedQuantitiesComeFromLinkedNotesAndInvoicesShareByArticleInLineOrder) {
    struct Caso {
        const char* nombre;
        std::vector<Linea> lineas;                                       // the order
        std::vector<std::pair<QString, std::vector<Linea>>> servidos;    // kind, lines linked to it
        // Last case traced: 10 of A1 served against lines of 5 and 3. The first line takes 5, the
        // last takes the other 5 and shows 3 - 5 = -2 pending; A2 between them is untouched. The
        // proposed quantity stops at 0 and never follows the pending below it.
        QStringList esperado;                                            // served | pending per line
        QStringList propuesto;                                           // quantity to serve per line
    } casos[] = {
        {"a note and an invoice add up", {{"A1", 5, 1}},
         {{"Albaranes de Venta", {{"A1", 2}}}, {"Facturas de Venta", {{"a1", 1}}}}, {"3,00 | 2,00"}, {"2,00"}},
        {"rectifying invoices do not count", {{"A1", 5, 1}},
         {{"Facturas Rectificativas de Venta", {{"A1", 5}}}}, {"0,00 | 5,00"}, {"5,00"}},
        {"one article on two lines fills them in order", {{"A1", 5, 1}, {"A1", 3, 1}},
         {{"Albaranes de Venta", {{"A1", 5}}}}, {"5,00 | 0,00", "0,00 | 3,00"}, {"0,00", "3,00"}},
        {"more served than ordered stays on the article's last line", {{"A1", 5, 1}, {"A2", 1, 1}, {"A1", 3, 1}},
         {{"Albaranes de Venta", {{"A1", 10}}}}, {"5,00 | 0,00", "0,00 | 1,00", "5,00 | -2,00"},
         {"0,00", "1,00", "0,00"}},
    };
    // Orders and the documents linked to them draw from the same counter, so no number repeats
    // between cases that share one database.
    qint32 numero = 2500001;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const qint32 pedido_caso = numero++;
        pedido(pedido_caso, c.lineas);
        for (const auto& [tipo, lineas] : c.servidos)
            documento(tipo, numero++, {{"Cliente", 30}, {"Pedido Servido", pedido_caso}}, lineas);
        const PedidoServir p = CargaPedido(pedido_caso);
        ASSERT_TRUE(p.existe);
        // Asserted, not just expected, because the loop below indexes the expected lists by the
        // order's lines.
        ASSERT_EQ(p.lineas.size(), static_cast<std::size_t>(c.esperado.size()));
        for (std::size_t i = 0; i < p.lineas.size(); ++i) {
            const LineaPedidoServir& l = p.lineas[i];
            EXPECT_EQ(formatea(l.servido, 3) + " | " + formatea(l.pendiente(), 3), c.esperado.at(static_cast<int>(i)));
            EXPECT_EQ(formatea(cantidad_propuesta(l), 3), c.propuesto.at(static_cast<int>(i)));
        }
    }
    EXPECT_FALSE(CargaPedido(2599999).existe);
}

TEST_F(ServirPedidos, EachTargetMovesStockItsOwnWayAndOnlyInvoicesGetReceipts) {
    fila("Formas de Pago", {{"Codigo", 3}, {"Nombre", "Tres plazos"}, {"Numero Pagos", 3}, {"Dias Pago 1", 30},
                            {"Dias Pago 2", 60}, {"Dias Pago 3", 90}, {"Porcentaje Pago 1", 33.33},
                            {"Porcentaje Pago 2", 33.33}, {"Porcentaje Pago 3", 33.34}});
    // A client that is gone: the instalments' days still count.
    pedido(2400020, {{"A1", 20, 5}}, 3, 99);
    struct Caso {
        const char* destino;
        qint32 numero;
        // From 20 each time: a note and an invoice take 4 out, leaving 16, while a rectifying
        // invoice puts 4 back, giving 24.
        double stock_a1;
        // The invoice is 4 x 25 = 100 plus 21% = 121. 33.33% of it is 40.33, twice, and the last
        // instalment is 40.34, so the three add up to 121. They fall 30, 60 and 90 days after 15
        // March.
        QString recibos;  // amounts and due dates
    } casos[] = {
        {"Albaran de Venta", 2400101, 16, ""},
        {"Factura Rectificativa de Venta", 2400102, 24, ""},
        {"Factura de Venta", 2400103, 16, "40.33 2024-04-14, 40.33 2024-05-14, 40.34 2024-06-13"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destino);
        // Turns the singular name shown to the user into the plural type that names the tables.
        // The result is dereferenced, so the name must be a known target.
        const QString tipo = destino_servir(c.destino)->tipo;
        PeticionServir p;
        p.pedido = 2400020;
        p.destino = c.destino;
        p.numero = c.numero;
        p.gastos = "0,00";
        // Priced at 25 although the order says 5: what is written comes from the lines of the
        // request, not from the order's.
        p.lineas = {linea_venta("A1", 4, 25)};
        ASSERT_EQ(ServirPedido(p), ResultadoServir::Hecho);
        EXPECT_EQ(stock("A1"), c.stock_a1);
        // The document as the service reads it back: the order's header, dated the serve's day,
        // and a seal that still holds after the order was named on it.
        const auto servido = ServicioDocumentos::carga(bd(), ServicioDocumentos::clase(tipo), c.numero);
        ASSERT_TRUE(servido);
        EXPECT_EQ(servido->tercero, 99);
        EXPECT_EQ(servido->forma_pago, 3);
        EXPECT_EQ(servido->razon_social, "Cliente Treinta");
        EXPECT_EQ(servido->fecha, hoy());
        ASSERT_EQ(servido->lineas.size(), 1u);
        EXPECT_EQ(servido->lineas[0].cantidad, 4);
        EXPECT_NE(SelloHashDocumento(tipo, c.numero, false), "Modificada");
        EXPECT_EQ(cuenta(QStringLiteral("SELECT [Pedido Servido] FROM [Cabecera %1] WHERE [Numero] = ?").arg(tipo),
                         {c.numero}),
                  2400020);
        // group_concat over no rows gives null, which COALESCE turns into the empty text expected
        // of targets without receipts.
        EXPECT_EQ(texto("SELECT COALESCE(group_concat(printf('%.2f', [Importe]) || ' ' || [Vencimiento], ', '), '') FROM "
                        "(SELECT * FROM [Recibos de Clientes] WHERE [Factura] = ? ORDER BY [Orden])",
                        {c.numero}),
                  c.recibos);
        // Put back for the next target.
        bd().Execute("UPDATE [Articulos] SET [Stock] = 20 WHERE [Referencia] = 'A1'");
    }
    // The order records the last serve.
    EXPECT_EQ(texto("SELECT [Documento] FROM [Cabecera Pedidos de Clientes] WHERE [Numero] = 2400020"),
              "En Factura de Venta nº 2400103");
}

TEST_F(ServirPedidos, RefusalsAndAFailureLeaveEveryTableAsItWas) {
    abre(QString::number(kPedido));
    // Taken once and compared after each refusal below, so a write left behind by one step would
    // show in the following ones too.
    const QString antes = huella();

    // A number already taken.
    msg.responde_texto("2400001");
    // No target is chosen before this call: the message shows that the window starts on the
    // delivery note, where SetUp has already used 2400001.
    w->servir();
    EXPECT_EQ(msg.ultimo().texto, "Ya existe un Albaran de Venta con ese número");
    EXPECT_EQ(msg.ultimo().titulo, "Servir Pedidos de Clientes");
    EXPECT_EQ(w->campo(IndiceContador)->text(), "00015");

    // Not a number, then not seven digits: asked again each time; giving up writes nothing.
    msg.limpia();
    msg.responde_texto("24ab");
    msg.responde_texto("240");
    // An empty optional stands for giving the prompt up, which ends the loop of questions.
    msg.responde_texto(std::nullopt);
    w->servir();
    QStringList vistos;
    for (const auto& r : msg.registro()) vistos << r.texto;
    // Three prompts with a complaint after each of the first two. The refused text comes back as
    // the next prompt's default, so the user can correct it.
    ASSERT_EQ(vistos.size(), 5);
    EXPECT_EQ(vistos.at(1), "Solo se permiten valores numéricos");
    EXPECT_EQ(msg.registro().at(2).defecto, "24ab");
    EXPECT_TRUE(vistos.at(3).startsWith("El número debe tener 7 cifras"));

    // A failure after the lines and their stock: rolled back whole, the standard message.
    fija_fallo_servir_prueba([] { throw ErrorTarnex(3022, "Fallo forzado"); });
    w->servir_en()->setCurrentText("Factura de Venta");
    msg.responde_texto("2400016");
    w->servir();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3022")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(huella(), antes);
    // The window still holds the order to try again.
    EXPECT_EQ(fila_pedido(0), "10,00 | 6,00 | 4,00");

    // The write runs off the interface thread: stopped with Escape before it, nothing is
    // written, the stop is told and the order stays on screen.
    fija_fallo_servir_prueba({});
    msg.limpia();
    msg.responde_texto("2400016");
    {
        // The inner block ends the helper's life here, before the serve that follows. The target
        // is still the invoice chosen above.
        EscapeEnEjecucion escape(w.get(), 1);
        w->servir();
        EXPECT_EQ(escape.ejecuciones(), 1);
    }
    EXPECT_EQ(msg.ultimo().texto, "Proceso cancelado.");
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(fila_pedido(0), "10,00 | 6,00 | 4,00");

    // Without the right to add documents nothing is asked.
    fija_fallo_servir_prueba({});
    // The window was opened by ana, so this shows that the right is looked up when serving, not
    // when opening.
    estado().UsuarioActual = "luis";
    msg.limpia();
    w->servir();
    // The single message is the refusal itself; a prompt for the number would have made it two.
    EXPECT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.contains("no tiene acceso a esta opción"));
    EXPECT_EQ(huella(), antes);
}

TEST_F(ServirPedidos, TheCounterFieldLooksTheOrderUpAndEscapeReloadsIt) {
    abre();
    EXPECT_EQ(w->rejilla_pedido()->rowCount(), 1);
    // The counter takes digits only.
    QTest::keyClicks(w->campo(IndiceContador), "9x9");
    EXPECT_EQ(w->campo(IndiceContador)->text(), "99");
    w->campo(IndiceSerie)->setText("24");
    // Series 24 with counter 99 matches no order, so both fields are emptied.
    sale(IndiceContador);
    EXPECT_EQ(msg.ultimo().texto, "Este pedido no existe.");
    EXPECT_EQ(w->campo(IndiceSerie)->text(), "");
    EXPECT_EQ(w->campo(IndiceContador)->text(), "");

    w->campo(IndiceSerie)->setText("24");
    // Padded with zeros to five digits, 15 becomes 00015 and with the series gives 2400015.
    w->campo(IndiceContador)->setText("15");
    sale(IndiceContador);
    EXPECT_EQ(w->campo(IndiceContador)->text(), "00015");
    EXPECT_EQ(fila_pedido(0), "10,00 | 6,00 | 4,00");

    // A caption clicked twice sorts the lines down; Escape in the counter puts the order back.
    LineasDocumento& l = w->rejilla()->lineas();
    // The first click sorts upwards, which leaves A1 first as it already was; only the second
    // changes the order seen. Sorting counts as an edit.
    w->ordena_lineas(col::Articulo);
    EXPECT_EQ(l.texto(1, col::Articulo), "A1");
    w->ordena_lineas(col::Articulo);
    EXPECT_EQ(l.texto(1, col::Articulo), "A2");
    EXPECT_TRUE(w->modificado());
    QTest::keyClick(w->campo(IndiceContador), Qt::Key_Escape);
    EXPECT_EQ(l.texto(1, col::Articulo), "A1");
    EXPECT_FALSE(w->modificado());

    // An edit of the lines, then Escape: the order as stored again.
    l.fija_cursor(1, col::Cantidad);
    // Typing goes in three steps: a key on the cell opens the editor, the text is set in it, and
    // Return takes it to the cell.
    l.tecla_rejilla('1');
    l.texto_editor("1");
    l.tecla_editor(Qt::Key_Return);
    EXPECT_EQ(l.texto(1, col::Cantidad), "1,00");
    EXPECT_TRUE(w->modificado());
    w->cancelar();
    EXPECT_FALSE(w->modificado());
    EXPECT_EQ(l.texto(1, col::Cantidad), "4,00");

    // Closing with edits asks; No keeps the window.
    l.fija_cursor(1, col::Cantidad);
    l.tecla_rejilla('2');
    l.texto_editor("2");
    l.tecla_editor(Qt::Key_Return);
    msg.responde(Respuesta::No);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ServirPedidos, TheServeGridEntersArticlesItsWayTakesBoxesWithDecimalsAndSplitsAtSixty) {
    opcion("AnchoCol5DocVentas", "19");
    opcion("AnchoCol6DocVentas", "20");
    {
        // The widths are set before the grid is asked for. 19 is not accepted and the quantity
        // column falls back to 800, while 20 is kept. This reference stays inside the block, as
        // the grid is asked for again below.
        LineasDocumento& g = lineas(PerfilLineas::servir_pedidos());
        EXPECT_EQ(g.ancho(col::Cantidad), 800);
        EXPECT_EQ(g.ancho(col::Precio), 20);
        EXPECT_EQ(g.ancho(col::Serie), 2);
        EXPECT_EQ(g.texto(0, col::Cantidad), "Cantidad");
    }

    // An article typed in: its tariff-1 price, the matrix cell of group 1 and the client's tariff,
    // VAT only, and no levy even with the levy on.
    opcion("Residuos", "Si");
    bd().Execute("UPDATE [Clientes] SET [Tarifa] = 2 WHERE [Codigo] = 30");
    bd().Execute("UPDATE [Tabla Descuentos] SET [C12] = 7.5");
    bd().Execute("UPDATE [Articulos] SET [Unidades Bulto] = 12, [Precio Compra Proveedor 3] = 1 "
                 "WHERE [Referencia] = 'A1'");
    LineasDocumento& g2 = lineas(PerfilLineas::servir_pedidos());
    host.campos[cabecera::Cliente] = "30";
    g2.fija_cursor(1, col::Articulo);
    teclea("A1");
    // Price 5,00 less 7,5% is 4,625, shown as 4,63; with 21% VAT one unit comes to 5,60.
    EXPECT_EQ(g2.modelo().fila(1).mid(col::Precio, 6),
              (QStringList{"5,00", "0", "7,50", "4,63", "21", "0"}));
    EXPECT_EQ(g2.totales().etiqueta(8), "5,60");

    LineasDocumento& g = g2;
    linea(1, {{col::Articulo, "A1"}});
    g.fija_cursor(1, col::Cantidad);
    // Zero boxes is refused and asked again; 1,5 boxes of 12 units then make 18,00, which waits in
    // the editor until Return or Escape.
    msg.responde_texto("0");
    msg.responde_texto("1,5");
    g.tecla_abajo_rejilla(Qt::Key_F4);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El número de cajas debe ser mayor que 0."});
    EXPECT_EQ(g.editor().texto, "18,00");

    // No blank within the first sixty characters: cut at sixty.
    g.tecla_editor(Qt::Key_Escape);
    g.fija_cursor(1, col::Descripcion);
    g.tecla_rejilla(' ');
    g.texto_editor(QString(70, 'x'));
    g.tecla_editor(Qt::Key_Return);
    EXPECT_EQ(g.texto(1, col::Descripcion), QString(60, 'x'));
    EXPECT_EQ(g.texto(2, col::Descripcion), QString(10, 'x'));
}

TEST_F(ServirPedidos, TheWindowOpensByNameFromACustomerOrderOnScreen) {
    registra_documentos();
    ASSERT_TRUE(ventana_registrada("frmServirPedidos"));
    // A local variable, so it is destroyed before TearDown sweeps the top-level widgets. The serve
    // window it opens has no owner here and is left to that sweep.
    frmDocVentas doc;
    doc.NombreDocumento = "Pedidos de Clientes";
    doc.carga();
    ASSERT_EQ(doc.campo(IndiceContador)->text(), "00015");
    doc.servir_pedido();
    frmServirPedidos* s = nullptr;
    for (QWidget* x : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmServirPedidos*>(x)) s = f;
    ASSERT_NE(s, nullptr);
    // The order is read only after the events have run, which gives the new window the chance to
    // act on the request.
    QCoreApplication::processEvents();
    EXPECT_EQ(s->NombreDocumento, "Pedidos de Clientes");
    EXPECT_EQ(s->campo(IndiceContador)->text(), "00015");
    EXPECT_EQ(s->rejilla_pedido()->rowCount(), 2);
    // Activated again later, the request is not acted on twice: edits stay.
    s->rejilla()->lineas().fija_texto(1, col::Cantidad, "1,00");
    s->hide();
    s->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(s->rejilla()->lineas().texto(1, col::Cantidad), "1,00");
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// What another workstation served since the window loaded the order refuses the serve: the user
// is told which line, nothing is written, and the window shows the order as it stands now.
TEST_F(ServirPedidos, AServeMadeElsewhereSinceTheOrderWasShownIsToldAndTheOrderShownAgain) {
    abre(QString::number(kPedido));
    ASSERT_EQ(fila_pedido(0), "10,00 | 6,00 | 4,00");
    // Written straight to the database behind the open window: 6 + 4 = 10 are now served, while
    // the window still proposes 4.
    documento("Albaranes de Venta", 2400002, {{"Cliente", 30}, {"Pedido Servido", kPedido}}, {{"A1", 4, 5}});
    // Taken after the other note, whose own row would otherwise make the comparison fail.
    const QString antes = huella();
    msg.limpia();
    sirve("Albaran de Venta", "2400017");
    // value(0) gives an empty text when no message matches, so a missing warning fails the
    // comparison and does not index past the list.
    EXPECT_EQ(msg.textos_mostrados().filter("otro puesto").value(0),
              "El pedido nº 2400015: otro puesto ha servido la línea 1 (A1) desde que se mostró; de 10,00 pedidas "
              "quedan 0,00 pendientes.\nNo se ha generado ningún documento: cargue el pedido de nuevo para ver lo que "
              "queda pendiente.");
    for (const QString& m : msg.textos_mostrados()) EXPECT_FALSE(m.contains("éxito")) << m.toStdString();
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(fila_pedido(0), "10,00 | 10,00 | 0,00");
}

}  // namespace
}  // namespace tarnex::pruebas
