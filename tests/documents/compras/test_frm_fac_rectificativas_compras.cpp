// The purchase rectifying invoice window through its widgets, offscreen: a whole round trip with
// stock, lots, prices and its own payments, the totals of its grid, delivery notes opened out and
// the rule on invoices made from them, and the words of its messages.

#include "PruebaCompras.h"
#include "ListaPrueba.h"
#include "../VentanaPrueba.h"

#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/compras/frmFacRectificativasCompras.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/totales/CamposCalculados.h"
#include "core/widgets/RegistroVentanas.h"

#include <QApplication>
#include <QPushButton>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeView>

// These tests drive a real frmFacRectificativasCompras against the fixture's database: they type
// into its fields and grid, call its commands, and then compare widgets, stored rows, stock and
// messages. SetUp fills the tables and fixes the clock, abre() builds a loaded window, and the
// small helpers type cells or read totals back as text. Answers to message boxes are queued in msg
// before the command that asks, since nobody is there to press a button. Much of the data turns on
// purchase invoices and rectifying invoices sharing numbers, so that payments have to be told
// apart by their [Rectificativa] flag.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tarnex::pruebas {
namespace {

// The payments window as the purchase window fills it: its properties and fields.
class PagoRectificativaFalsa : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento MEMBER documento)
    Q_PROPERTY(QString AltaRapida MEMBER alta)
    Q_PROPERTY(bool Rectificativa MEMBER rectificativa)
public:
    // Registers itself as the latest instance and builds its fields by object name, so the caller
    // can fill them through findChild as it would in a full window. The combo starts on "Pagado",
    // its first item.
    PagoRectificativaFalsa() {
        ultima() = this;
        for (int i : {1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 48}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString("bdCampo(%1)").arg(i));
        }
        auto* c = new QComboBox(this);
        c->setObjectName("comEstado");
        c->addItems({"Pagado", "Pendiente"});
    }
    // Clears the shared pointer just when it still points here; a newer instance that has taken it
    // over stays reachable.
    ~PagoRectificativaFalsa() override {
        if (ultima() == this) ultima() = nullptr;
    }
    // Takes the numbers listed in the constructor; for another one findChild gives null and the
    // call would dereference it.
    QString campo(int i) const { return findChild<QLineEdit*>(QString("bdCampo(%1)").arg(i))->text(); }
    // Returns a reference to the static pointer, so the constructor and destructor can assign
    // through it. It is null while no payments window is open, which is how a test sees whether
    // one was opened.
    static PagoRectificativaFalsa*& ultima() {
        static PagoRectificativaFalsa* v = nullptr;
        return v;
    }
    QString documento, alta;
    bool rectificativa = false;
};

// Fixture that owns the window under test and the data the tests share: supplier 7, articles A1
// and A2, payment terms 1 and 5, and rectifying invoices 2400001 and 2400002. The next free number
// in series 24 is therefore 2400003, shown as series "24" and counter "00003".
class VentanaRectificativasCompra : public PruebaCompras {
protected:
    void SetUp() override {
        PruebaCompras::SetUp();
        // The clock is fixed because new documents take their date from it: the tests expect
        // "15-03-2024" in the date field and in the delete question.
        reloj(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C81", "C82", "C83", "C84"});
        u->Close();
        estado().EstadoInicialRecibos = "Pendiente";
        estado().PedirLote = true;
        // The 50 % profit makes a purchase at 6,00 give a sale price of 6 × 1,5 = 9. The price
        // starts at 1, so that 9 can only come from the save.
        bd().Execute("UPDATE [Articulos] SET [Beneficio PVP 1] = 50, [PVP 1] = 1 WHERE [Referencia] = 'A1'");
        articulo("A2", 0, 0, {{"Tipo Impuesto", 2}});
        // A single instalment of 100 %, so a new invoice for supplier 7 plans one payment for its
        // whole total.
        fila("Formas de Pago", {{"Codigo", 1}, {"Nombre", "Contado"}, {"Numero Pagos", 1}, {"Dias Pago 1", 0},
                                {"Porcentaje Pago 1", 100.0}});
        // Three parts whose percentages add up to exactly 100: 33.33 + 33.33 + 33.34.
        fila("Formas de Pago", {{"Codigo", 5}, {"Nombre", "Tercios"}, {"Numero Pagos", 3}, {"Dias Pago 1", 30},
                                {"Dias Pago 2", 60}, {"Dias Pago 3", 90}, {"Porcentaje Pago 1", 33.33},
                                {"Porcentaje Pago 2", 33.33}, {"Porcentaje Pago 3", 33.34}});
        bd().Execute("UPDATE [Proveedores] SET [Forma de Pago] = 1 WHERE [Codigo] = 7");
        // Two rectifying invoices before; a purchase invoice of the new number with its own payment.
        for (int n : {2400001, 2400002})
            documento("Facturas Rectificativas de Compra", n, {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 1)}}, {});
        documento("Facturas de Compra", 2400003, {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 1)}}, {});
        // This payment has the number of the next rectifying invoice but belongs to the purchase
        // invoice, as its false flag says. It must not appear in the rectifying window, and it
        // must survive the deletion of the rectifying invoice.
        fila("Pagos a Proveedores", {{"Numero", 40}, {"Factura", 2400003}, {"Importe", 99.0},
                                     {"Rectificativa", false}, {"Descripcion", "Pago su Factura nº F-1"}});
        // Tests index registro() from 0 and check its size, so whatever the setup logged has to go
        // first.
        msg.limpia();
    }
    void TearDown() override {
        // The window is destroyed first, so that it does not outlive anything the base fixture
        // takes down.
        w.reset();
        PruebaCompras::TearDown();
    }

    // Replaces the window with a fresh one and loads it without showing it. The new one shows the
    // highest stored number, which is how tests reach 2400003 after storing it. Assigning w
    // destroys the previous window once the new one is constructed and before carga() runs, so
    // references taken from the old grid or model are no longer valid.
    frmFacRectificativasCompras& abre() {
        w = std::make_unique<frmFacRectificativasCompras>();
        w->carga();
        return *w;
    }
    QLineEdit* campo(int i) { return w->campo(i); }
    QLineEdit* campo(Campo c) { return w->campo(c); }
    void sale(int i) { sale_de(campo(i)); }
    void teclea(int i, const QString& texto) { teclea_en(campo(i), texto); }
    void teclea(Campo c, const QString& texto) { teclea_en(campo(c), texto); }
    void teclea_celda(int fila, int columna, const QString& texto) {
        teclea_en_celda(w->rejilla()->lineas(), fila, columna, texto);
    }
    // One cell to type: a grid column and the text as a user would write it, with a decimal comma.
    struct Celda {
        int columna;
        QString texto;
    };
    // A new line at the end with these cells, in order.
    void linea_nueva(std::initializer_list<Celda> celdas) {
        LineasDocumento& l = w->rejilla()->lineas();
        const ModeloLineas& m = l.modelo();
        // The scan starts at row 1, where the document's lines begin, and keeps the last filled
        // row, so empty rows in between are not reused. With no line at all it stays 0 and typing
        // starts at row 1.
        int ultima = 0;  // the last row holding an article or a text
        for (int f = 1; f < m.filas(); ++f)
            if (!m.texto(f, col::Articulo).isEmpty() || !m.texto(f, col::Descripcion).isEmpty()) ultima = f;
        int fila = ultima + 1;
        // When the grid has no spare row below, one is asked for with the cursor on the last
        // filled line. The row is then read back from the cursor, which is where the new line is.
        if (fila >= m.filas()) {
            l.fija_cursor(ultima, 0);
            l.nuevo_articulo();
            fila = l.fila();
        }
        // Order matters: the article comes first because typing it fills in defaults such as the
        // VAT rate, and the cells after it override them.
        for (const Celda& c : celdas) teclea_celda(fila, c.columna, c.texto);
    }
    // Text of a total by its label number. Here 1 to 8 run from the gross amount to the invoice
    // total, and 9 and 10 are compared with the instalments of the total and what is left to pay.
    QString etiqueta(int i) { return w->importe(i)->text(); }
    QStringList columna_pagos(int c) { return columna_de(w->pagos(), c); }
    // Each filled row of the VAT table as base/VAT rate/VAT/surcharge rate/surcharge. Missing
    // items count as empty text and fully blank rows are skipped, so a base without surcharge
    // reads "100,00/21/21,00//".
    QStringList bases() {
        QStringList r;
        QTableWidget* g = w->bases();
        for (int f = 0; f < g->rowCount(); ++f) {
            QStringList c;
            for (int k = 0; k < 5; ++k) c << (g->item(f, k) ? g->item(f, k)->text() : QString());
            if (c.join("").isEmpty()) continue;
            r << c.join("/");
        }
        return r;
    }
    // Quantity held of a lot. COALESCE turns the NULL that SUM gives over no rows into 0, so an
    // unknown lot reads as 0.
    double lote(const QString& articulo, const QString& l) {
        return valor("SELECT COALESCE(SUM([Cantidad]), 0) FROM [Articulos por Lotes] WHERE [Articulo] = ? AND [Lote] = ?",
                     {articulo, l}).toDouble();
    }
    int cuenta(const QString& sql) { return valor(sql).toInt(); }

    // Null until a test opens a window; campo(), etiqueta() and the other helpers dereference it
    // unchecked, so they need abre() or a direct assignment first.
    std::unique_ptr<frmFacRectificativasCompras> w;
};

// Follows one invoice of 4 × 6,00 at 21 % from typing to deletion: 24,00 + 5,04 = 29,04. Each
// effect of the save is checked, and then the deletion has to bring stock, lots and average cost
// back to where they were.
TEST_F(VentanaRectificativasCompra, RoundTripMovesStockPricesAndItsOwnPaymentsAndDeleteUndoesIt) {
    abre();
    EXPECT_EQ(w->windowTitle(), "Facturas Rectificativas de Compra");
    w->anadir();
    EXPECT_EQ(campo(IndiceSerie)->text(), "24");
    EXPECT_EQ(campo(IndiceContador)->text(), "00003");
    EXPECT_EQ(campo(Campo::Fecha)->text(), "15-03-2024");
    teclea(Campo::Tercero, "7");
    EXPECT_EQ(campo(Campo::FormaPago)->text(), "1");
    teclea(Campo::SuNumero, "R-77");
    linea_nueva({{col::Articulo, "A1"}, {col::Lote, "L1"}, {col::Cantidad, "4"}, {col::Precio, "6,00"}});
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::IVA), "21");
    EXPECT_EQ(etiqueta(8), "29,04");
    // The payment is already planned in the list before anything is saved.
    EXPECT_EQ(columna_pagos(2), QStringList({"29,04"}));

    ASSERT_TRUE(w->guardar());
    EXPECT_FALSE(w->creando());
    // The purchase adds its quantity: 10 in stock + 4 = 14.
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 14);
    EXPECT_DOUBLE_EQ(lote("A1", "L1"), 4);
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Ultimo Precio Compra"), 6);
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Precio Compra Proveedor 2"), 6);
    // The average cost is weighted by quantity: (10 × 5 + 4 × 6) / 14 = 74 / 14 = 5,2857, shown as
    // 5,29.
    EXPECT_EQ(formatea(articulo_campo("A1", "Precio Medio Compra"), 2), "5,29");
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "PVP 1"), 9);
    EXPECT_TRUE(ultima_linea_log().endsWith(";CREACION Factura Rectificativa de Compra N. 2400003"))
        << ultima_linea_log().toStdString();
    // The flag is part of the filter because payment 40 carries the same invoice number.
    auto p = bd().OpenRecordset("SELECT * FROM [Pagos a Proveedores] WHERE [Factura] = 2400003 AND [Rectificativa] <> 0");
    ASSERT_FALSE(p->Eof());
    EXPECT_EQ(formatea(p->valor("Importe"), 2), "29,04");
    EXPECT_EQ(p->valor("Descripcion").toString(), "Pago su Facturas Rectificativas de Compra nº R-77");
    // The recordset is released before the window is opened again and the invoice deleted.
    p.reset();

    // Shown again: its own payment only, never the invoice's of the same number.
    abre();
    EXPECT_EQ(campo(IndiceContador)->text(), "00003");
    EXPECT_EQ(columna_pagos(2), QStringList({"29,04"}));
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Lote), "L1");

    // Two answers are queued, one for deleting the invoice and one for deleting its payments; the
    // log below checks that they were asked in that order.
    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::Si);
    w->eliminar();
    ASSERT_GE(msg.registro().size(), 2u);
    EXPECT_EQ(msg.registro()[0].texto, "Confirma la eliminación  de Factura Rectificativa de Compra\n nº 24/00003 de fecha 15-03-2024");
    EXPECT_EQ(msg.registro()[1].texto, "¿Desea eliminar también los pagos de la factura?");
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 10);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Articulos por Lotes] WHERE [Articulo] = 'A1'"), 0);
    // Taking 4 × 6 back out leaves (74 - 24) / 10 = 5; the tolerance allows for rounding on the
    // way.
    EXPECT_NEAR(articulo_campo("A1", "Precio Medio Compra"), 5, 1e-4);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Pagos a Proveedores] WHERE [Rectificativa] <> 0"), 0);
    // The one left is payment 40, of the purchase invoice with the same number.
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Pagos a Proveedores] WHERE [Factura] = 2400003"), 1);
    EXPECT_TRUE(ultima_linea_log().endsWith(";ELIMINACION Factura Rectificativa de Compra N. 2400003"));
    // With 2400003 gone, the window falls back to the invoice before it.
    EXPECT_EQ(campo(IndiceContador)->text(), "00002");
}

// Types each case into a new, unsaved invoice and compares line amounts, VAT bases and total
// labels as joined text. The window of the last case stays open, and the checks on rounding,
// instalments and minimum quantity go on from its single line of 100,00 at 0 %.
TEST_F(VentanaRectificativasCompra, TotalsBasesAndPaymentsOfTheGrid) {
    articulo("A3", 0, 0, {{"Minimo Comprar", 10.0}});
    struct Linea {
        const char* articulo;
        QString cantidad, precio, descuento, iva, re;
    };
    // Typed input and expected texts for one invoice. In the first case 2 × 50,00 less 10 % gives
    // 90,00 and 2 % prompt payment leaves a base of 88,20, with VAT 18,52 and surcharge 4,59. The
    // other base is 98,00, with 9,80 and 1,37, and the total is 186,20 + 28,32 + 5,96 = 220,48. In
    // the second case two lines at 21 % stay in separate bases because only one carries the
    // surcharge.
    struct Caso {
        const char* que;
        std::vector<Linea> lineas;
        QString pronto_pago;
        QStringList importes, bases;
        QStringList etiquetas;  // labels 1 to 8
    } casos[] = {
        {"two rates with surcharges and prompt payment",
         {{"A1", "2", "50,00", "10", "21", "5,2"}, {"A2", "1", "100,00", "0", "10", "1,4"}},
         "2",
         {"90,00", "100,00"},
         {"88,20/21/18,52/5,2/4,59", "98,00/10/9,80/1,4/1,37"},
         {"200,00", "10,00", "3,80", "186,20", "186,20", "28,32", "5,96", "220,48"}},
        {"a surcharge stands beside the VAT of its own lines",
         {{"A1", "1", "100,00", "0", "21", "5,2"}, {"A2", "1", "100,00", "0", "21", "0"}},
         "",
         {"100,00", "100,00"},
         {"100,00/21/21,00/5,2/5,20", "100,00/21/21,00//"},
         {"200,00", "0,00", "0,00", "200,00", "200,00", "42,00", "5,20", "247,20"}},
        {"lines at 0 % have their base", {{"A2", "1", "100,00", "0", "0", "0"}}, "", {"100,00"},
         {"100,00/0/0,00//"}, {"100,00", "0,00", "0,00", "100,00", "100,00", "0,00", "0,00", "100,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        abre();
        w->anadir();
        teclea(Campo::Tercero, "7");
        // Left untouched when the case has no prompt payment, so the field's own starting value is
        // covered too.
        if (!c.pronto_pago.isEmpty()) teclea(Campo::DescuentoPP, c.pronto_pago);
        for (const Linea& l : c.lineas)
            linea_nueva({{col::Articulo, l.articulo}, {col::Cantidad, l.cantidad}, {col::Precio, l.precio},
                         {col::Descuento, l.descuento}, {col::IVA, l.iva}, {col::RE, l.re}});
        QStringList importes, etiquetas;
        for (int f = 1; f <= static_cast<int>(c.lineas.size()); ++f) importes << w->rejilla()->modelo().texto(f, col::Importe);
        for (int i = 1; i <= 8; ++i) etiquetas << etiqueta(i);
        EXPECT_EQ(importes.join(" ").toStdString(), c.importes.join(" ").toStdString());
        EXPECT_EQ(bases().join(" ").toStdString(), c.bases.join(" ").toStdString());
        EXPECT_EQ(etiquetas.join(" ").toStdString(), c.etiquetas.join(" ").toStdString());
    }

    // The gross amount of a line is rounded to cents before it adds up (a price of three decimals).
    LineasDocumento& l = w->rejilla()->lineas();
    // 3 × 0,333 = 0,999, which has to show as 1,00. The text is set directly in the grid, so
    // calcula_totales() has to be called by hand.
    l.fija_texto(1, col::Precio, "0,333");
    l.fija_texto(1, col::Cantidad, "3");
    l.calcula_totales();
    EXPECT_EQ(l.texto(1, col::Importe), "1,00");
    // Puts the line back to 1 × 100,00, which the instalments below are worked out from.
    l.fija_texto(1, col::Precio, "100,00");
    l.fija_texto(1, col::Cantidad, "1");
    l.calcula_totales();

    // Thirds of 100,00: the last instalment takes the cent; nothing left to pay.
    teclea(Campo::FormaPago, "5");
    EXPECT_EQ(columna_pagos(2), QStringList({"33,33", "33,33", "33,34"}));
    // Label 9 adds up the three instalments, 33,33 + 33,33 + 33,34, and label 10 is what they
    // leave of the total.
    EXPECT_EQ(etiqueta(9), "100,00");
    EXPECT_EQ(etiqueta(10), "0,00");

    // The purchase minimum raises a quantity above 0, never a return.
    linea_nueva({{col::Articulo, "A3"}, {col::Cantidad, "3"}});
    // A3 has a purchase minimum of 10, so the 3 typed becomes 10,00.
    EXPECT_EQ(w->rejilla()->modelo().texto(2, col::Cantidad), "10,00");
    teclea_celda(2, col::Cantidad, "-5");
    EXPECT_EQ(w->rejilla()->modelo().texto(2, col::Cantidad), "-5,00");
}

TEST_F(VentanaRectificativasCompra, DeliveryNotesShowOpenedOutAndAnInvoiceMadeFromThemKeepsItsLines) {
    // The note adds up to 10 × 60 + 4 × 100 = 1.000,00, and its 2 % prompt payment is 20,00. It is
    // the source of the discount row the grid shows after the note's articles.
    documento("Albaranes de Compra", 2400004,
              {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 5)}, {"Descuento PP", 2.0}, {"Facturado", true}},
              {{"A1", 10, 60, 0, 21}, {"A2", 4, 100, 0, 10}});
    // The invoice stores a single line whose article is "ALBARAN" followed by the note's number.
    // The window opens it out into four rows: a heading, the note's two articles and its discount.
    documento("Facturas Rectificativas de Compra", 2400003,
              {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 15)}, {"Su Factura", "R-77"}, {"Tipo Portes", "D"}},
              {{"ALBARAN2400004", 0, 0}});
    abre();
    ASSERT_EQ(campo(IndiceContador)->text(), "00003");
    const ModeloLineas& m = w->rejilla()->modelo();
    EXPECT_EQ(m.texto(1, col::Descripcion), "Albarán nº 24/00004 del 05-03-2024");
    // The view's first row is the grid's line 1.
    EXPECT_TRUE(m.data(m.index(0, col::Descripcion), Qt::FontRole).value<QFont>().underline());
    EXPECT_FALSE(m.subrayado(2, col::Descripcion));
    EXPECT_EQ(m.texto(2, col::Articulo), "A1");
    EXPECT_EQ(m.texto(3, col::Articulo), "A2");
    // The note's named totals keep their own decimals.
    EXPECT_EQ(m.texto(4, col::Descripcion), "Dto. PP: 2,00% s/ 1.000,00000");
    // The discount is shown as a line of quantity -1 at 20,00, so it subtracts like any other
    // line.
    EXPECT_EQ(m.texto(4, col::Cantidad), "-1");
    EXPECT_EQ(m.texto(4, col::Precio), "20,00");

    // The note's rows are read-only: typing over them changes nothing.
    teclea_celda(2, col::Cantidad, "7");
    EXPECT_EQ(m.texto(2, col::Cantidad), "10,00");
    // Typing that was refused must not mark the invoice as changed either, or leaving it would ask
    // to save.
    EXPECT_FALSE(w->modificado());

    // A line added and the supplier's number changed: only four header fields are stored.
    teclea(Campo::SuNumero, "R-90");
    linea_nueva({{col::Articulo, "A1"}, {col::Cantidad, "1"}, {col::Precio, "6,00"}});
    // The save reports failure and yet stores part of the header: the supplier's number below is
    // already "R-90", while lines, stock and log stay as they were.
    EXPECT_FALSE(w->guardar());
    EXPECT_EQ(msg.ultimo().texto, "Imposible modificar una factura hecha a partir de albaranes.");
    EXPECT_EQ(valor("SELECT [Su Factura] FROM [Cabecera Facturas Rectificativas de Compra] WHERE [Numero] = 2400003")
                  .toString(), "R-90");
    // Still just the reference line; neither the new line nor the opened-out rows were written.
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Lineas Facturas Rectificativas de Compra] WHERE [Numero] = 2400003"), 1);
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 10);
    EXPECT_FALSE(ultima_linea_log().contains("MODIFICACION"));

    // Allowed: the reference line is stored again as it was, and only the new line moves stock.
    opcion("ModificarFacturasAlbaranes", "Si");
    // The window still holds the line added before the refusal, so with the option on the same
    // content can be saved without typing it again.
    ASSERT_TRUE(w->guardar());
    EXPECT_EQ(valor("SELECT group_concat([Articulo], ',') FROM (SELECT [Articulo] FROM "
                    "[Lineas Facturas Rectificativas de Compra] WHERE [Numero] = 2400003 ORDER BY [Linea])").toString(),
              "ALBARAN2400004,A1");
    // Just the new line counts: 10 + 1 = 11. Had the note's lines moved stock again, A1 would gain
    // 10 more and A2 would not stay at 0.
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 11);
    EXPECT_DOUBLE_EQ(articulo_campo("A2", "Stock"), 0);
    EXPECT_TRUE(ultima_linea_log().endsWith(";MODIFICACION Factura Rectificativa de Compra N. 2400003"));
}

// Walks through the situations in which the window speaks, in one sequence. Each step leaves the
// window in the state the next one starts from, so the order of the blocks matters.
TEST_F(VentanaRectificativasCompra, MessagesSpeakOfTheRectifyingInvoice) {
    abre();
    ASSERT_EQ(campo(IndiceContador)->text(), "00002");
    // A stored invoice changed: the question, and Enter on the last field asks to save.
    w->show();
    QApplication::processEvents();
    teclea(Campo::Transportista, "Transportes Norte");
    campo(Campo::EntregaCuenta)->setFocus();
    // Answers have to be queued before the key is pressed, because the question is asked while the
    // key press is being handled.
    msg.responde(Respuesta::No);
    QTest::keyClick(campo(Campo::EntregaCuenta), Qt::Key_Return);
    EXPECT_EQ(msg.ultimo().texto, "¿Guardar los datos de Factura Rectificativa de Compra actual?");
    // Cancel has to stop the move as well: the window stays on the invoice and keeps the typed
    // carrier.
    msg.responde(Respuesta::Cancelar);
    w->primero();
    EXPECT_EQ(msg.ultimo().texto,
              "La Factura Rectificativa de Compra actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_EQ(campo(Campo::Transportista)->text(), "Transportes Norte");
    w->cancelar();

    // A stored number typed over a new invoice with content asks first: Cancel keeps the typing,
    // No shows the stored invoice.
    w->anadir();
    teclea(Campo::Tercero, "7");
    msg.responde(Respuesta::Cancelar);
    // The series field already holds 24, so this counter means 2400001, which is stored.
    teclea(IndiceContador, "00001");
    EXPECT_EQ(msg.ultimo().texto,
              "La Factura Rectificativa de Compra actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(campo(Campo::Tercero)->text(), "7");
    // The same number is typed again with the other answer: No drops the new invoice, and
    // creando() turns false.
    msg.responde(Respuesta::No);
    teclea(IndiceContador, "00001");
    EXPECT_FALSE(w->creando());
    EXPECT_EQ(campo(IndiceContador)->text(), "00001");

    // Printing a new invoice that is not saved.
    w->anadir();
    w->imprimir();
    EXPECT_EQ(msg.ultimo().texto, "No existe ningun Factura Rectificativa de Compra activa.\n"
                                  "Debe de guardar la Factura Rectificativa de Compra que se está creando.");
    // Printing one of its planned payments.
    fila("Formatos Impresion Documentos", {{"Codigo", 1}, {"Fichero", "Pagos a Proveedores"}});
    // A supplier and a priced line are enough for the window to plan a payment, which gives the
    // list a row to select.
    teclea(Campo::Tercero, "7");
    linea_nueva({{col::Articulo, "A1"}, {col::Cantidad, "1"}, {col::Precio, "10,00"}});
    w->pagos()->setCurrentIndex(w->pagos()->model()->index(0, 0));
    w->imprime_documento();
    EXPECT_EQ(msg.ultimo().texto, "No existe ninguna Factura Rectificativa de Compra activa.\n"
                                  "Debe de guardar la Factura Rectificativa de Compra que se está creando.");
    w->cancelar();

    // The list tab: the supplier's number under its own caption; a row gone meanwhile.
    bd().Execute("UPDATE [Cabecera Facturas Rectificativas de Compra] SET [Su Factura] = 'R-1' WHERE [Numero] = 2400001");
    w->pestanas()->setCurrentIndex(1);
    QTreeView* lista = w->lista();
    EXPECT_EQ(cabecera_de(lista, 3), "Su Nº Factura:");
    ASSERT_EQ(lista->model()->rowCount(), 2);
    EXPECT_EQ(fila_de(lista, 0), (QStringList{"2400001", "01-03-2024", "7. Suministros Siete", "R-1"}));
    // Deleted behind the window's back once the list is loaded, so the list still shows a row that
    // no longer exists. The signal is emitted by hand in place of a mouse click.
    bd().Execute("DELETE FROM [Cabecera Facturas Rectificativas de Compra] WHERE [Numero] = 2400001");
    emit lista->clicked(lista->model()->index(0, 0));
    EXPECT_EQ(msg.ultimo().texto, "No se encontró la Factura Rectificativa de Compra2400001 - 01-03-2024");

    // Opened on a number that is not there.
    w = std::make_unique<frmFacRectificativasCompras>();
    // The number to look for is set before the window is shown; here loading comes from show() and
    // not from carga().
    w->setCodigoBusqueda("2400099");
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(msg.ultimo().texto, "No se encontró la Factura Rectificativa de Compra con número 2400099");
}

// Copies an invoice of series 13 and checks that the copy has the effects of a typed one, that
// deleting the copy undoes them, and that a number already in use changes nothing.
TEST_F(VentanaRectificativasCompra, DuplicateAsksTheNewNumberMovesStockAsASaveAndLogsTheSource) {
    documento("Facturas Rectificativas de Compra", 1300003,
              {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 10)}, {"Su Factura", "R-13"}, {"Forma de Pago", 1}},
              {{"A1", 2, 5, 0, 21, 0, {{"Lote", "L7"}}}});
    abre();
    // 1300003 is lower than the 24 series numbers, so it is the first invoice, while opening the
    // window shows the last one.
    w->primero();
    ASSERT_EQ(campo(IndiceSerie)->text(), "13");
    msg.responde_texto("1300004");
    w->duplicar();
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_EQ(msg.registro()[0].texto, "Introduzca la serie y el número de nuevo Factura Rectificativa de Compra");
    // The number offered is the next one in the source's own series, not in the current one.
    EXPECT_EQ(msg.registro()[0].defecto, "1300004");
    // The entry names the invoice copied from, not the new number.
    EXPECT_TRUE(ultima_linea_log().endsWith(";DUPLICADO Factura Rectificativa de Compra N. 1300003"))
        << ultima_linea_log().toStdString();
    // The copy comes in as typing it would, and deleting it gives that back.
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 12);
    EXPECT_DOUBLE_EQ(lote("A1", "L7"), 2);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Pagos a Proveedores] WHERE [Factura] = 1300004 AND [Rectificativa] <> 0"), 1);
    DocumentosCompras logica{documentos::RectificativasCompra};
    // Deleted through the logic class and not the window, so no questions are asked. The average
    // goes back to 5, the price the 2 units came in at.
    ASSERT_EQ(logica.elimina(1300004, true), DocumentosCompras::Resultado::Hecho);
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 10);
    EXPECT_NEAR(articulo_campo("A1", "Precio Medio Compra"), 5, 1e-4);

    // A number that is taken copies nothing.
    msg.limpia();
    // The snapshot is taken after the first copy has been deleted, so it compares the refused
    // attempt alone.
    const QString antes = foto();
    msg.responde_texto("2400001");
    w->duplicar();
    EXPECT_EQ(foto(), antes);
}

// Opens an invoice kept in a second database file and tries commands on it, comparing the content
// of both databases before and after.
TEST_F(VentanaRectificativasCompra, AnotherCompanysInvoiceIsOnlyReadAndNoCommandWrites) {
    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        fila(*otra, "Cabecera Facturas Rectificativas de Compra",
             {{"Numero", 2400007}, {"Fecha", "2024-03-05"}, {"Proveedor", 7}, {"Moneda", 2}, {"Su Factura", "X-1"}});
        fila(*otra, "Lineas Facturas Rectificativas de Compra",
             {{"Numero", 2400007}, {"Linea", 1}, {"Articulo", "A1"}, {"Cantidad", 2.0}, {"Precio", 10.0}, {"IVA", 21.0}});
        // Closed before the window opens the same file.
        otra->Close();
    }
    // Joins each value of the four tables into one text. It opens the file again on each call, so
    // it compares what is stored and not what an open window holds.
    const auto foto_otra = [&] {
        auto otra = BaseDatos::abre(ruta("02.MDB"), true);
        QString r;
        for (const char* t : {"Cabecera Facturas Rectificativas de Compra", "Lineas Facturas Rectificativas de Compra",
                              "Pagos a Proveedores", "Articulos"}) {
            auto rs = otra->OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(t), TipoRecordset::Dinamico);
            for (; !rs->Eof(); rs->MoveNext())
                for (int i = 0; i < rs->Campos(); ++i) r += rs->valor(i).toString() + '|';
        }
        return r;
    };
    w = std::make_unique<frmFacRectificativasCompras>();
    // File and number must be set before show(), which loads the invoice.
    w->FicheroMDB = "02.MDB";
    w->setCodigoBusqueda("2400007");
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle().count("[SOLO LECTURA. FICHERO 02.MDB]"), 1);
    EXPECT_EQ(campo(Campo::SuNumero)->text(), "X-1");
    // Amounts are worked out for the other file's invoice as well: 2 × 10,00 plus 21 % = 24,20.
    EXPECT_EQ(etiqueta(8), "24,20");
    const QString antes = foto(), antes_otra = foto_otra();
    // Yes is queued twice so that a command that did ask for confirmation would go ahead, and the
    // comparison below would catch it.
    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::Si);
    for (const auto& [tecla, mod] : std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifier>>{
             {Qt::Key_F9, Qt::NoModifier}, {Qt::Key_F2, Qt::NoModifier}, {Qt::Key_F7, Qt::NoModifier},
             {Qt::Key_I, Qt::ControlModifier}})
        QTest::keyClick(w.get(), tecla, mod);
    // A free number is given, so a taken one cannot be the reason why nothing is copied.
    msg.responde_texto("2400008");
    w->duplicar();
    EXPECT_EQ(foto(), antes);
    EXPECT_EQ(foto_otra(), antes_otra);
    EXPECT_EQ(campo(Campo::SuNumero)->text(), "X-1");
}

// The column options carry the name FacCompras: this window and the purchase invoice window read
// and write the same ones.
TEST_F(VentanaRectificativasCompra, ColumnWidthsAreTheInvoicesOnes) {
    estado().PedirLote = false;
    // Anything but "No" is a first use: lots and serial numbers off keep slivers.
    opcion("PrimeraVez34FacCompras", "NO");
    // A stored width is there beforehand, and the four columns below still have to come out at 2.
    opcion("AnchoCol3FacCompras", "1500");
    abre();
    for (int c : {col::Coste, col::Lote, col::Caducidad, col::Serie}) EXPECT_EQ(w->rejilla()->lineas().ancho(c), 2) << c;
    w->show();
    QApplication::processEvents();
    w->close();
    // Closing writes the exact "No", so the next window to open takes the stored widths.
    EXPECT_EQ(GetSetting("Opciones", "PrimeraVez34FacCompras"), "No");
    // The purchase invoice window reads what this one wrote.
    opcion("AnchoCol6FacCompras", "1234");
    frmFacCompras facturas;
    // This class is told which document it handles, and that has to happen before carga().
    facturas.NombreDocumento = "Facturas de Compra";
    facturas.carga();
    EXPECT_EQ(facturas.rejilla()->lineas().ancho(col::Cantidad), 1234);
}

// Contrasts a payment that is in the table with one that is merely planned; both appear in the
// same list.
TEST_F(VentanaRectificativasCompra, OnlyAStoredPaymentOpensFromTheList) {
    documento("Facturas Rectificativas de Compra", 2400003, {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 15)}},
              {{"A1", 1, 10, 0, 21}});
    fila("Pagos a Proveedores", {{"Numero", 57}, {"Factura", 2400003}, {"Rectificativa", true}, {"Importe", 12.1},
                                 {"Moneda", 2}});
    abre();
    // Its own payment, not the invoice's of the same number.
    ASSERT_EQ(columna_pagos(0), QStringList({"57"}));
    w->pagos()->setCurrentIndex(w->pagos()->model()->index(0, 0));
    w->abre_pago();
    // The payments window is not built in this program: trying to open it says so.
    EXPECT_EQ(msg.registro().size(), 1u);

    // A planned row has a provisional number that no payment has: nothing opens.
    msg.limpia();
    w->anadir();
    teclea(Campo::Tercero, "7");
    linea_nueva({{col::Articulo, "A1"}, {col::Cantidad, "1"}, {col::Precio, "10,00"}});
    // The provisional number is the highest stored one plus one: 57 + 1 = 58.
    ASSERT_EQ(columna_pagos(0), QStringList({"58"}));
    w->pagos()->setCurrentIndex(w->pagos()->model()->index(0, 0));
    w->abre_pago();
    EXPECT_TRUE(msg.registro().empty());
}

// «Pagar el Importe Pendiente» pressed on a stored rectifying invoice, where the user finds it
// beside the totals: its payment opens for what its stored payments leave, marked as the
// rectifying invoice's own.
TEST_F(VentanaRectificativasCompra, PagarElImportePendienteOpensTheRectifyingInvoicesOwnPayment) {
    // The registry builds windows by name, so the purchase window gets the fake when it asks for
    // "frmRecibosPagos".
    registra_ventana("frmRecibosPagos", [] { return new PagoRectificativaFalsa; });
    // A failed ASSERT returns from the test at once, so the cleanup sits in a destructor. It runs
    // before TearDown, while the purchase window still exists; deleting a null pointer does
    // nothing if no payment was opened.
    struct Limpia {
        ~Limpia() {
            delete PagoRectificativaFalsa::ultima();
            borra_registro_ventanas();
        }
    } limpia;
    documento("Facturas Rectificativas de Compra", 2400003, {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 15)}},
              {{"A1", 1, 10, 0, 21}});
    // Part of the invoice is already paid: 10,00 plus 21 % is 12,10, and this payment covers 5,00
    // of it.
    fila("Pagos a Proveedores", {{"Numero", 57}, {"Factura", 2400003}, {"Orden", 1}, {"Rectificativa", true},
                                 {"Importe", 5.0}, {"Estado", "Pagado"}, {"Moneda", 2}});
    abre();
    w->show();
    auto* boton = w->findChild<QPushButton*>("btnPagarPendiente");
    ASSERT_NE(boton, nullptr);
    EXPECT_TRUE(boton->isVisible());
    EXPECT_TRUE(boton->isEnabled());
    // In the foot with the totals, not on the payments' page.
    EXPECT_FALSE(w->findChild<QWidget*>("tabPagos")->isAncestorOf(boton));
    boton->click();
    PagoRectificativaFalsa* p = PagoRectificativaFalsa::ultima();
    ASSERT_NE(p, nullptr) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(p->documento, "Pagos a Proveedores");
    EXPECT_TRUE(p->rectificativa);
    // The number for a new payment, one above 57.
    EXPECT_EQ(p->alta, "58");
    // What is left to pay: 12,10 - 5,00 = 7,10.
    EXPECT_EQ(p->campo(1), "7,10");
    EXPECT_EQ(p->campo(3), "7");
    EXPECT_EQ(p->campo(9), "2");
    // The fake's combo starts on "Pagado", so this value must have been set by the purchase
    // window.
    EXPECT_EQ(p->findChild<QComboBox*>("comEstado")->currentText(), "Pendiente");
}

// A supplier's credit note typed in its window names the invoice it credits ("24/00004", or its
// digits) and shows it again as it named it: credited whole, the invoice's payment is settled with
// the credit's, and nothing of it is left to pay. «Convertir en Factura Rectificativa» asked of
// the credit note tells the firm what it can do, and makes nothing.
TEST_F(VentanaRectificativasCompra, ACreditNoteNamesTheInvoiceItCreditsAndSettlesIt) {
    for (const QString& nombrada : {QStringLiteral("24/00004"), QStringLiteral("2400004")}) {
        SCOPED_TRACE(nombrada.toStdString());
        // Both rounds use the same document numbers, so what the first one stored is removed.
        // Payment 40 is spared, although its invoice number matches, because it belongs to the
        // fixture's purchase invoice.
        bd().Execute("DELETE FROM [Pagos a Proveedores] WHERE [Factura] IN (2400003, 2400004) AND [Numero] <> 40");
        bd().Execute("DELETE FROM [Cabecera Facturas Rectificativas de Compra] WHERE [Numero] > 2400002");
        bd().Execute("DELETE FROM [Lineas Facturas Rectificativas de Compra] WHERE [Numero] > 2400002");
        bd().Execute("DELETE FROM [Vencimientos Saldados]");
        bd().Execute("DELETE FROM [Cabecera Facturas de Compra] WHERE [Numero] = 2400004");
        bd().Execute("DELETE FROM [Lineas Facturas de Compra] WHERE [Numero] = 2400004");
        // The invoice: 4 × 6,00 plus 21 %, its payment still to make.
        documento("Facturas de Compra", 2400004, {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 2)}, {"Moneda", 2}},
                  {{"A1", 4, 6, 0, 21}});
        fila("Pagos a Proveedores", {{"Numero", 41}, {"Factura", 2400004}, {"Proveedor", 7}, {"Importe", 29.04},
                                     {"Estado", "Pendiente"}, {"Moneda", 2}, {"Rectificativa", false}});
        abre();
        w->anadir();
        teclea(Campo::Tercero, "7");
        // Typed before the lines and the save, since the save is what settles the payments of the
        // invoice named here.
        teclea(CampoRectificadaCompras, nombrada);
        linea_nueva({{col::Articulo, "A1"}, {col::Lote, "L1"}, {col::Cantidad, "4"}, {col::Precio, "6,00"}});
        ASSERT_TRUE(w->guardar()) << msg.ultimo().texto.toStdString();
        // Both ways of writing it are stored as the same whole number.
        EXPECT_EQ(valor("SELECT [facOriginal] FROM [Cabecera Facturas Rectificativas de Compra] WHERE [Numero] = 2400003").toInt(),
                  2400004);
        EXPECT_EQ(valor("SELECT [Estado] FROM [Pagos a Proveedores] WHERE [Numero] = 41").toString(), "Pagado")
            << "the invoice's payment is settled";
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Pagos a Proveedores] WHERE [Factura] = 2400003 AND [Rectificativa] <> 0 "
                         "AND [Estado] <> 'Pagado'"),
                  0)
            << "and so is the credit's";
        EXPECT_EQ(campo_calculado("Cabecera Facturas de Compra", 2400004, "Pendiente Pago"), "0,00");

        abre();
        EXPECT_EQ(campo(IndiceContador)->text(), "00003");
        // Whichever form was typed, the field shows the one with the series and the slash.
        EXPECT_EQ(campo(CampoRectificadaCompras)->text(), "24/00004");
        EXPECT_EQ(campo(CampoRectificadaCompras)->accessibleName(), "Factura Rectificada");

        msg.limpia();
        // Called by name through Qt's meta-object system, which returns false if there is no such
        // invokable method; the ASSERT tells that apart from a wrong message.
        ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "convertir_rectificativa"));
        const QString dicho = msg.ultimo().texto;
        EXPECT_TRUE(dicho.contains("ya rectifica la factura nº 24/00004: una rectificativa no se rectifica a su vez"))
            << dicho.toStdString();
        EXPECT_TRUE(dicho.contains("corríjala o elimínela")) << dicho.toStdString();
        // The three are the two from SetUp and the credit note saved in this round.
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM [Cabecera Facturas Rectificativas de Compra]"), 3) << "nothing made";
    }
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_frm_fac_rectificativas_compras.moc"
