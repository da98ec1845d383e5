// Receiving a supplier order through the receive window, offscreen: what the load shows as
// ordered, received and pending, the document written with its stock, prices and the order's
// mark, the refusals that write nothing, the lines typed with the supplier's terms and the totals.
#include "../lineas/PruebaLineas.h"

#include "BaseDatosPrueba.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/compras/VentanaCompras.h"
#include "documents/RegistroDocumentos.h"
#include "documents/compras/DocumentosCompras.h"
#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/compras/RecepcionPedidos.h"
#include "documents/compras/frmRecibirPedidos.h"
#include "documents/lineas/RejillaLineas.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace tarnex::pruebas {
namespace {

// Drives the receive window as a user would, with queued answers in place of the message boxes,
// and reads both its grids and the database tables. A test stores an order, opens the window on
// it, picks a target and receives; the load works out the pending quantities and the receipt
// writes the document, the stock and the order's mark. Other tests type into the grid of lines to
// receive and check the edits, totals and messages. The window pointer is shared by all the
// helpers, so abre() must run before any of them.
constexpr qint32 Pedido = 2400020;

class RecepcionCompras : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C81", "C82", "C83"});
        // This user holds two of the four codes given to the other one, and the refusal for lack
        // of rights rests on that difference.
        inserta_usuario(*u, "pepe", {"C51", "C81"});
        estado().UsuarioActual = "ana";
        estado().PedirLote = true;
        fila("Proveedores", {{"Codigo", 7}, {"Razon Social", "Suministros Siete"}, {"Forma de Pago", 5}});
        // With 10 in stock at an average of 5, receiving the order of 4 units at 6 leads to the
        // stock of 14 and the average of 74 / 14 that the tests look for.
        articulo("A1", "Tornillo", {{"Stock", 10.0}, {"Precio Medio Compra", 5.0}, {"Tipo Impuesto", 1}});
        documento("Pedidos a Proveedores", Pedido,
                  {{"Proveedor", 7}, {"Su Pedido", "P-77"}, {"Fecha", QDate(2024, 3, 1)}},
                  {{"A1", 4, 6, 0, 21, 0, {{"Lote", "L1"}, {"Caducidad", QDate(2025, 12, 31)}}}});
    }
    void TearDown() override {
        // The window goes first, while the base fixture it was opened on still stands. If it has
        // already been destroyed the pointer is null, and deleting null does nothing.
        delete w.data();
        PruebaLineas::TearDown();
    }

    // The order number is set before the window is shown, because showing it is what starts the
    // load, and the events are processed so that the load is over on return. The pointer is
    // overwritten without deleting the former window, so a test that opens several deletes each
    // one first.
    frmRecibirPedidos& abre(const QString& pedido = QString::number(Pedido)) {
        w = new frmRecibirPedidos;
        w->setCodigoBusqueda(pedido);
        w->show();
        QCoreApplication::processEvents();
        return *w;
    }
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p); }
    double articulo_valor(const QString& campo, const QString& a = "A1") {
        return valor(QStringLiteral("SELECT [%1] FROM [Articulos] WHERE [Referencia] = ?").arg(campo), {a}).toDouble();
    }
    // Gives the flag and the text in one string: "0/" for an order not yet received, "1/En ..."
    // for a received one. COALESCE is needed because a single NULL would turn the whole joined
    // text into NULL.
    QString marca_pedido() {
        return valor("SELECT COALESCE([Facturado], 0) || '/' || COALESCE([Documento], '') FROM "
                     "[Cabecera Pedidos a Proveedores] WHERE [Numero] = ?",
                     {Pedido})
            .toString();
    }
    // The rows of the order grid count from 0, while those read by recibir() count from 1, as row
    // 0 there holds the captions. A cell never filled has no item and reads as empty text.
    QString pedido(int fila, int columna) {
        auto* g = w->findChild<QTableWidget*>("gridPedido");
        return g->item(fila, columna) ? g->item(fila, columna)->text() : QString();
    }
    QString recibir(int fila, int columna) { return w->rejilla()->modelo().texto(fila, columna); }
    QLineEdit* campo(int i) { return w->findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(i)); }
    // A field by its model name, numbered as the purchase field table numbers it.
    QLineEdit* campo(Campo c) { return campo(indice_compras(c)); }
    QString etiqueta(int i) { return w->findChild<QLabel*>(QStringLiteral("etiImportes(%1)").arg(i))->text(); }
    // The positions follow the combo box: 0 is the delivery note, 1 the invoice and 2 the
    // rectifying invoice.
    void elige_destino(int i) { w->findChild<QComboBox*>("comRecibir")->setCurrentIndex(i); }
    // Receives into the chosen target, confirming `numero`; No to the closing question.
    void recibe(const QString& numero) {
        // Both answers are queued before the click, as the handler asks for the number and puts
        // the closing question before it returns.
        msg.responde_texto(numero);
        msg.responde(Respuesta::No);
        w->btnRecibir_Click();
    }

    // Types a code into the window's current cell and confirms it with Enter.
    void teclea_en(const QString& texto) {
        // The first key opens the editor on the current cell, the whole text then replaces what
        // that key left, and Enter confirms it. The text must have at least one character.
        LineasDocumento& g = w->rejilla()->lineas();
        g.tecla_rejilla(texto.at(0).unicode());
        g.texto_editor(texto);
        g.tecla_editor(Qt::Key_Return);
    }

    // A QPointer turns null when the window is destroyed, which lets a test see that closing
    // really removed it and keeps TearDown from deleting it twice.
    QPointer<frmRecibirPedidos> w;
};

TEST_F(RecepcionCompras, TheWindowOpensByNameWithItsThreeTargets) {
    // Windows are created by name from a registry, so the documents must be registered before
    // crea_ventana() is called.
    registra_documentos();
    std::unique_ptr<QWidget> v(crea_ventana("frmRecibirPedidos"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), "Recibir Pedidos a Proveedores");
    auto* c = v->findChild<QComboBox*>("comRecibir");
    ASSERT_EQ(c->count(), 3);
    EXPECT_EQ(c->currentText(), "Albaran de Compra");
    EXPECT_EQ(c->itemText(2), "Factura Rectificativa de Compra");
}

TEST_F(RecepcionCompras, ReceivingIntoADeliveryNoteWritesItBringsStockInAndMarksTheOrder) {
    abre();
    EXPECT_EQ(recibir(1, col::Cantidad), "4,00");
    EXPECT_EQ(recibir(1, col::Lote), "L1");
    recibe("2400001");

    const auto& pregunta = msg.registro().at(0);
    EXPECT_EQ(pregunta.texto, "Introduzca la serie y el número del nuevo Albaran de Compra");
    EXPECT_EQ(pregunta.titulo, "Albaranes de Compra");
    EXPECT_EQ(pregunta.defecto, "2400001");
    EXPECT_EQ(msg.ultimo().texto, "Proceso terminado con éxito.\nSe ha generado el Albaran de Compra con número "
                                  "2400001.\n¿Desea comprobarlo ahora?");
    EXPECT_EQ(msg.ultimo().titulo, "Nuevo Documento");

    // The order's own number goes into [Pedido Recibido], and the supplier's reference moves from
    // the order's [Su Pedido] to the note's [Su Albaran].
    EXPECT_EQ(valor("SELECT [Pedido Recibido] || '/' || [Su Albaran] || '/' || [Proveedor] FROM "
                    "[Cabecera Albaranes de Compra] WHERE [Numero] = 2400001")
                  .toString(),
              "2400020/P-77/7");
    EXPECT_DOUBLE_EQ(articulo_valor("Stock"), 14);
    EXPECT_DOUBLE_EQ(articulo_valor("Ultimo Precio Compra"), 6);
    // Ten units at 5 and four at 6 are worth 74, shared over 14 units.
    EXPECT_NEAR(articulo_valor("Precio Medio Compra"), 74.0 / 14, 1e-4);
    // The lot and its expiry date are copied from the order line to the lot row. The quantity
    // reads "4.0" because SQLite writes a real number with its decimal point.
    EXPECT_EQ(valor("SELECT [Lote] || '/' || [Caducidad] || '/' || [Cantidad] FROM [Articulos por Lotes] "
                    "WHERE [Articulo] = 'A1'")
                  .toString(),
              "L1/2025-12-31/4.0");
    EXPECT_EQ(marca_pedido(), "1/En Albaran de Compra nº 2400001");
    // The window is cleared for the next order.
    EXPECT_TRUE(campo(IndiceContador)->text().isEmpty());
}

// A received note or invoice saved again unchanged in its window's logic moves no stock and no
// average: the receipt took its lines in as that save does.
TEST_F(RecepcionCompras, ADocumentMadeByReceivingSavedUnchangedMovesNothingMore) {
    for (int destino : {0, 1}) {
        SCOPED_TRACE(destino);
        // The first round leaves stock 14 and a new average, so both are put back before the
        // second. The order itself keeps its mark from the first round and can still be loaded and
        // received.
        bd().Execute("UPDATE [Articulos] SET [Stock] = 10, [Precio Medio Compra] = 5");
        // Nothing received yet: the whole order is pending again.
        bd().Execute("DELETE FROM [Lineas Albaranes de Compra]");
        bd().Execute("DELETE FROM [Cabecera Albaranes de Compra]");
        abre();
        elige_destino(destino);
        recibe(destino == 0 ? "2400001" : "2400002");
        ASSERT_DOUBLE_EQ(articulo_valor("Stock"), 14);
        // Re-saved as it was received: the stock and average stay.
        if (destino == 0) {
            // The document is read back and saved as an existing one, which takes its stored lines
            // out and enters them again: 14 - 4 + 4 = 14. If the receipt had stored a quantity or
            // price other than the one it moved, the stock or the average would drift here.
            const auto leido = DocumentosCompras("Albaranes de Compra").lee(bd(), 2400001);
            ASSERT_TRUE(leido.has_value());
            ASSERT_EQ(PedidosAlbaranesCompra("Albaranes de Compra").guarda(leido->documento, false),
                      PedidosAlbaranesCompra::Resultado::Hecho);
        } else {
            DocumentosCompras facturas("Facturas de Compra");
            const auto leida = facturas.lee(bd(), 2400002);
            ASSERT_TRUE(leida.has_value());
            EXPECT_EQ(leida->documento.su_numero, "P-77");
            ASSERT_EQ(facturas.guarda(leida->documento, false, false), DocumentosCompras::Resultado::Hecho);
        }
        EXPECT_DOUBLE_EQ(articulo_valor("Stock"), 14);
        EXPECT_NEAR(articulo_valor("Precio Medio Compra"), 74.0 / 14, 1e-4);
        // Deleted at the end of each round because the next abre() replaces the pointer.
        delete w.data();
    }
}

TEST_F(RecepcionCompras, YesInTheClosingQuestionOpensTheNewDocumentBesideTheWindow) {
    registra_documentos();
    abre();
    elige_destino(1);
    msg.responde_texto("2400001");
    msg.responde(Respuesta::Si);
    w->btnRecibir_Click();
    QCoreApplication::processEvents();
    QWidget* factura = nullptr;
    // The new window is opened by the receive window itself, so the test has no pointer to it and
    // looks among the visible top-level windows by object name.
    for (QWidget* v : QApplication::topLevelWidgets())
        if (v->objectName() == "frmFacCompras" && v->isVisible()) factura = v;
    ASSERT_NE(factura, nullptr);
    EXPECT_EQ(factura->property("CodigoBusqueda").toString(), "2400001");
    EXPECT_TRUE(w->isVisible());
    // TearDown deletes only the receive window, so the invoice window has to be removed here.
    delete factura;
}

TEST_F(RecepcionCompras, ARectifyingTargetKeepsTheOrderReferenceInSuFactura) {
    abre();
    elige_destino(2);
    recibe("1300001");
    EXPECT_EQ(valor("SELECT [Su Factura] || '/' || [Pedido Recibido] FROM [Cabecera Facturas Rectificativas de "
                    "Compra] WHERE [Numero] = 1300001")
                  .toString(),
              "P-77/2400020");
    EXPECT_EQ(marca_pedido(), "1/En Factura Rectificativa de Compra nº 1300001");
    // A rectifying invoice brings the goods in like the other two targets: 10 + 4 = 14.
    EXPECT_DOUBLE_EQ(articulo_valor("Stock"), 14);
}

// Each refusal writes nothing: no document, no stock, the order unmarked.
TEST_F(RecepcionCompras, RefusalsAndFailuresWriteNothing) {
    struct Caso {
        const char* nombre;
        // Runs after the window has loaded the order, so what it changes meets the receipt and not
        // the opening. That is how the user can be switched under an open window.
        std::function<void()> prepara;
        const char* mensaje;  // the last message shown ("" none)
    };
    const Caso casos[] = {
        {"number taken", [this] {
             documento("Facturas de Compra", 2400001, {{"Proveedor", 7}}, {});
             elige_destino(1);
         },
         "Este número ya existe."},
        {"no right", [] { estado().UsuarioActual = "pepe"; },
         "El usuario actual pepe no tiene acceso a esta opción."},
        {"failure after the lines",
         [] { fija_fallo_prueba_recepcion([] { throw ErrorTarnex(3021, "fallo de prueba"); }); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The first case stores an invoice with the number to be received and the second changes
        // the user. Both are undone here so that each case starts alike.
        bd().Execute("DELETE FROM [Cabecera Facturas de Compra]");
        estado().UsuarioActual = "ana";
        abre();
        c.prepara();
        // Clears the messages of the opening, so that the last message read below belongs to the
        // receipt.
        msg.limpia();
        recibe("2400001");
        // The failure is set through a free function and not on this window, so it is removed
        // before the checks and cannot reach the next case or test.
        fija_fallo_prueba_recepcion({});
        if (*c.mensaje) EXPECT_EQ(msg.ultimo().texto, c.mensaje);
        else EXPECT_TRUE(msg.ultimo().texto.contains("fallo de prueba"));
        // The query yields a null value when there is no row, so this asserts that no note header
        // was written.
        EXPECT_TRUE(valor("SELECT 1 FROM [Cabecera Albaranes de Compra]").isNull());
        EXPECT_TRUE(valor("SELECT 1 FROM [Lineas Albaranes de Compra]").isNull());
        EXPECT_DOUBLE_EQ(articulo_valor("Stock"), 10);
        EXPECT_DOUBLE_EQ(articulo_valor("Precio Medio Compra"), 5);
        EXPECT_EQ(marca_pedido(), "0/");
        delete w.data();
    }
}

// A receipt the invoice's save refuses is told in the service's words and is no success: the
// order stays on the screen, unmarked, and nothing is written.
TEST_F(RecepcionCompras, ARefusedSaveIsToldAndNotAnnounced) {
    // The order is replaced by one with six different VAT rates, 4, 5, 10, 12, 16 and 21, one more
    // than the invoice's save accepts.
    bd().Execute("DELETE FROM [Lineas Pedidos a Proveedores]");
    bd().Execute("DELETE FROM [Cabecera Pedidos a Proveedores]");
    documento("Pedidos a Proveedores", Pedido, {{"Proveedor", 7}},
              {{"A1", 1, 6, 0, 4, 0}, {"A1", 1, 6, 0, 5, 0}, {"A1", 1, 6, 0, 10, 0}, {"A1", 1, 6, 0, 12, 0},
               {"A1", 1, 6, 0, 16, 0}, {"A1", 1, 6, 0, 21, 0}});
    abre();
    elige_destino(1);
    msg.limpia();
    recibe("2400001");
    EXPECT_EQ(msg.ultimo().texto, "El documento ya tiene cinco tipos de IVA distintos.");
    // All the messages are searched and not just the last, since a success announced before the
    // refusal would be as wrong as one after it.
    EXPECT_FALSE(msg.textos_mostrados().join('\n').contains("Proceso terminado"));
    EXPECT_TRUE(valor("SELECT 1 FROM [Cabecera Facturas de Compra]").isNull());
    EXPECT_EQ(marca_pedido(), "0/");
    EXPECT_DOUBLE_EQ(articulo_valor("Stock"), 10);
}

TEST_F(RecepcionCompras, TheLoadSharesWhatWasReceivedOverTheOrderLines) {
    bd().Execute("DELETE FROM [Lineas Pedidos a Proveedores]");
    // A1 ordered 10; A2 ordered 10 and 5; A3 ordered 10 and received 12.
    articulo("A2", "Arandela");
    articulo("A3", "Tuerca");
    bd().Execute("DELETE FROM [Cabecera Pedidos a Proveedores]");
    documento("Pedidos a Proveedores", Pedido, {{"Proveedor", 7}},
              {{"A1", 10, 6, 0, 21, 0}, {"A2", 10, 1, 0, 21, 0}, {"A2", 5, 1, 0, 21, 0}, {"A3", 10, 1, 0, 21, 0}});
    documento("Albaranes de Compra", 2400001, {{"Proveedor", 7}, {"Pedido Recibido", Pedido}},
              {{"A1", 4, 6, 0, 21, 0}, {"A2", 8, 1, 0, 21, 0}, {"A3", 12, 1, 0, 21, 0}});
    documento("Facturas de Compra", 2400001, {{"Proveedor", 7}, {"Pedido Recibido", Pedido}}, {{"A1", 3, 6, 0, 21, 0}});
    // Neither a rectifying invoice nor another order's note counts.
    documento("Facturas Rectificativas de Compra", 1300001, {{"Proveedor", 7}, {"Pedido Recibido", Pedido}},
              {{"A1", 2, 6, 0, 21, 0}});
    documento("Albaranes de Compra", 2400002, {{"Proveedor", 7}, {"Pedido Recibido", 2400099}}, {{"A1", 1, 6, 0, 21, 0}});
    abre();
    // A1 has 4 from the note and 3 from the invoice, so 3 of its 10 are pending. The 8 received of
    // A2 fill its first line up to 8 of 10 and leave nothing for the second. A3 shows the surplus
    // as -2 pending, but the quantity offered for receipt stops at 0.
    const struct {
        int fila;
        const char *servido, *pendiente, *a_recibir;
    } filas[] = {{1, "7,00", "3,00", "3,00"}, {2, "8,00", "2,00", "2,00"}, {3, "0,00", "5,00", "5,00"},
                 {4, "12,00", "-2,00", "0,00"}};
    for (const auto& f : filas) {
        SCOPED_TRACE(f.fila);
        EXPECT_EQ(pedido(f.fila - 1, 4), f.servido);
        EXPECT_EQ(pedido(f.fila - 1, 5), f.pendiente);
        EXPECT_EQ(recibir(f.fila, col::Cantidad), f.a_recibir);
    }
}

TEST_F(RecepcionCompras, TheOrderNumberIsPaddedAndAMissingOrderIsTold) {
    // The number splits into a series of two digits and a counter of five: 500012 is series 05,
    // counter 00012. Typing 5 and 12 must therefore find it once both are padded.
    documento("Pedidos a Proveedores", 500012, {{"Proveedor", 7}}, {{"A1", 2, 6, 0, 21, 0}});
    abre("");
    campo(IndiceSerie)->setText("5");
    campo(IndiceContador)->setText("12");
    w->sale_contador();
    EXPECT_EQ(campo(IndiceSerie)->text(), "05");
    EXPECT_EQ(campo(IndiceContador)->text(), "00012");
    EXPECT_EQ(recibir(1, col::Cantidad), "2,00");

    // The series is still 05, so this asks for order 500099. The lines of the order shown before
    // must go too, or they would stand in the window without an order number.
    campo(IndiceContador)->setText("99");
    w->sale_contador();
    EXPECT_EQ(msg.ultimo().texto, "Este pedido no existe.");
    EXPECT_TRUE(campo(IndiceContador)->text().isEmpty());
    EXPECT_TRUE(recibir(1, col::Articulo).isEmpty());
}

TEST_F(RecepcionCompras, ANewLineTakesTheSupplierTermsAndBoxesMultiply) {
    // The new line should take 7.5 from the supplier's slot and 6 from the minimum purchase. The
    // minimum stock of 50 lies far above the 10 in stock, so the low-stock message would have
    // reason to appear if this window gave it.
    bd().Execute("UPDATE [Articulos] SET [Proveedor 1] = 7, [Precio Compra Proveedor 1] = 7.5, "
                 "[Minimo Comprar] = 6, [Stock Minimo] = 50, [PVP 1] = 20, [Unidades Bulto] = 12 "
                 "WHERE [Referencia] = 'A1'");
    abre();
    LineasDocumento& l = w->rejilla()->lineas();
    l.fija_cursor(1, col::Articulo);
    l.nuevo_articulo();
    teclea_en("A1");
    // The row is read back from the grid after the code is confirmed, so the checks do not depend
    // on where the new line was placed.
    const int f = l.fila();
    EXPECT_EQ(recibir(f, col::Precio), "7,50");
    EXPECT_EQ(recibir(f, col::Cantidad), "6,00");
    EXPECT_FALSE(msg.textos_mostrados().contains("Stock inferior al mínimo."));

    // The first answer is no number and makes the window ask again; the second gives 3 boxes of 12
    // units, hence the quantity 36.
    msg.responde_texto("abc");
    msg.responde_texto("3");
    // Typing the code may leave an editor open on the new line. It is closed first so that F4
    // reaches the grid and not the editor.
    if (l.editor().visible) l.tecla_editor(Qt::Key_Escape);
    l.fija_cursor(f, col::Cantidad);
    l.tecla_abajo_rejilla(Qt::Key_F4);
    EXPECT_TRUE(msg.textos_mostrados().contains("Solo se permiten valores numéricos"));
    EXPECT_EQ(recibir(f, col::Cantidad), "36");
}

TEST_F(RecepcionCompras, AMissingArticleIsToldAndNotOfferedForCreation) {
    abre();
    w->rejilla()->lineas().fija_cursor(1, col::Articulo);
    teclea_en("X99");
    EXPECT_EQ(msg.ultimo().texto, "Este Artículo no existe.");
    EXPECT_TRUE(recibir(1, col::Articulo).isEmpty());
    // Only the unknown code is cleared; the rest of the line keeps what the order gave it.
    EXPECT_EQ(recibir(1, col::Cantidad), "4,00");
}

TEST_F(RecepcionCompras, ALongDescriptionGoesOnOverNewLinesOfSixtyCharacters) {
    abre();
    LineasDocumento& l = w->rejilla()->lineas();
    // This text has 61 characters, one over the limit, with its only blank in position 20. The
    // line breaks after that blank, giving 20 and 41 characters, while the text of 70 without a
    // blank is cut at 60 and leaves 10.
    const QString con_blanco = QString(19, 'a') + ' ' + QString(41, 'b');
    const QString sin_blanco = QString(70, 'c');
    l.fija_cursor(1, col::Descripcion);
    l.tecla_rejilla('a');
    l.texto_editor(con_blanco);
    l.tecla_editor(Qt::Key_Return);
    EXPECT_EQ(recibir(1, col::Descripcion), con_blanco.left(20));
    EXPECT_EQ(recibir(2, col::Descripcion), con_blanco.mid(20));
    l.fija_cursor(2, col::Descripcion);
    l.tecla_rejilla('c');
    l.texto_editor(sin_blanco);
    l.tecla_editor(Qt::Key_Return);
    EXPECT_EQ(recibir(2, col::Descripcion), sin_blanco.left(60));
    EXPECT_EQ(recibir(3, col::Descripcion), sin_blanco.mid(60));
}

TEST_F(RecepcionCompras, EnterInCarriageAsksAndStoresNothingAndExitClosesAtOnce) {
    abre();
    LineasDocumento& l = w->rejilla()->lineas();
    // The price is edited first so that the window has a pending change when Enter reaches the
    // carriage field.
    l.fija_cursor(1, col::Precio);
    l.tecla_rejilla('9');
    l.tecla_editor(Qt::Key_Return);
    ASSERT_TRUE(w->modificando());
    msg.responde(Respuesta::Si);
    QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(campo(Campo::Portes), &intro);
    // The question is the last message but one, because answering Yes brings up another message
    // after it.
    EXPECT_EQ(msg.registro().at(msg.registro().size() - 2).texto, "¿Guardar los datos del Pedido a Proveedores actual?");
    EXPECT_TRUE(valor("SELECT 1 FROM [Cabecera Albaranes de Compra]").isNull());
    EXPECT_EQ(recibir(1, col::Precio), "9,00");
    const auto mostrados = msg.registro().size();
    w->salir();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    // The edit is still pending, yet leaving shows no further message: the count is the same as
    // before salir().
    EXPECT_EQ(msg.registro().size(), mostrados);
}

TEST_F(RecepcionCompras, EscInTheSeriesDropsAnEditAndClearsTheWindow) {
    abre();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(campo(IndiceSerie), &esc);
    EXPECT_EQ(recibir(1, col::Cantidad), "4,00");  // nothing pending: nothing changes
    // With a change pending, the same key now empties the whole window: lines, order number and
    // total.
    LineasDocumento& l = w->rejilla()->lineas();
    l.fija_cursor(1, col::Cantidad);
    l.tecla_rejilla('2');
    l.tecla_editor(Qt::Key_Return);
    QApplication::sendEvent(campo(IndiceSerie), &esc);
    EXPECT_FALSE(w->modificando());
    EXPECT_TRUE(recibir(1, col::Articulo).isEmpty());
    EXPECT_TRUE(campo(IndiceContador)->text().isEmpty());
    EXPECT_TRUE(etiqueta(8).isEmpty());
}

TEST_F(RecepcionCompras, TheOpenersRequestActsOnceAndLaterActivationsKeepTheEdits) {
    abre();
    LineasDocumento& l = w->rejilla()->lineas();
    l.fija_cursor(1, col::Precio);
    l.tecla_rejilla('7');
    l.tecla_editor(Qt::Key_Return);
    ASSERT_EQ(recibir(1, col::Precio), "7,00");
    // Hiding and showing stands for a later activation. If the opening request were carried out
    // again, the reload would bring back the order's price of 6.
    w->hide();
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(recibir(1, col::Precio), "7,00");
}

TEST_F(RecepcionCompras, ACaptionClickSortsTheLinesAndMarksTheWindowChanged) {
    bd().Execute("DELETE FROM [Lineas Pedidos a Proveedores]");
    // The prices are chosen so that sorting them as text would fail: "10,00" would come before
    // "2,50" and "9,00". Only a comparison by value gives 2.5, 9, 10.
    documento("Pedidos a Proveedores", Pedido + 1, {{"Proveedor", 7}},
              {{"A1", 1, 9, 0, 21, 0}, {"A1", 1, 10, 0, 21, 0}, {"A1", 1, 2.5, 0, 21, 0}});
    abre(QString::number(Pedido + 1));
    auto precios = [this] {
        return QStringList{recibir(1, col::Precio), recibir(2, col::Precio), recibir(3, col::Precio)};
    };
    w->ordena_lineas(col::Precio);
    EXPECT_EQ(precios(), QStringList({"2,50", "9,00", "10,00"}));
    EXPECT_TRUE(w->modificando());
    // The order number is locked while there are changes, so another order cannot be loaded over
    // them.
    EXPECT_FALSE(campo(IndiceContador)->isEnabled());
    // A second click on the same caption turns the order round.
    w->ordena_lineas(col::Precio);
    EXPECT_EQ(precios(), QStringList({"10,00", "9,00", "2,50"}));
}

// The surcharge stands beside the VAT of its own lines: one row per pair of rates.
TEST_F(RecepcionCompras, TotalsGroupByPairsOfRatesAsTheBreakdown) {
    bd().Execute("DELETE FROM [Lineas Pedidos a Proveedores]");
    articulo("A2", "Arandela");
    bd().Execute("DELETE FROM [Cabecera Pedidos a Proveedores]");
    // Both lines have 21 % VAT but only the first has a surcharge, so they must not be added into
    // one row. The total is 150 + 21 + 5.20 + 10.50 = 186.70.
    documento("Pedidos a Proveedores", Pedido, {{"Proveedor", 7}},
              {{"A1", 1, 100, 0, 21, 5.2}, {"A2", 1, 50, 0, 21, 0}});
    abre();
    auto* b = w->findChild<QTableWidget*>("gridBases");
    auto texto = [b](int f, int c) { return b->item(f, c) ? b->item(f, c)->text() : QString(); };
    EXPECT_EQ(texto(0, 0) + "/" + texto(0, 1) + "/" + texto(0, 2) + "/" + texto(0, 3) + "/" + texto(0, 4),
              "100,00/21/21,00/5,2/5,20");
    EXPECT_EQ(texto(1, 0) + "/" + texto(1, 1) + "/" + texto(1, 2), "50,00/21/10,50");
    // A pair without surcharge leaves its cell empty instead of showing a zero.
    EXPECT_TRUE(texto(1, 3).isEmpty());
    EXPECT_EQ(etiqueta(5), "150,00");
    EXPECT_EQ(etiqueta(8), "186,70");
}

}  // namespace
}  // namespace tarnex::pruebas
