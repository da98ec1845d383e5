// The purchase invoice window through its widgets, offscreen, on the template company: a whole
// invoice from "&Añadir" to its stock, prices, payments and log; the messages of its commands; the
// totals band; a note shown with the delivery note it was made from and what a change may store;
// another company's invoice read-only; the window reached by name as the ribbon reaches it.

#include "PruebaCompras.h"
#include "ListaPrueba.h"
#include "BaseDatosPrueba.h"
#include "../VentanaPrueba.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/compras/frmFacCompras.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <map>
#include <tuple>

namespace tarnex::pruebas {
namespace {

// The receipts and payments window as the purchase window sees it: its properties, fields and
// state combo.
class PagosFalsa : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento MEMBER documento)
    Q_PROPERTY(QString AltaRapida MEMBER alta)
    Q_PROPERTY(QString CodigoBusqueda MEMBER codigo)
public:
    // Each new window notes itself in ultima(), because the code under test creates it through the
    // window registry and the test gets no pointer back. The fields carry object names of the form
    // "bdCampo(1)", and campo() looks them up by that name.
    PagosFalsa() {
        ultima() = this;
        for (int i : {1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 48}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString("bdCampo(%1)").arg(i));
        }
        auto* c = new QComboBox(this);
        c->setObjectName("comEstado");
        // The first item added becomes the current one, so the combo starts at "Pagado". A test
        // that reads "Pendiente" therefore knows that the opener chose it.
        c->addItems({"Pagado", "Pendiente"});
    }
    // Clears the shared pointer only when it still means this window. An older window destroyed
    // after a newer one has opened leaves the newer one registered, and a null ultima() means that
    // the last one opened is gone.
    ~PagosFalsa() override {
        if (ultima() == this) ultima() = nullptr;
    }
    // Works only for the indexes created in the constructor: for any other index findChild gives
    // null and the call dereferences it.
    QString campo(int i) const { return findChild<QLineEdit*>(QString("bdCampo(%1)").arg(i))->text(); }
    // Returns a reference to a function-local static, so the constructor and destructor can assign
    // through it and tests can read it without an instance.
    static PagosFalsa*& ultima() {
        static PagosFalsa* v = nullptr;
        return v;
    }
    QString documento, alta, codigo;
};

// The successive-discounts dialog: it answers 19 at once, from what it was given.
class DescuentosFalsa : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Bruto MEMBER bruto)
    Q_PROPERTY(QString Lineales MEMBER lineales)
    Q_PROPERTY(bool Eleccion MEMBER eleccion)
    Q_PROPERTY(QString Resultado1 MEMBER resultado)
public:
    // Empties the recorded pair, so what a test reads afterwards was given to the latest dialog
    // and not to an earlier one.
    DescuentosFalsa() { ultima_dada() = {}; }
    // Opens no window and runs no event loop, so a test is not held up waiting for a user. The
    // caller sets its inputs as properties before the call and finds the answer in Eleccion and
    // Resultado1 after it.
    int exec() override {
        ultima_dada() = {bruto, lineales};
        eleccion = true;
        resultado = "19";
        return Accepted;
    }
    // Static, so that the inputs can still be compared once the dialog that received them is gone.
    static std::pair<QString, QString>& ultima_dada() {
        static std::pair<QString, QString> v;
        return v;
    }
    QString bruto, lineales, resultado;
    bool eleccion = false;
};

// The purchase core's company (supplier 7 paying at 30 and 60 days, article A1 in its slot 2,
// 10-01-2025) with users of the purchase rights.
// The search dialog: it picks the first code of its table at once.
class BuscarFalsa : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Tabla MEMBER tabla)
    Q_PROPERTY(QString Campo1 MEMBER campo1)
    Q_PROPERTY(QString Campo2 MEMBER campo2)
    Q_PROPERTY(bool Actualiza MEMBER actualiza)
    Q_PROPERTY(bool Eleccion MEMBER eleccion)
    Q_PROPERTY(QString Resultado1 MEMBER resultado1)
    Q_PROPERTY(QString Resultado2 MEMBER resultado2)
public:
    // Notes which table the caller asked to search, then answers "5" whatever that table is. A
    // test that uses it must have stored a row with code 5 if it wants the answer to resolve to a
    // name.
    int exec() override {
        tablas() << tabla;
        eleccion = true;
        resultado1 = "5";
        return Accepted;
    }
    // The list grows by one entry per search and is not emptied by new dialogs, so comparing it
    // whole also checks how many searches were made.
    static QStringList& tablas() {
        static QStringList v;
        return v;
    }
    QString tabla, campo1, campo2, resultado1, resultado2;
    bool actualiza = true, eleccion = false;
};

// Base of the tests below: it owns the window under test and wraps typing, cells, totals and
// payments in short helpers. Typing helpers go through the widgets, as a user would, while
// articulo() and valor() read what is stored, so a test can tell the screen from the database.
class VentanaFacCompras : public PruebaCompras {
protected:
    // The base company must exist before the users are added. The three differ in their rights:
    // "ana" has all four codes, "pepe" lacks "C83" and "C84", and "luis" lacks "C82" and "C84".
    // The messages are cleared last, so each test starts with an empty record.
    void SetUp() override {
        PruebaCompras::SetUp();
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C82", "C83", "C84"});
        inserta_usuario(*u, "pepe", {"C51", "C82"});
        inserta_usuario(*u, "luis", {"C51", "C83"});
        estado().EstadoInicialRecibos = "Pendiente";
        msg.limpia();
    }
    // The window goes first, while the company it was working on is still set up; the base class
    // takes that down afterwards.
    void TearDown() override {
        w.reset();
        PruebaCompras::TearDown();
    }

    // NombreDocumento has to be set before carga(), since it decides which kind of document the
    // window loads: the same class serves invoices and delivery or order notes by that name.
    // Calling abre() again replaces the earlier window.
    frmFacCompras& abre(const QString& tipo = "Facturas de Compra") {
        w = std::make_unique<frmFacCompras>();
        w->NombreDocumento = tipo;
        w->carga();
        return *w;
    }
    QLineEdit* campo(int i) { return w->campo(i); }
    QLineEdit* campo(Campo c) { return w->campo(c); }
    void sale(int i) { sale_de(campo(i)); }
    void teclea(int i, const QString& texto) { teclea_en(campo(i), texto); }
    void teclea(Campo c, const QString& texto) { teclea_en(campo(c), texto); }
    // Rows are counted from 1 here and in celda(), so the first line of a document is row 1.
    void teclea_celda(int fila, int columna, const QString& texto) {
        teclea_en_celda(w->rejilla()->lineas(), fila, columna, texto);
    }
    QString celda(int fila, int columna) { return w->rejilla()->modelo().texto(fila, columna); }
    QString importe(int i) { return w->importe(i)->text(); }
    QStringList columna_pagos(int c) { return columna_de(w->pagos(), c); }
    // Reads the stored article, not the screen, so it changes only once a save has reached the
    // database.
    double articulo(const QString& campo) { return articulo_campo("A1", campo); }
    // A new invoice of supplier 7 with 4 × A1 at 10,00 less 10 %.
    void factura_nueva() {
        // The order counts. The supplier comes before the article because the line takes its price
        // and discount from the supplier, and price and discount are typed after the article
        // because entering it fills them. The result is 4 × 10,00 = 40,00, less 10 % = 36,00, plus
        // 21 % VAT of 7,56 = 43,56. Nothing is saved here.
        w->anadir();
        teclea(Campo::Tercero, "7");
        teclea(Campo::SuNumero, "F-118");
        teclea_celda(1, col::Articulo, "A1");
        teclea_celda(1, col::Cantidad, "4");
        teclea_celda(1, col::Precio, "10,00");
        teclea_celda(1, col::Descuento, "10");
    }

    std::unique_ptr<frmFacCompras> w;
};

TEST_F(VentanaFacCompras, InvoiceFromNewToStockPricesPaymentsAndLog) {
    abre();
    EXPECT_FALSE(w->hay_registros());
    w->anadir();
    // Series and counter are the two halves of the stored number: 25 and 00001 make 2500001, the
    // number found further down in the payments and the log.
    EXPECT_EQ(campo(IndiceSerie)->text(), "25");
    EXPECT_EQ(campo(IndiceContador)->text(), "00001");
    EXPECT_EQ(campo(Campo::Fecha)->text(), "10-01-2025");
    EXPECT_EQ(w->portes()->currentText(), "Debidos");
    EXPECT_EQ(w->nombre(1)->text(), "Euros");

    // Without a supplier nothing is written and what was typed stays.
    teclea(Campo::SuNumero, "F-118");
    // Clears earlier messages, so that the last one can only come from the save that follows.
    msg.limpia();
    EXPECT_FALSE(w->guardar());
    EXPECT_EQ(msg.ultimo().texto, "Proveedor:. Campo a rellenar obligatorio.");
    // The refusal must come before any write: a header stored without its supplier would show up
    // in this count.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]").toInt(), 0);
    EXPECT_EQ(campo(Campo::SuNumero)->text(), "F-118");

    // The supplier alone brings its name and its payment method, so neither is typed. The method's
    // two terms, 30 and 60 days, shape the payment plan checked below.
    teclea(Campo::Tercero, "7");
    EXPECT_EQ(w->nombre(4)->text(), "Suministros Siete");
    EXPECT_EQ(campo(Campo::FormaPago)->text(), "3");
    EXPECT_EQ(w->nombre(8)->text(), "30 y 60");
    teclea_celda(1, col::Articulo, "A1");
    EXPECT_EQ(celda(1, col::Descripcion), "Artículo A1");
    EXPECT_EQ(celda(1, col::IVA), "21");
    teclea_celda(1, col::Cantidad, "4");
    teclea_celda(1, col::Precio, "10,00");
    teclea_celda(1, col::Descuento, "10");
    // The amount is already net of the line discount: 4 × 10,00 × 0,90 = 36,00. Label 8 then adds
    // 21 % VAT: 36,00 + 7,56 = 43,56.
    EXPECT_EQ(celda(1, col::Importe), "36,00");
    EXPECT_EQ(importe(8), "43,56");
    // The plan follows the total on screen.
    EXPECT_EQ(columna_pagos(1), QStringList({"09-02-2025", "11-03-2025"}));
    // The total is split evenly, 43,56 / 2 = 21,78, with due dates 30 and 60 days after
    // 10-01-2025. At this point the invoice is not stored, so the list is a preview.
    EXPECT_EQ(columna_pagos(2), QStringList({"21,78", "21,78"}));

    ASSERT_TRUE(w->guardar());
    // A successful save ends the creation state; from here on guardar() modifies the stored
    // invoice instead of adding another.
    EXPECT_FALSE(w->creando());
    // The 4 units come on top of the 10 there before.
    EXPECT_DOUBLE_EQ(articulo("Stock"), 14);
    // Purchase prices are kept net of the line discount: 10,00 less 10 % is 9, both as the last
    // price and in the article's slot for supplier 7.
    EXPECT_DOUBLE_EQ(articulo("Ultimo Precio Compra"), 9);
    EXPECT_DOUBLE_EQ(articulo("Precio Compra Proveedor 2"), 9);
    // The average is weighted by units. This purchase adds 4 × 9 = 36 of the 86, which leaves 50
    // for the 10 earlier units, and 86 / 14 is about 6,1429. The tolerance allows for the rounding
    // of the stored value.
    EXPECT_NEAR(articulo("Precio Medio Compra"), 86.0 / 14, 1e-4);
    // The selling price follows the new net cost: 9 × 1,25 = 11,25.
    EXPECT_NEAR(articulo("PVP 1"), 11.25, 1e-9);
    // Ordered by "Orden" so that the list compares the same way each time, whatever order the rows
    // were written in.
    auto rs = bd().OpenRecordset("SELECT * FROM [Pagos a Proveedores] ORDER BY [Orden]", TipoRecordset::Dinamico);
    QStringList pagos;
    for (; !rs->Eof(); rs->MoveNext())
        pagos << QString("%1 %2 %3 %4 %5")
                     .arg(rs->valor("Factura").toInt())
                     .arg(rs->valor("Orden").toInt())
                     .arg(rs->valor("Importe").toDouble())
                     .arg(rs->valor("Vencimiento").toDate().toString("dd-MM-yyyy"), rs->valor("Descripcion").toString());
    EXPECT_EQ(pagos, QStringList({"2500001 1 21.78 09-02-2025 Pago su Factura nº F-118",
                                  "2500001 2 21.78 11-03-2025 Pago su Factura nº F-118"}));
    // The log line is compared by its ending, so whatever precedes the action is left out of the
    // check.
    EXPECT_TRUE(ultima_linea_log().endsWith(";CREACION Factura de Compra N. 2500001")) << ultima_linea_log().toStdString();

    // Shown again as stored: the stored payments, and the header locked for browsing.
    EXPECT_EQ(campo(Campo::SuNumero)->text(), "F-118");
    // The quantity was typed as "4" and now reads "4,00": the row has been filled again from the
    // stored line, not left as it was typed.
    EXPECT_EQ(celda(1, col::Cantidad), "4,00");
    EXPECT_EQ(importe(8), "43,56");
    EXPECT_EQ(columna_pagos(2), QStringList({"21,78", "21,78"}));
    // Label 10 is the part of the total that no payment covers. The two payments add up to 43,56,
    // so it is zero although neither has been marked as paid.
    EXPECT_EQ(importe(10), "0,00");
    EXPECT_FALSE(campo(IndiceSerie)->isEnabled());

    // A header-only change writes the header and leaves stock, prices and payments alone.
    teclea(Campo::Transportista, "Transportes Uno");
    // The second save must not bring the goods in again: stock stays at 14, not 18, and there are
    // still 2 payments, not 4.
    ASSERT_TRUE(w->guardar());
    EXPECT_EQ(valor("SELECT [Transportista] FROM [Cabecera Facturas de Compra]").toString(), "Transportes Uno");
    EXPECT_DOUBLE_EQ(articulo("Stock"), 14);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Pagos a Proveedores]").toInt(), 2);
    EXPECT_TRUE(ultima_linea_log().endsWith(";MODIFICACION Factura de Compra N. 2500001"));
}

// Money paid on account as the supplier's invoice is typed comes off its payments as one
// «Pagado»: the preview shows it and the save stores it as shown.
TEST_F(VentanaFacCompras, MoneyPaidOnAccountIsAPaidPaymentInThePreviewAndTheSave) {
    abre();
    factura_nueva();
    EXPECT_EQ(importe(8), "43,56");
    teclea(Campo::EntregaCuenta, "10");
    // The 10,00 is taken off before the split: 43,56 − 10,00 = 33,56, and half of that is 16,78.
    // The money already paid is appended as the last row.
    EXPECT_EQ(columna_pagos(2), QStringList({"16,78", "16,78", "10,00"}));
    EXPECT_EQ(columna_pagos(3).last(), "Pagado");
    ASSERT_TRUE(w->guardar());
    // Adds up the unpaid part by itself, since 33,56 plus the paid 10 must give the total again.
    // The tolerance covers the floating-point sum.
    EXPECT_NEAR(valor("SELECT SUM([Importe]) FROM [Pagos a Proveedores] WHERE [Estado] <> 'Pagado'").toDouble(), 33.56,
                0.001);
    // Exactly one paid row of 10: a save that stored the preview and also added the money on
    // account would give two.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Pagos a Proveedores] WHERE [Estado] = 'Pagado' AND [Importe] = 10").toInt(), 1);
}

// A supplier without a payment method: the invoice is stored without payments, and says so.
TEST_F(VentanaFacCompras, AnInvoiceThatMakesNoPaymentSaysSo) {
    // Changed before the supplier is typed, because the invoice takes the payment method at that
    // moment.
    bd().Execute("UPDATE [Proveedores] SET [Forma de Pago] = 0 WHERE [Codigo] = 7");
    abre();
    factura_nueva();
    // A missing method may read as an empty field or as "0"; both mean that there is none.
    EXPECT_TRUE(campo(Campo::FormaPago)->text().isEmpty() || campo(Campo::FormaPago)->text() == "0");
    msg.limpia();
    ASSERT_TRUE(w->guardar());
    // Compares the whole list of messages, so the notice must appear once and nothing else may
    // appear with it.
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"El documento no tiene forma de pago: no se ha creado ningún pago. Indique la forma de "
                          "pago del proveedor o cree el pago en «Pagos a Proveedores»."});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Pagos a Proveedores]").toInt(), 0);
    // The lack of payments does not stop the save: the header is there although the payments table
    // is empty.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]").toInt(), 1);

    // One with payments says nothing more.
    bd().Execute("UPDATE [Proveedores] SET [Forma de Pago] = 3 WHERE [Codigo] = 7");
    // The same window goes on with a second invoice. Typing supplier 7 again reads the restored
    // method, which shows that the terms are not kept from the first invoice.
    factura_nueva();
    msg.limpia();
    ASSERT_TRUE(w->guardar());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();
    // Both rows belong to the second invoice, since the first one made none.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Pagos a Proveedores]").toInt(), 2);
}

TEST_F(VentanaFacCompras, CommandMessages) {
    // A header without lines is enough for these commands. It is dated 2024-02-03 so that day and
    // month cannot be swapped unnoticed in the messages.
    fila("Cabecera Facturas de Compra", {{"Numero", 2400012}, {"Fecha", "2024-02-03"}, {"Proveedor", 7}, {"Moneda", 2}});
    abre();
    ASSERT_EQ(campo(IndiceContador)->text(), "00012");

    // A stored invoice changed: every move asks first, Cancel keeps the edit.
    teclea(Campo::Observaciones, "Revisar");
    // Answers are queued before the command that asks for them and are used up in order, so each
    // one must match a question.
    msg.responde(Respuesta::Cancelar);
    w->primero();
    EXPECT_EQ(msg.ultimo().texto, "La Factura de Compra actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_EQ(campo(Campo::Observaciones)->text(), "Revisar");
    msg.responde(Respuesta::No);
    // Answering No lets the command go on without saving: the header is read again and the typed
    // text is gone.
    w->actualizar();
    EXPECT_EQ(campo(Campo::Observaciones)->text(), "");

    // Printing a new document that cannot be saved.
    w->anadir();
    msg.limpia();
    // Saving is not possible here because the new document has no supplier.
    w->imprimir();
    EXPECT_EQ(msg.ultimo().texto, "No existe ninguna Factura de Compra activa.\n"
                                  "Debe de guardar la Factura de Compra que se está creando.");
    // Labels ask for a stored document too; F10 cancels the new one.
    w->show();
    // The window is shown and its pending events are handled before the key presses below, which
    // go through a real widget instead of a direct call.
    QApplication::processEvents();
    QTest::keyClick(campo(Campo::Observaciones), Qt::Key_T, Qt::ControlModifier);
    // This text is not the one for printing: it says "ningun" and that one "ninguna". Both are
    // compared letter by letter, so they cannot share one string.
    EXPECT_EQ(msg.ultimo().texto, "No existe ningun Factura de Compra activa.\n"
                                  "Debe de guardar la Factura de Compra que se está creando.");
    // Cancelling the new document returns to the invoice shown before it, number 00012, which the
    // next steps rely on.
    QTest::keyClick(campo(Campo::Observaciones), Qt::Key_F10);
    EXPECT_FALSE(w->creando());
    ASSERT_EQ(campo(IndiceContador)->text(), "00012");

    // A duplicate onto a number that is taken copies nothing.
    msg.responde_texto(QString("2400012"));
    // The number given is that of the invoice being copied, so it is certain to be taken.
    w->duplicar();
    EXPECT_EQ(msg.ultimo().texto, "Ya existe un Factura de Compra con ese código.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]").toInt(), 1);

    // Without "C83" a change is refused, named after the user.
    estado().UsuarioActual = "pepe";
    teclea(Campo::Observaciones, "Otra");
    // The user is changed with the window already open, so the right has to be looked up when
    // saving, not when loading.
    EXPECT_FALSE(w->guardar());
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
    EXPECT_EQ(valor("SELECT [Observaciones] FROM [Cabecera Facturas de Compra]").toString(), "");

    // Delete: the confirmation names the document, then the payments are asked about.
    estado().UsuarioActual = "ana";
    // The refused edit is still on screen. It is dropped here, or the question about unsaved
    // changes could use up an answer meant for the deletion.
    msg.responde(Respuesta::No);
    w->actualizar();
    // Empties the record so that entries 0 and 1 below are the two questions of eliminar(). The
    // answers are queued after this: Yes to the deletion, No to the payments.
    msg.limpia();
    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::No);
    w->eliminar();
    // Stops the test here if a question is missing, since the next lines index the record.
    ASSERT_GE(msg.registro().size(), 2u);
    EXPECT_EQ(msg.registro()[0].texto, "Confirma la eliminación  del Factura de Compra\n nº 24/00012 de fecha 03-02-2024");
    EXPECT_EQ(msg.registro()[1].texto, "¿Desea eliminar también los pagos de la factura?");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]").toInt(), 0);
}

TEST_F(VentanaFacCompras, TotalsBand) {
    abre();
    // One line as it is typed. An empty text means that the cell is left untouched, which is not
    // the same as typing a zero.
    struct Linea {
        QString descripcion, cantidad, precio, dto, iva, re;
    };
    // One document with what it should show. An empty list of bases skips that check, and the map
    // names just the labels that matter to the case.
    struct Caso {
        const char* que;
        std::vector<Linea> lineas;
        QString pp, retencion;
        QStringList importes;           // column "Importe" of each row
        QStringList bases;              // first bases row
        std::map<int, QString> totales; // label -> text
    } casos[] = {
        {"rate, discount and surcharge", {{"", "3", "10", "10", "21", "5,2"}}, "", "", {"27,00"},
         {"27,00", "21", "5,67", "5,2", "1,40"}, {{1, "30,00"}, {2, "3,00"}, {4, "27,00"}, {8, "34,07"}}},
        {"prompt payment", {{"", "3", "10", "10", "21", "5,2"}}, "10", "", {"27,00"}, {"24,30", "21", "5,10", "5,2", "1,26"},
         {{8, "30,66"}}},
        {"withholding on the net", {{"", "1", "100", "", "21", ""}}, "", "15", {"100,00"}, {"100,00", "21", "21,00", "", ""},
         {{13, "15,00"}, {8, "106,00"}}},
        {"subtotals",
         {{"", "1", "10", "", "21", ""}, {"", "1", "20", "", "21", ""}, {"", "1", "30", "", "21", ""},
          {"Total Partida", "", "", "", "", ""}, {"", "1", "5", "", "21", ""}, {"", "1", "5", "", "21", ""},
          {"Total Partida", "", "", "", "", ""}, {"Total Partida", "", "", "", "", ""}},
         "", "", {"10,00", "20,00", "30,00", "60,00", "5,00", "5,00", "10,00", "0,00"}, {}, {{1, "70,00"}}},
    };
    // The first two cases differ in the prompt payment discount alone. Without it the base is
    // 27,00 and the total 27,00 + 5,67 + 1,40 = 34,07. With 10 % the base drops to 24,30 and VAT
    // and surcharge are worked out on that: 24,30 + 5,10 + 1,26 = 30,66.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        w->anadir();
        // The supplier goes first because it brings its own prompt payment discount; the values of
        // the case are typed over it, empty ones included.
        teclea(Campo::Tercero, "7");
        teclea(Campo::DescuentoPP, c.pp);
        teclea(Campo::Retencion, c.retencion);
        LineasDocumento& l = w->rejilla()->lineas();
        for (std::size_t i = 0; i < c.lineas.size(); ++i) {
            const int fila = static_cast<int>(i) + 1;
            // A new document already has its first row, so a row is added from the second line
            // onwards.
            if (i > 0) l.nuevo_articulo();
            const Linea& x = c.lineas[i];
            if (!x.descripcion.isEmpty()) teclea_celda(fila, col::Descripcion, x.descripcion);
            if (!x.cantidad.isEmpty()) teclea_celda(fila, col::Cantidad, x.cantidad);
            if (!x.precio.isEmpty()) teclea_celda(fila, col::Precio, x.precio);
            if (!x.dto.isEmpty()) teclea_celda(fila, col::Descuento, x.dto);
            if (!x.iva.isEmpty()) teclea_celda(fila, col::IVA, x.iva);
            if (!x.re.isEmpty()) teclea_celda(fila, col::RE, x.re);
        }
        // Recalculates once all the cells are in, so the checks below do not depend on which cell
        // was left last.
        l.calcula_totales();
        QStringList importes;
        for (int f = 1; f <= static_cast<int>(c.lineas.size()); ++f) importes << celda(f, col::Importe);
        // A row described as "Total Partida" adds up the rows since the previous subtotal: 10 + 20
        // + 30 = 60, then 5 + 5 = 10, and 0,00 for the third because nothing stands between it and
        // the second. Subtotals are not counted in the sum, so label 1 is 70,00 and not 140,00.
        EXPECT_EQ(importes, c.importes);
        if (!c.bases.isEmpty()) {
            QStringList fila;
            // A cell of the table may have no item at all, which is read as an empty text. That is
            // how the missing surcharge of the withholding case is compared.
            for (int k = 0; k < 5; ++k) fila << (w->bases()->item(0, k) ? w->bases()->item(0, k)->text() : QString());
            EXPECT_EQ(fila, c.bases);
        }
        // Withholding is taken from the total without touching the base or the VAT: 15 % of 100,00
        // is 15,00, and 100,00 + 21,00 − 15,00 = 106,00.
        for (const auto& [i, t] : c.totales) EXPECT_EQ(importe(i), t) << "label " << i;
        // Cancelling leaves the window ready for the next case and stores none of these documents.
        w->cancelar();
    }
}

TEST_F(VentanaFacCompras, InvoiceShownWithItsDeliveryNoteAndWhatAChangeStores) {
    // The note has a 5 % prompt payment discount of its own, while the invoice header below gives
    // none. The discount shown on the invoice can therefore come only from the note.
    fila("Cabecera Albaranes de Compra", {{"Numero", 1300045}, {"Fecha", "2013-05-02"}, {"Proveedor", 7},
                                          {"Moneda", 2}, {"Descuento PP", 5.0}});
    for (int i = 1; i <= 3; ++i)
        fila("Lineas Albaranes de Compra", {{"Numero", 1300045}, {"Linea", i}, {"Articulo", "A1"},
                                            {"Descripcion", QString("Línea %1").arg(i)}, {"Cantidad", 1.0},
                                            {"Precio", 10.0 * i}, {"IVA", 21.0}, {"RE", 0.0}});
    fila("Cabecera Facturas de Compra", {{"Numero", 1300001}, {"Fecha", "2013-05-10"}, {"Proveedor", 7}, {"Moneda", 2},
                                         {"Su Factura", "N-7"}, {"Forma de Pago", 3}});
    // An invoice refers to a delivery note by a line whose article is "ALBARAN" followed by the
    // note's number. It carries no quantity or price: those are read from the note.
    fila("Lineas Facturas de Compra", {{"Numero", 1300001}, {"Linea", 1}, {"Articulo", "ALBARAN1300045"}});
    fila("Lineas Facturas de Compra", {{"Numero", 1300001}, {"Linea", 2}, {"Articulo", "A1"}, {"Descripcion", "Suelta"},
                                       {"Cantidad", 2.0}, {"Precio", 1.0}, {"IVA", 21.0}});
    abre();
    EXPECT_EQ(w->etiqueta(3)->text(), "Su Nº Factura:");
    EXPECT_EQ(campo(Campo::SuNumero)->text(), "N-7");
    // Two stored lines open out into six rows: the note's heading in row 1, its three lines in
    // rows 2 to 4, its discount in row 5 and the invoice's own line in row 6.
    EXPECT_EQ(celda(1, col::Descripcion), "Albarán nº 13/00045 del 02-05-2013");
    EXPECT_EQ(celda(2, col::Descripcion), "Línea 1");
    EXPECT_EQ(celda(4, col::Precio), "30,00");
    EXPECT_TRUE(celda(5, col::Descripcion).startsWith("Dto. PP: 5,00% s/ 60,00")) << celda(5, col::Descripcion).toStdString();
    // The discount is shown as a line of −1 unit. The note adds up to 10 + 20 + 30 = 60,00 and 5 %
    // of that is 3,00, so the row takes 3,00 off.
    EXPECT_EQ(celda(5, col::Cantidad), "-1");
    EXPECT_EQ(celda(5, col::Precio), "3,00");
    EXPECT_EQ(celda(6, col::Descripcion), "Suelta");

    // Without "ModificarFacturasAlbaranes" a line change stores four header fields only.
    const double stock = articulo("Stock");
    teclea(Campo::SuNumero, "N-8");
    teclea(Campo::Transportista, "Transportes Uno");
    teclea(Campo::Observaciones, "No se guarda");
    teclea_celda(6, col::Cantidad, "3");
    msg.limpia();
    // The result is false although part of the header has been stored, so a caller cannot read
    // false as "nothing written".
    EXPECT_FALSE(w->guardar());
    EXPECT_EQ(msg.ultimo().texto, "Imposible modificar una factura hecha a partir de albaranes.");
    EXPECT_EQ(valor("SELECT [Su Factura] FROM [Cabecera Facturas de Compra]").toString(), "N-8");
    EXPECT_EQ(valor("SELECT [Transportista] FROM [Cabecera Facturas de Compra]").toString(), "Transportes Uno");
    EXPECT_EQ(valor("SELECT [Observaciones] FROM [Cabecera Facturas de Compra]").toString(), "");
    // The quantity typed was 3. The stored 2 and the unchanged stock show that the refusal covers
    // the lines and everything that follows from them.
    EXPECT_DOUBLE_EQ(valor("SELECT [Cantidad] FROM [Lineas Facturas de Compra] WHERE [Linea] = 2").toDouble(), 2);
    EXPECT_DOUBLE_EQ(articulo("Stock"), stock);

    // With "Si" the note is stored back as its one reference line, the opened-out rows never.
    SaveSetting("Opciones", "ModificarFacturasAlbaranes", "Si");
    // The edits of the refused save are still on screen, so this second try stores the quantity 3
    // without typing it again.
    ASSERT_TRUE(w->guardar());
    auto rs = bd().OpenRecordset("SELECT [Articulo], [Cantidad] FROM [Lineas Facturas de Compra] ORDER BY [Linea]",
                                 TipoRecordset::Dinamico);
    QStringList lineas;
    for (; !rs->Eof(); rs->MoveNext()) lineas << rs->valor(0).toString() + " " + QString::number(rs->valor(1).toDouble());
    // Six rows on screen go back to two stored lines. The reference has no quantity of its own,
    // which reads as 0.
    EXPECT_EQ(lineas, QStringList({"ALBARAN1300045 0", "A1 3"}));
    // After the save the note is opened out again from its reference, so the user sees the same
    // rows as before.
    EXPECT_EQ(celda(1, col::Descripcion), "Albarán nº 13/00045 del 02-05-2013");
}

// Two notes at their own discounts beside the invoice's own line show what the invoice stores:
// each note's discount off each of its own rates, the invoice's line undiscounted. 100 at 21 %
// and 33,33 at 10 % less 2,5 %, 20 at 21 % less 10 %, and 10 at 21 % of its own: bases 125,50
// and 32,50, VAT 26,36 and 3,25, TOTAL 187,61 (one percentage worked back from the notes' 5,33
// and taken off every line showed 125,42 and 32,58).
TEST_F(VentanaFacCompras, NotesAtTheirOwnDiscountsShowWhatTheInvoiceStores) {
    // Stores a delivery note with its own discount and one line of a single unit for each pair of
    // price and VAT rate.
    const auto nota = [&](qint32 numero, double dto, std::vector<std::pair<double, double>> lineas) {
        fila("Cabecera Albaranes de Compra", {{"Numero", numero}, {"Fecha", "2013-05-02"}, {"Proveedor", 7},
                                              {"Moneda", 2}, {"Descuento PP", dto}});
        for (std::size_t i = 0; i < lineas.size(); ++i)
            fila("Lineas Albaranes de Compra",
                 {{"Numero", numero}, {"Linea", static_cast<int>(i) + 1}, {"Articulo", "A1"}, {"Descripcion", "Del albarán"},
                  {"Cantidad", 1.0}, {"Precio", lineas[i].first}, {"IVA", lineas[i].second}, {"RE", 0.0}});
    };
    nota(1300046, 2.5, {{100, 21}, {33.33, 10}});
    nota(1300047, 10, {{20, 21}});
    fila("Cabecera Facturas de Compra", {{"Numero", 1300002}, {"Fecha", "2013-05-10"}, {"Proveedor", 7}, {"Moneda", 2},
                                         {"Forma de Pago", 3}});
    fila("Lineas Facturas de Compra", {{"Numero", 1300002}, {"Linea", 1}, {"Articulo", "ALBARAN1300046"}});
    fila("Lineas Facturas de Compra", {{"Numero", 1300002}, {"Linea", 2}, {"Articulo", "ALBARAN1300047"}});
    fila("Lineas Facturas de Compra", {{"Numero", 1300002}, {"Linea", 3}, {"Articulo", "A1"}, {"Descripcion", "Suelta"},
                                       {"Cantidad", 1.0}, {"Precio", 10.0}, {"IVA", 21.0}});
    abre();
    // Works the totals out from the stored invoice, apart from the window, so that the screen can
    // be compared with it below. At 21 %: 100 × 0,975 + 20 × 0,90 + 10 = 97,50 + 18,00 + 10,00 =
    // 125,50. At 10 %: 33,33 × 0,975 = 32,49675, which rounds to 32,50.
    const TotalesDocumento guardado = calcula_totales_documento(1300002, "Facturas de Compra");
    ASSERT_EQ(guardado.tramos.size(), 2u);
    // unidades(2) gives the amount as a whole number of hundredths, so 12550 is 125,50 and the
    // comparison is exact.
    EXPECT_EQ(guardado.tramos[0].base_impresa.unidades(2), 12550);
    EXPECT_EQ(guardado.tramos[1].base_impresa.unidades(2), 3250);
    EXPECT_EQ(guardado.total.unidades(2), 18761);

    // Each note's discount row shows that note's own discount, with no rate of its own.
    for (const auto& [fila_pp, texto, importe_pp] : {std::tuple{4, "Dto. PP: 2,50% s/ 133,33", "3,33"},
                                                     std::tuple{7, "Dto. PP: 10,00% s/ 20,00", "2,00"}}) {
        // The first note takes rows 1 to 4 and the second rows 5 to 7, each ending in its discount
        // row. 2,5 % of 133,33 is 3,33 and 10 % of 20,00 is 2,00.
        EXPECT_TRUE(celda(fila_pp, col::Descripcion).startsWith(texto)) << celda(fila_pp, col::Descripcion).toStdString();
        EXPECT_EQ(celda(fila_pp, col::Precio), importe_pp);
        // An empty rate matters because the note's discount can cover lines at several rates, as
        // the 21 % and 10 % of the first one.
        EXPECT_EQ(celda(fila_pp, col::IVA), "");
    }
    const TotalesPantalla& t = w->rejilla()->lineas().totales();
    // How the labels fit together: 100 + 33,33 + 20 + 10 = 163,33; less 3,33 + 2,00 = 5,33 leaves
    // 158,00; VAT of 26,36 + 3,25 = 29,61 brings it to 187,61.
    const std::map<int, QString> etiquetas = {{1, "163,33"}, {3, "5,33"},  {4, "158,00"},
                                              {5, "158,00"}, {6, "29,61"}, {8, "187,61"}};
    for (const auto& [i, texto] : etiquetas) {
        // Both the figures held by the grid and the labels on screen are checked, so a label that
        // was not refreshed shows up apart from a wrong sum.
        EXPECT_EQ(t.etiqueta(i).toStdString(), texto.toStdString()) << "label " << i;
        EXPECT_EQ(importe(i).toStdString(), texto.toStdString()) << "label " << i;
    }
    EXPECT_EQ(t.total, total_documento_mostrado(guardado));
    QStringList bases;
    // Goes through all the rows, so an extra base, such as one made for a discount row without a
    // rate, would also fail the comparison.
    for (int f = 0; f < w->bases()->rowCount(); ++f) {
        QStringList fila;
        for (int k = 0; k < 3; ++k) fila << (w->bases()->item(f, k) ? w->bases()->item(f, k)->text() : QString());
        bases << fila.join(" | ");
    }
    EXPECT_EQ(bases, QStringList({"125,50 | 21 | 26,36", "32,50 | 10 | 3,25"}));
    // The percentage field shows the notes' discount over the lines' net at the discount
    // decimals, as the paper works it back from the exact amounts; saved, the header keeps that
    // and the figures stay the notes' own.
    EXPECT_EQ(campo(Campo::DescuentoPP)->text(), "3,27");
    teclea(Campo::Observaciones, "Revisada");
    ASSERT_TRUE(w->guardar()) << msg.textos_mostrados().join('|').toStdString();
    // From the exact discounts, 5,33325 / 163,33 is 3,265 %, which rounds to 3,27; from the
    // rounded 5,33 it would be 3,26. The comparison is in single precision because 3,27 has no
    // exact binary value.
    EXPECT_FLOAT_EQ(bd().valor_consulta("SELECT [Descuento PP] FROM [Cabecera Facturas de Compra] WHERE [Numero] = 1300002")
                        .toFloat(),
                    3.27f);
    // The stored 3,27 must not be applied to the lines: the total still comes from each note's own
    // discount, before and after the save.
    EXPECT_EQ(calcula_totales_documento(1300002, "Facturas de Compra").total, guardado.total);
}

TEST_F(VentanaFacCompras, AnotherCompanysInvoiceIsOnlyRead) {
    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        // The inner block ends the test's own use of the other company's file before the window
        // opens it.
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        fila(*otra, "Proveedores", {{"Codigo", 9}, {"Razon Social", "Proveedor de la otra"}});
        fila(*otra, "Cabecera Facturas de Compra", {{"Numero", 2500003}, {"Fecha", "2025-01-05"}, {"Proveedor", 9},
                                                    {"Moneda", 2}, {"Su Factura", "X-1"}});
        fila(*otra, "Lineas Facturas de Compra", {{"Numero", 2500003}, {"Linea", 1}, {"Articulo", "A1"},
                                                  {"Cantidad", 2.0}, {"Precio", 10.0}, {"IVA", 21.0}});
        otra->Close();
    }
    // abre() is not used here because the file and the number wanted have to be set before the
    // window loads.
    w = std::make_unique<frmFacCompras>();
    w->NombreDocumento = "Facturas de Compra";
    w->FicheroMDB = "02.MDB";
    w->setCodigoBusqueda("2500003");
    // The test makes no call to carga(): by the time the window is shown and its events have run,
    // it has loaded the invoice by itself.
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->windowTitle().endsWith(". [SOLO LECTURA. FICHERO 02.MDB]"));
    EXPECT_EQ(campo(Campo::SuNumero)->text(), "X-1");
    // Supplier 9 is stored in the other file, so this name shows that lookups follow the invoice's
    // company and not the one in use.
    EXPECT_EQ(w->nombre(4)->text(), "Proveedor de la otra");
    // 2 × 10,00 = 20,00, plus 21 % VAT of 4,20.
    EXPECT_EQ(importe(8), "24,20");
    EXPECT_FALSE(campo(Campo::Tercero)->isEnabled());
    EXPECT_FALSE(w->rejilla()->isEnabled());
    // Taken before the attempts and compared after them, so any write by the save or by the two
    // ways of adding a line would show.
    const QString antes = foto();
    EXPECT_FALSE(w->guardar());
    w->nuevo_articulo();
    QKeyEvent ctrl_n(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    // The key goes straight to the window, because the disabled grid cannot take it. The shortcut
    // needs its own check besides the direct call above.
    QApplication::sendEvent(w.get(), &ctrl_n);
    // The row count stays as it was for the single stored line, so neither attempt added one.
    EXPECT_EQ(w->rejilla()->modelo().filas(), 2);
    EXPECT_EQ(foto(), antes);
}

TEST_F(VentanaFacCompras, ArticleEntryTakesTheSuppliersTerms) {
    // Leaves a single row in the table of discounts, so the expected discounts depend on the cells
    // given here and nothing else.
    bd().Execute("DELETE FROM [Tabla Descuentos]");
    fila("Tabla Descuentos", {{"C30", 7.5}, {"C10", 1.0}});
    // Supplier 8 belongs to discount group 3, whose discount is the 7,5 in column "C30", and is
    // exempt, so its lines get a VAT rate of 0 although the article is taxed.
    fila("Proveedores", {{"Codigo", 8}, {"Razon Social", "Exento"}, {"Tabla Descuento", 3}, {"Impuestos", "E"}});
    // Supplier 8 is in slots 1 and 3 at different prices; the expected 4,00 shows that the first
    // matching slot wins, over both the 6,00 and the last price of 3,00. The minimum purchase of 6
    // becomes the quantity.
    fila("Articulos", {{"Referencia", "B1"}, {"Descripcion", "Artículo B1"}, {"Tipo Impuesto", 1},
                       {"Ultimo Precio Compra", 3.0}, {"Proveedor 1", 8}, {"Precio Compra Proveedor 1", 4.0},
                       {"Proveedor 3", 8}, {"Precio Compra Proveedor 3", 6.0}, {"Minimo Comprar", 6.0}});
    fila("Articulos", {{"Referencia", "B2"}, {"Descripcion", "Artículo B2"}, {"Tipo Impuesto", 1},
                       {"Ultimo Precio Compra", 3.0}, {"Proveedor 1", 7}, {"Precio Compra Proveedor 1", 0.0}});
    // A price of 0 here means no price, not a free article: the line keeps the base price of 3,00
    // and takes just the 5 % discount.
    fila("Precios Compra", {{"Articulo", "B2"}, {"Proveedor", 7}, {"Precio", 0.0}, {"Descuento", 5.0}});
    struct Caso {
        const char* que;
        QString proveedor, articulo;
        QStringList celdas;  // quantity, price, discount, VAT, surcharge
    } casos[] = {
        {"slot 1, minimum, group 3, exempt", "8", "B1", {"6,00", "4,00", "7,50", "0", "0"}},
        {"slot price 0 keeps the base; special discount", "7", "B2", {"1,00", "3,00", "5,00", "21", "0"}},
        {"the slot price of supplier 7, group 0 without its cell", "7", "A1", {"1,00", "10,00", "0,00", "21", "0"}},
    };
    abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // A new document for each case, with the supplier typed before the article, since the
        // terms are looked up when the article is entered.
        w->anadir();
        teclea(Campo::Tercero, c.proveedor);
        teclea_celda(1, col::Articulo, c.articulo);
        // The outer parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        EXPECT_EQ((QStringList{celda(1, col::Cantidad), celda(1, col::Precio), celda(1, col::Descuento),
                               celda(1, col::IVA), celda(1, col::RE)}),
                  c.celdas);
        w->cancelar();
    }
    w->anadir();
    teclea(Campo::Tercero, "7");
    // The work's name follows its code.
    fila("Obras", {{"Codigo", 5}, {"Nombre", "Obra Cinco"}});
    teclea_celda(1, col_compras::Obra, "5");
    EXPECT_EQ(celda(1, col_compras::NombreObra), "Obra Cinco");
    // An unknown code must clear the name, or the line would show the name of the work typed
    // before.
    teclea_celda(1, col_compras::Obra, "6");
    EXPECT_EQ(celda(1, col_compras::NombreObra), "");
    // F4 there searches the works.
    registra_ventana("frmBuscar", [] { return new BuscarFalsa; });
    // Its destructor empties the window registry on every way out of the test, including an ASSERT
    // that returns early, so the dialog registered here does not reach the next test.
    struct Limpia {
        ~Limpia() { borra_registro_ventanas(); }
    } limpia;
    LineasDocumento& l = w->rejilla()->lineas();
    // The column under the cursor decides which table is searched, so it has to be placed before
    // the search.
    l.fija_cursor(1, col_compras::Obra);
    EXPECT_TRUE(l.busqueda_habilitada());
    l.btnArtBuscar_Click();
    EXPECT_EQ(BuscarFalsa::tablas(), QStringList({"Obras"}));
    // The search puts code 5 in the cell's editor; Return accepts it and brings the name back
    // after the unknown code had cleared it.
    l.tecla_editor(Qt::Key_Return);
    EXPECT_EQ(celda(1, col_compras::NombreObra), "Obra Cinco");
    // The cells a purchase grid lacks are hidden and passed over.
    EXPECT_TRUE(w->rejilla()->isColumnHidden(col::Residuo));
    EXPECT_TRUE(w->rejilla()->isColumnHidden(col::PVP));
    teclea_celda(1, col::RE, "0");
    // Leaving the surcharge cell goes straight to the work, passing over the hidden columns
    // between them.
    EXPECT_EQ(l.columna(), col_compras::Obra);
    msg.responde(Respuesta::No);
    // The question about creating the article is answered No in advance, and the cell is typed
    // after that.
    teclea_celda(1, col::Articulo, "X99");
    EXPECT_EQ(msg.ultimo().texto, "El artículo con referencia X99 no existe.\n¿Desea darlo de alta?");
}

TEST_F(VentanaFacCompras, PaymentsOpenAndTheOutstandingAmountIsPaid) {
    // The function makes a new window on every opening, and the test deletes it once it has looked
    // at it.
    registra_ventana("frmRecibosPagos", [] { return new PagosFalsa; });
    struct Limpia {
        ~Limpia() { borra_registro_ventanas(); }
    } limpia;
    // The invoice comes to 4 × 10,00 = 40,00 plus 8,40 of VAT = 48,40. With 20,00 already paid,
    // 28,40 is left.
    fila("Cabecera Facturas de Compra", {{"Numero", 2500004}, {"Fecha", "2025-01-10"}, {"Proveedor", 7}, {"Moneda", 2}});
    fila("Lineas Facturas de Compra", {{"Numero", 2500004}, {"Linea", 1}, {"Articulo", "A1"}, {"Cantidad", 4.0},
                                       {"Precio", 10.0}, {"IVA", 21.0}});
    fila("Pagos a Proveedores", {{"Numero", 57}, {"Factura", 2500004}, {"Orden", 1}, {"Importe", 20.0},
                                 {"Vencimiento", "2025-02-09"}, {"Estado", "Pagado"}, {"Moneda", 2}});
    // A rectifying invoice's payment of the same number is not this invoice's.
    fila("Pagos a Proveedores", {{"Numero", 58}, {"Factura", 2500004}, {"Rectificativa", true}, {"Importe", 5.0}});
    abre();
    EXPECT_EQ(columna_pagos(0), QStringList({"57"}));
    // Counting the rectifying invoice's 5,00 as well would give 25,00 here and 23,40 below.
    EXPECT_EQ(importe(9), "20,00");
    EXPECT_EQ(importe(10), "28,40");

    // abre_pago() works on the current row of the list, so one has to be chosen first.
    w->pagos()->setCurrentIndex(w->pagos()->model()->index(0, 0));
    w->abre_pago();
    ASSERT_NE(PagosFalsa::ultima(), nullptr);
    EXPECT_EQ(PagosFalsa::ultima()->codigo, "57");
    EXPECT_EQ(PagosFalsa::ultima()->documento, "Pagos a Proveedores");
    // Deleting the window sets ultima() back to null, so the next check cannot pass on this old
    // one.
    delete PagosFalsa::ultima();

    w->pagar_pendiente();
    PagosFalsa* p = PagosFalsa::ultima();
    ASSERT_NE(p, nullptr);
    // Payments 57 and 58 exist, so the new one is 59. The rectifying payment counts for the
    // numbering although it does not count for the amount.
    EXPECT_EQ(p->alta, "59");
    EXPECT_EQ(p->campo(1), "28,40");
    EXPECT_EQ(p->campo(3), "7");
    EXPECT_EQ(p->campo(9), "2");
    EXPECT_EQ(p->campo(10), "Pago Factura nº 2500004 del 10-01-2025");
    EXPECT_EQ(p->campo(12), "Banco Siete");
    EXPECT_EQ(p->campo(14), "00000");
    // Set by the purchase window, since the combo starts at "Pagado".
    EXPECT_EQ(p->findChild<QComboBox*>("comEstado")->currentText(), "Pendiente");
    delete p;

    // Paid meanwhile at another workstation: what is stored decides, not what the screen still shows.
    fila("Pagos a Proveedores", {{"Numero", 59}, {"Factura", 2500004}, {"Orden", 2}, {"Importe", 28.4},
                                 {"Vencimiento", "2025-02-09"}, {"Estado", "Pagado"}, {"Moneda", 2}});
    // The label has not been refreshed after the payment stored behind its back, which is the
    // situation wanted here.
    EXPECT_EQ(importe(10), "28,40");
    msg.limpia();
    w->pagar_pendiente();
    // No window may open: paying the 28,40 on screen would pay it twice. The message gives the
    // stored sum, 20,00 + 28,40 = 48,40.
    EXPECT_EQ(PagosFalsa::ultima(), nullptr);
    EXPECT_EQ(msg.ultimo().texto, "Esta Factura de Compra no tiene nada pendiente de pago: sus pagos suman 48,40 de un "
                                  "total de 48,40 y ninguno está «Pendiente».");
}

// A paid invoice reads paid whatever field of its header the user goes through: the list keeps
// its stored payments (a plan laid out again would hide them and show the whole total pending).
TEST_F(VentanaFacCompras, APaidInvoiceKeepsItsStoredPaymentsWhenItsHeaderFieldsAreLeft) {
    // A total of 48,40 covered by one paid payment of the same amount, so label 9 must equal the
    // total and label 10 must be zero.
    fila("Cabecera Facturas de Compra", {{"Numero", 2500004}, {"Fecha", "2025-01-10"}, {"Proveedor", 7}, {"Moneda", 2}});
    fila("Lineas Facturas de Compra", {{"Numero", 2500004}, {"Linea", 1}, {"Articulo", "A1"}, {"Cantidad", 4.0},
                                       {"Precio", 10.0}, {"IVA", 21.0}});
    fila("Pagos a Proveedores", {{"Numero", 57}, {"Factura", 2500004}, {"Orden", 1}, {"Importe", 48.4},
                                 {"Vencimiento", "2025-02-09"}, {"Estado", "Pagado"}, {"Moneda", 2}});
    abre();
    // These fields take part in the payment plan through the total, the start date or the terms,
    // so leaving them could lay it out again.
    for (const Campo c : {Campo::Retencion, Campo::DescuentoPP, Campo::Fecha, Campo::Tercero, Campo::FormaPago}) {
        SCOPED_TRACE(static_cast<int>(c));
        // Through the field as a user tabs through it, typing nothing.
        QLineEdit* e = campo(c);
        w->activateWindow();
        e->setFocus(Qt::TabFocusReason);
        QTest::keyClick(e, Qt::Key_Tab);
        // Leaves the field explicitly as well, so its leaving code runs even if the Tab key did
        // not move the focus.
        sale_de(e);
        // 57 is the number of the stored payment.
        EXPECT_EQ(columna_pagos(0), QStringList({"57"}));
        EXPECT_EQ(importe(9), "48,40");
        EXPECT_EQ(importe(10), "0,00");
    }
    msg.limpia();
    w->pagar_pendiente();
    EXPECT_EQ(msg.ultimo().texto, "Esta Factura de Compra no tiene nada pendiente de pago: sus pagos suman 48,40 de un "
                                  "total de 48,40 y ninguno está «Pendiente».");
}

TEST_F(VentanaFacCompras, ListTabAndNotesWords) {
    fila("Cabecera Notas de Compra", {{"Numero", 2500002}, {"Fecha", "2025-01-08"}, {"Proveedor", 7}, {"Moneda", 2},
                                      {"Su Nota", "N-7"}});
    // A note without a date and with a supplier that does not exist, to see that the list still
    // gives it a row.
    fila("Cabecera Notas de Compra", {{"Numero", 2500003}, {"Proveedor", 99}, {"Moneda", 2}});
    abre("Notas de Compra");
    EXPECT_EQ(w->etiqueta(3)->text(), "Su Nº Nota:");
    w->primero();
    EXPECT_EQ(campo(Campo::SuNumero)->text(), "N-7");
    w->pestanas()->setCurrentIndex(1);
    // The list is filled when its tab is opened; the lines below need it loaded.
    ASSERT_TRUE(w->lista_cargada());
    QTreeView* l = w->lista();
    EXPECT_EQ(cabecera_de(l, 3), "Su Nº Nota:");
    ASSERT_EQ(l->model()->rowCount(), 2);
    EXPECT_EQ(fila_de(l, 0), (QStringList{"2500002", "08-01-2025", "7. Suministros Siete", "N-7"}));
    // The code is kept in front of the warning, so the user can still see which supplier is
    // missing.
    EXPECT_EQ(fila_de(l, 1).value(2), "99.  ¡¡ NO EXISTE !! ");
    // The document on screen is the one selected, and a click shows another.
    EXPECT_EQ(fila_actual(l), 0);
    // Emits the signal of a click directly, so no position on screen has to be worked out.
    emit l->clicked(l->model()->index(1, 0));
    EXPECT_EQ(campo(IndiceContador)->text(), "00003");
    // A number gone meanwhile.
    bd().Execute("DELETE FROM [Cabecera Notas de Compra] WHERE [Numero] = 2500002");
    // The list still has the row of the deleted note. The message is made from that row's texts,
    // as the record itself can no longer be read, and the note on screen stays.
    emit l->clicked(l->model()->index(0, 0));
    EXPECT_EQ(msg.ultimo().texto, "No se encontró el Nota de Compra2500002 - 08-01-2025");
    EXPECT_EQ(campo(IndiceContador)->text(), "00003");
}

TEST_F(VentanaFacCompras, ListTabKeepsTheHeadingsSortAndFollowsTheShownInvoice) {
    // The supplier's numbers C, A, B do not follow the order of the invoices, so sorting by them
    // gives an order that differs from that of the numbers both ways.
    for (const auto& [numero, su] : std::vector<std::pair<int, QString>>{{2400001, "C"}, {2400002, "A"}, {2400003, "B"}})
        fila("Cabecera Facturas de Compra",
             {{"Numero", numero}, {"Fecha", "2024-02-03"}, {"Proveedor", 7}, {"Moneda", 2}, {"Su Factura", su}});
    abre();
    w->show();
    QApplication::processEvents();
    w->ultimo();
    w->pestanas()->setCurrentIndex(1);
    QTreeView* l = w->lista();
    // Puts series and counter together again, as in "24" + "00003", to compare them with the full
    // number in column 0 of the list.
    const auto mostrada = [&] { return campo(IndiceSerie)->text() + campo(IndiceContador)->text(); };
    const auto marcada = [&] { return fila_de(l, fila_actual(l)).value(0); };
    EXPECT_EQ(columna_de(l, 0), (QStringList{"2400001", "2400002", "2400003"}));
    EXPECT_EQ(marcada(), "2400003");

    // A heading sorts by its texts, then the other way; the shown invoice stays the marked row.
    pulsa_cabecera(l, 3);
    // A, B, C belong to 2400002, 2400003 and 2400001. The second press gives the exact reverse.
    EXPECT_EQ(columna_de(l, 0), (QStringList{"2400002", "2400003", "2400001"}));
    EXPECT_EQ(l->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    pulsa_cabecera(l, 3);
    EXPECT_EQ(columna_de(l, 0), (QStringList{"2400001", "2400003", "2400002"}));
    EXPECT_EQ(l->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Sorting moves the rows, so the mark has to follow the invoice and not the row number.
    EXPECT_EQ(marcada(), "2400003");

    // The keys move the mark only; Enter opens the marked invoice.
    QTest::keyClick(l, Qt::Key_Down);
    // In the descending order the row below 2400003 is 2400002: the mark is there now while the
    // window still shows the former invoice.
    EXPECT_EQ(mostrada(), "2400003");
    QTest::keyClick(l, Qt::Key_Return);
    EXPECT_EQ(mostrada(), "2400002");
    EXPECT_EQ(marcada(), "2400002");

    // A new invoice goes to its place in that order and is marked; deleted, its row goes and the
    // invoice shown instead is marked.
    factura_nueva();
    ASSERT_TRUE(w->guardar());
    const QString nueva = mostrada();
    // The new invoice's "F-118" comes after "C", so in descending order it goes to the top rather
    // than to the end.
    EXPECT_EQ(columna_de(l, 0), (QStringList{nueva, "2400001", "2400003", "2400002"}));
    EXPECT_EQ(marcada(), nueva);
    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::No);
    w->eliminar();
    EXPECT_EQ(columna_de(l, 0), (QStringList{"2400001", "2400003", "2400002"}));
    // Which invoice is shown after the deletion is left open; what matters is that it is another
    // one and that the list marks the same.
    EXPECT_NE(mostrada(), nueva);
    EXPECT_EQ(marcada(), mostrada());
}

TEST_F(VentanaFacCompras, AFailedSaveOrDeleteWritesNothingAndKeepsTheScreen) {
    abre();
    factura_nueva();
    // Makes the save fail with an error of its own, so that what is undone can be checked without
    // damaging the database.
    w->logica().fija_fallo_prueba([] { throw ErrorTarnex(3000, "Fallo de prueba"); });
    const QString antes = foto();
    msg.limpia();
    EXPECT_FALSE(w->guardar());
    // The error reaches the user as a message and the caller as false; it does not leave guardar()
    // as an exception.
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3000")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(foto(), antes);
    // The window is still creating the invoice and keeps its lines, so the user can try again
    // without typing.
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(celda(1, col::Articulo), "A1");
    EXPECT_FALSE(ultima_linea_log().contains("CREACION"));

    w->logica().fija_fallo_prueba(nullptr);
    // The same screen is saved once the failure is removed, which shows that the failed try left
    // nothing in the way, such as a number already taken.
    ASSERT_TRUE(w->guardar());
    // Set again after the good save, this time to make the deletion fail. Both questions are
    // answered Yes, so the payments are part of what has to be kept.
    w->logica().fija_fallo_prueba([] { throw ErrorTarnex(3000, "Fallo de prueba"); });
    const QString guardada = foto();
    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::Si);
    w->eliminar();
    EXPECT_EQ(foto(), guardada);
    EXPECT_EQ(campo(IndiceContador)->text(), "00001");
}

TEST_F(VentanaFacCompras, DuplicateAndRectifyingCopyOfTheStoredInvoice) {
    abre();
    factura_nueva();
    ASSERT_TRUE(w->guardar());
    ASSERT_DOUBLE_EQ(articulo("Stock"), 14);
    // Without "C82" no copy is made.
    estado().UsuarioActual = "luis";
    // "luis" may modify but not create, so the refusal is tied to the right to create and not to a
    // lack of rights in general.
    w->duplicar();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual luis no tiene acceso a esta opción.");
    estado().UsuarioActual = "ana";

    msg.responde_texto(QString("2500002"));
    msg.responde(Respuesta::No);
    // Two answers are used: the number of the copy and No to the question that follows. With No
    // the window stays on the original, as the counter 00001 shows below.
    w->duplicar();
    EXPECT_EQ(msg.ultimo().titulo, "Nuevo Documento");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]").toInt(), 2);
    // The copy brings its stock in as a save does.
    EXPECT_DOUBLE_EQ(articulo("Stock"), 18);
    // The log names the invoice copied from, 2500001, and not the new number.
    EXPECT_TRUE(ultima_linea_log().endsWith(";DUPLICADO Factura de Compra N. 2500001")) << ultima_linea_log().toStdString();
    EXPECT_EQ(campo(IndiceContador)->text(), "00001");

    msg.responde_texto(QString("1300001"));
    msg.responde(Respuesta::No);
    w->convertir_rectificativa();
    // Makes sure that there are two messages before counting back from the end: the last is the
    // question answered No, and the one before it asks for the number.
    ASSERT_GE(msg.registro().size(), 2u);
    EXPECT_EQ(msg.registro()[msg.registro().size() - 2].texto,
              "Introduzca la serie y el número de la nueva Factura Rectificativa de Compra");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Cabecera Facturas Rectificativas de Compra] WHERE [Numero] = 1300001").toInt(), 1);
    // Credited whole now: a second rectification is refused before its number is asked.
    const std::size_t antes = msg.registro().size();
    w->convertir_rectificativa();
    // Exactly one more message, the refusal: had the number been asked first, there would be two.
    ASSERT_EQ(msg.registro().size(), antes + 1);
    EXPECT_EQ(msg.ultimo().texto, "La factura nº 25/00001 ya está rectificada por la factura rectificativa nº 13/00001: otra "
                                  "rectificativa completa la abonaría dos veces.\nNo se ha generado ningún documento.");
}

TEST_F(VentanaFacCompras, SupplierNoteRiskAndTerms) {
    // The warning about risk depends on this setting, so it is turned on before the supplier is
    // typed.
    estado().AvisoRiesgo = true;
    // Supplier 9 is owed one invoice of 121,00.
    fila("Proveedores", {{"Codigo", 9}, {"Razon Social", "Nueve"}, {"Aviso", "Llamar antes"}, {"Portes", "P"},
                         {"Descuento PP", 2.5}, {"Forma de Pago", 3}, {"Tabla Descuento", 4}, {"Impuestos", "R"}});
    fila("Cabecera Facturas de Compra", {{"Numero", 2400001}, {"Fecha", "2024-05-01"}, {"Proveedor", 9}, {"Moneda", 2}});
    fila("Lineas Facturas de Compra", {{"Numero", 2400001}, {"Linea", 1}, {"Cantidad", 1.0}, {"Precio", 100.0},
                                       {"IVA", 21.0}});
    abre();
    // The messages are compared as a whole list, so both their order and the absence of others are
    // checked. The note comes before the risk.
    struct Caso {
        const char* que;
        // A QVariant because the field may be null: the third case stores no amount, which counts
        // as a maximum of 0,00 and so gives the warning.
        QVariant riesgo;
        QStringList mensajes;
    } casos[] = {
        {"balance equal to the risk", 121.0, {"AVISO: Llamar antes"}},
        {"one unit over it", 120.0,
         {"AVISO: Llamar antes", "Riesgo máximo superado.\nRiesgo máximo del proveedor: 120,00\nSaldo actual del proveedor: 121,00"}},
        {"no risk amount", QVariant(), {"AVISO: Llamar antes", "Riesgo máximo superado.\nRiesgo máximo del proveedor: 0,00\nSaldo actual del proveedor: 121,00"}},
    };
    // The limit itself is allowed: owing 121,00 with a risk of 121,00 gives no warning, and with
    // 120,00 it does.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        bd().Execute("UPDATE [Proveedores] SET [Riesgo] = ? WHERE [Codigo] = 9", {c.riesgo});
        w->anadir();
        // Cleared after anadir(), so the list holds just what typing the supplier brings up.
        msg.limpia();
        teclea(Campo::Tercero, "9");
        EXPECT_EQ(msg.textos_mostrados(), c.mensajes);
        EXPECT_EQ(msg.ultimo().titulo, "Proveedor 9. Nueve");
        w->cancelar();
    }
    // The terms come with the supplier; the lines entered from then on take its group and regime.
    w->anadir();
    teclea(Campo::Tercero, "9");
    // The supplier's "P" selects "Pagados"; "Debidos" is what a document without a supplier shows.
    EXPECT_EQ(w->portes()->currentText(), "Pagados");
    EXPECT_EQ(campo(Campo::DescuentoPP)->text(), "2,50");
    EXPECT_EQ(campo(Campo::FormaPago)->text(), "3");
    EXPECT_EQ(w->tabla_descuento_proveedor(), 4);
    EXPECT_EQ(w->impuestos_proveedor(), "R");
    // No supplier: the terms go back to none and the plan empties.
    teclea(Campo::Tercero, "");
    EXPECT_EQ(w->portes()->currentText(), "Debidos");
    EXPECT_EQ(campo(Campo::DescuentoPP)->text(), "0");
    EXPECT_EQ(campo(Campo::FormaPago)->text(), "");
    EXPECT_EQ(w->pagos()->model()->rowCount(), 0);
    // "I" is the regime without a supplier. If the former "R" remained, lines entered next would
    // still be taxed as those of supplier 9.
    EXPECT_EQ(w->impuestos_proveedor(), "I");
}

TEST_F(VentanaFacCompras, F4OnThePromptPaymentDiscountOffersSuccessiveDiscounts) {
    registra_ventana("frmDescuentosSucesivos", [] { return new DescuentosFalsa; });
    struct Limpia {
        ~Limpia() { borra_registro_ventanas(); }
    } limpia;
    abre();
    // Gives the dialog something to work on: a gross of 40,00 with 4,00 of line discounts.
    factura_nueva();
    w->show();
    QApplication::processEvents();
    campo(Campo::DescuentoPP)->setFocus();
    QTest::keyClick(campo(Campo::DescuentoPP), Qt::Key_F4);
    // The dialog gets the gross and the line discounts apart, not the net of 36,00. The extra
    // parentheses keep the commas of the pair away from the macro.
    EXPECT_EQ(DescuentosFalsa::ultima_dada(), (std::pair<QString, QString>{"40,00", "4,00"}));
    // The answer replaces the content of the field the key was pressed in.
    EXPECT_EQ(campo(Campo::DescuentoPP)->text(), "19");
}

TEST_F(VentanaFacCompras, RibbonOpensTheWindowByName) {
    // The program's registration, as the main window's commands find it; gone again afterwards.
    registra_documentos();
    struct Limpia {
        ~Limpia() { borra_registro_ventanas(); }
    } limpia;
    // Declared after the cleaner, so it is destroyed before it: the window is gone by the time the
    // registry is emptied.
    std::unique_ptr<QWidget> v(crea_ventana("frmFacCompras"));
    // Fails both when the name is not registered and gives null, and when it gives a window of
    // another class. The cast below relies on this check.
    ASSERT_NE(qobject_cast<frmFacCompras*>(v.get()), nullptr);
    // Set by property name, as a caller that knows the window only as a QWidget has to do, and
    // before carga(), which needs it.
    fija_propiedad(v.get(), "NombreDocumento", QString("Notas de Compra"));
    static_cast<frmFacCompras*>(v.get())->carga();
    EXPECT_EQ(v->windowTitle(), "Notas de Compra");
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_frm_fac_compras.moc"
