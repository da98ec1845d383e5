// Registering a supplier's pending delivery notes through the supplier-invoicing window,
// offscreen: the proposal, the lists and their sums, the payments planned, the invoice written
// with its reference lines, marks and payments, and the checks that write nothing.
#include "ListaPrueba.h"
#include "../EmpresaDocumentos.h"
#include "documents/compras/VentanaCompras.h"

#include "BaseDatosPrueba.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/compras/RegistroAlbaranesCompra.h"
#include "documents/compras/frmFacturarProveedor.h"
#include "documents/modelo/CamposDocumento.h"
#include "ui/controls/ACPRibbon.h"

#include <QApplication>
#include <cstdlib>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// Drives the supplier-invoicing window through its fields, lists and buttons, and in some tests
// calls the registering functions beneath it directly. SetUp fixes the clock, two users with
// different rights, a three-part payment method and pending notes, and the expected numbers and
// amounts derive from these rows. A typical test calls abre, prepara and elige, then registrar,
// and compares labels, messages and tables. The order matters: the supplier fills the available
// list, and notes can be moved only after that. The window is held in w, which turns null when the
// window destroys itself.
class RegistroAlbaranes : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        auto u = crea_usuarios();
        // The two users differ in their rights: "ana" can start an invoice and search, "pepe" is
        // refused both.
        inserta_usuario(*u, "ana", {"C51", "C81", "C82"});
        inserta_usuario(*u, "pepe", {"C81"});
        estado().UsuarioActual = "ana";
        // The percentages add up to 100 but are uneven, so the tests can see where the rounding
        // remainder goes.
        fila("Formas de Pago", {{"Codigo", 5}, {"Nombre", "30-60-90"}, {"Numero Pagos", 3}, {"Dias Pago 1", 30},
                                {"Dias Pago 2", 60}, {"Dias Pago 3", 90}, {"Porcentaje Pago 1", 33.33},
                                {"Porcentaje Pago 2", 33.33}, {"Porcentaje Pago 3", 33.34}});
        fila("Proveedores", {{"Codigo", 7}, {"Razon Social", "Suministros Siete"}, {"Forma de Pago", 5}});
        fila("Proveedores", {{"Codigo", 8}, {"Razon Social", "Otro"}, {"Forma de Pago", 5}});
        const struct {
            qint32 numero;
            double precio, iva;
        } notas[] = {{2400003, 100, 21}, {2400005, 50, 21}, {2400007, 10, 0}};
        for (const auto& n : notas)
            documento("Albaranes de Compra", n.numero, V{{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 1)}},
                      {{"A1", 1, n.precio, 0, n.iva, 0}});
        // A note of another supplier, which must not turn up in the lists of supplier 7.
        documento("Albaranes de Compra", 2400009, V{{"Proveedor", 8}}, {{"A1", 1, 5, 0, 21, 0}});
        // Takes counter 11, so the window proposes 00012 and the tests look for invoice 2400012.
        documento("Facturas de Compra", 2400011, V{{"Proveedor", 7}}, {});
        // The highest payment number so far; payments made by a register start at 158.
        fila("Pagos a Proveedores", {{"Numero", 157}, {"Proveedor", 7}, {"Importe", 1.0}});
    }
    void TearDown() override {
        // The window goes before the base fixture is torn down. If it has already closed itself
        // the pointer is null, and deleting null does nothing.
        delete w.data();
        PruebaDocumentos::TearDown();
    }

    frmFacturarProveedor& abre() {
        w = new frmFacturarProveedor;
        w->show();
        QCoreApplication::processEvents();
        return *w;
    }
    static const ClaseDocumento& facturas() { return *clase_documento(documentos::FacturasCompra); }
    QLineEdit* campo(int i) { return w->findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(i)); }
    // A field by its model name, where the purchase field table places it, and the name beside it.
    QLineEdit* campo(Campo c) { return w->findChild<QLineEdit*>(def_campo(facturas(), c)->control); }
    QString nombre(Campo c) {
        return w->findChild<QLabel*>(QStringLiteral("etiNombre(%1)").arg(def_campo(facturas(), c)->indice))->text();
    }
    QString etiqueta(int i) { return w->findChild<QLabel*>(QStringLiteral("etiImportes(%1)").arg(i))->text(); }
    QTableView* lista(const char* nombre) { return w->findChild<QTableView*>(nombre); }
    QStringList numeros(const char* nombre) { return columna_de(lista(nombre), 0); }
    // The row made current, as a click on it leaves it.
    static void pon_actual(QTableView* g, int f) {
        // Sets both the current row and the selection, so a move that reads either one finds the
        // same note.
        g->selectionModel()->setCurrentIndex(g->model()->index(f, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    void escribe(int i, const QString& texto) {
        campo(i)->setText(texto);
        // QLineEdit doesn't emit editingFinished when setText is called, so it is emitted by hand;
        // without it the window would not react as it does when the user leaves the field.
        emit campo(i)->editingFinished();
    }
    void escribe(Campo c, const QString& texto) { escribe(indice_compras(c), texto); }
    // "&Añadir" and supplier 7.
    void prepara() {
        // The new invoice has to be started first; the supplier code then loads that supplier's
        // pending notes.
        w->anadir();
        escribe(Campo::Tercero, "7");
    }
    // Moves the available note of that number.
    void elige(const QString& numero) {
        const int f = numeros("gridAlbaranesDisponibles").indexOf(numero);
        // A failed ASSERT leaves only this helper, not the calling test, but it keeps a row of -1
        // from being made current.
        ASSERT_GE(f, 0) << numero.toStdString();
        pon_actual(lista("gridAlbaranesDisponibles"), f);
        w->agregar();
    }
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p); }
    // Returns just the first column of the rows, so queries that need several values join them
    // into one text with ||.
    QStringList filas(const QString& sql) {
        QStringList r;
        auto rs = bd().OpenRecordset(sql, TipoRecordset::Dinamico);
        for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString();
        return r;
    }
    QString ultima_linea_log() {
        QFile f(ruta("LOG"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        // Empty parts are skipped because the text ends in a line break; otherwise the last entry
        // would be empty.
        const QStringList l = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        return l.isEmpty() ? QString() : l.last();
    }

    // A guarded pointer, since the window can destroy itself on leaving; a plain pointer would
    // dangle in TearDown.
    QPointer<frmFacturarProveedor> w;
};

TEST_F(RegistroAlbaranes, TheWindowOpensByName) {
    registra_documentos();
    // The caller owns the window that the registry creates, so it is held in a unique_ptr and not
    // in w.
    std::unique_ptr<QWidget> v(crea_ventana("frmFacturarProveedor"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), "Registrar Albaranes de un Proveedor");
}

TEST_F(RegistroAlbaranes, RegisteringTwoNotesWritesTheInvoiceMarksThemAndPlansThePayments) {
    abre();
    prepara();
    EXPECT_EQ(campo(IndiceSerie)->text(), "24");
    // The next counter after the existing invoice 2400011.
    EXPECT_EQ(campo(IndiceContador)->text(), "00012");
    EXPECT_EQ(campo(Campo::Fecha)->text(), "15-03-2024");
    EXPECT_EQ(w->findChild<QComboBox*>("comPortes")->currentText(), "Debidos");
    // The note of supplier 8 stays out, and the rest come in number order.
    EXPECT_EQ(numeros("gridAlbaranesDisponibles"), QStringList({"2400003", "2400005", "2400007"}));
    // The sum of the available notes with tax: 121,00 + 60,50 + 10,00.
    EXPECT_EQ(etiqueta(1), "191,50");
    // The rows alternate their colours, and a note keeps its own when it moves.
    const auto color = [&](const char* g, int f) {
        return lista(g)->model()->index(f, 4).data(Qt::BackgroundRole).value<QColor>();
    };
    // Remembered before the move: the colour belongs to the note and is compared again in the
    // other list.
    const QColor segunda = color("gridAlbaranesDisponibles", 1);
    EXPECT_NE(color("gridAlbaranesDisponibles", 0), segunda);
    EXPECT_TRUE(lista("gridAlbaranesDisponibles")->isColumnHidden(2));

    elige("2400003");
    elige("2400005");
    EXPECT_EQ(color("gridAlbaranesSeleccionados", 1), segunda);
    EXPECT_EQ(lista("gridAlbaranesSeleccionados")->model()->index(1, 4).data(Qt::TextAlignmentRole).toInt() &
                  Qt::AlignRight,
              int(Qt::AlignRight));
    // Only the untaxed note of 10,00 is left on the available side; the chosen two make 121,00 +
    // 60,50.
    EXPECT_EQ(etiqueta(1), "10,00");
    EXPECT_EQ(etiqueta(8), "181,50");
    auto* pagos = w->findChild<QTreeView*>("lvPagos");
    ASSERT_EQ(pagos->model()->rowCount(), 3);
    EXPECT_EQ(pagos->model()->headerData(1, Qt::Horizontal).toString(), "Vencimiento");
    QStringList plan;
    for (int i = 0; i < 3; ++i)
        plan << pagos->model()->index(i, 1).data().toString() + " " + pagos->model()->index(i, 2).data().toString();
    // 33,33 % of 181,50 is 60,49 after rounding, twice. The last payment takes what is left,
    // 181,50 - 120,98 = 60,52, where its own 33,34 % would give 60,51 and lose a cent. The dates
    // are 30, 60 and 90 days after the invoice date.
    EXPECT_EQ(plan, QStringList({"14-04-2024 60,49", "14-05-2024 60,49", "13-06-2024 60,52"}));

    ASSERT_TRUE(w->registrar());
    EXPECT_EQ(msg.ultimo().texto, "Factura de Compra nº 24/00012 creada correctamente.");
    // The invoice holds one reference line for a note, "ALBARAN" and its number, instead of copies
    // of the note's article lines.
    EXPECT_EQ(filas("SELECT [Articulo] FROM [Lineas Facturas de Compra] WHERE [Numero] = 2400012 ORDER BY [Linea]"),
              QStringList({"ALBARAN2400003", "ALBARAN2400005"}));
    // COALESCE is needed because joining a null with || makes the whole text null; the note that
    // was left out would then read as empty instead of "2400007:0:".
    EXPECT_EQ(filas("SELECT [Numero] || ':' || COALESCE([Facturado], 0) || ':' || COALESCE([Documento], '') FROM "
                    "[Cabecera Albaranes de Compra] WHERE [Proveedor] = 7 ORDER BY [Numero]"),
              QStringList({"2400003:1:En Factura Compra nº 2400012", "2400005:1:En Factura Compra nº 2400012",
                           "2400007:0:"}));
    EXPECT_EQ(filas("SELECT [Numero] || '/' || [Orden] || '/' || [Descripcion] FROM [Pagos a Proveedores] "
                    "WHERE [Factura] = 2400012 ORDER BY [Numero]"),
              QStringList({"158/1/Pago Factura Compra nº 24/00012 del 15-03-2024",
                           "159/2/Pago Factura Compra nº 24/00012 del 15-03-2024",
                           "160/3/Pago Factura Compra nº 24/00012 del 15-03-2024"}));
    EXPECT_TRUE(ultima_linea_log().endsWith("CREACION Factura de Compra N. 2400012"));
    // Registering moves no stock: the reference lines bring no articles in.
    EXPECT_DOUBLE_EQ(valor("SELECT COALESCE(SUM([Stock]), 0) FROM [Articulos]").toDouble(), 0);
    // The window waits for the next "&Añadir"; only the third note is still pending.
    EXPECT_FALSE(w->creando());
    EXPECT_FALSE(campo(Campo::Tercero)->isEnabled());
    // Goes through the ribbon's signal rather than calling anadir, so the connection between
    // button and window is tested too.
    emit w->findChild<ACPRibbon*>()->ButtonClick("0", "&Añadir");
    EXPECT_TRUE(w->creando());
    escribe(Campo::Tercero, "7");
    EXPECT_EQ(numeros("gridAlbaranesDisponibles"), QStringList({"2400007"}));
}

// A supplier without a payment method: the invoice is made without payments, and says why as the
// purchase invoice window does.
TEST_F(RegistroAlbaranes, AnInvoiceThatMakesNoPaymentSaysSo) {
    bd().Execute("UPDATE [Proveedores] SET [Forma de Pago] = 0 WHERE [Codigo] = 7");
    abre();
    prepara();
    elige("2400003");
    // Drops the messages of the earlier steps, so the list below holds only what registrar says,
    // in order.
    msg.limpia();
    ASSERT_TRUE(w->registrar());
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Factura de Compra nº 24/00012 creada correctamente.",
                           "El documento no tiene forma de pago: no se ha creado ningún pago. Indique la forma de "
                           "pago del proveedor o cree el pago en «Pagos a Proveedores»."}));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Pagos a Proveedores] WHERE [Factura] = 2400012").toInt(), 0);
    // The missing payment method holds back the payments only; the reference line is written all
    // the same.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Lineas Facturas de Compra] WHERE [Numero] = 2400012").toInt(), 1);
}

// Two notes of 0,16 each make an invoice of 0,31 (its lines are taxed together): the window
// shows 0,31 and plans its payments from it, and the invoice stores that plan as shown.
TEST_F(RegistroAlbaranes, TheInvoiceOfNotesThatRoundApartShowsAndPaysItsOwnTotal) {
    fila("Proveedores", {{"Codigo", 9}, {"Razon Social", "Céntimos"}, {"Forma de Pago", 5}});
    // The net 0,125 rounds to 0,13 and its tax to 0,03, so a note alone is 0,16 and two would add
    // up to 0,32. Taxed together, the net is 0,26 and the tax 0,0546, rounded to 0,05: 0,31.
    for (qint32 n : {2400021, 2400022})
        documento("Albaranes de Compra", n, V{{"Proveedor", 9}, {"Fecha", QDate(2024, 3, 1)}}, {{"A1", 1, 0.125, 0, 21, 0}});
    abre();
    w->anadir();
    escribe(Campo::Tercero, "9");
    w->agregar_todos();
    EXPECT_EQ(etiqueta(3), "0,26");
    EXPECT_EQ(etiqueta(4), "0,05");
    EXPECT_EQ(etiqueta(8), "0,31");
    const auto pagos = [&] {
        auto* lista = w->findChild<QTreeView*>("lvPagos");
        QStringList r;
        for (int i = 0; i < lista->model()->rowCount(); ++i) r << lista->model()->index(i, 2).data().toString();
        return r;
    };
    // A third of 0,31 rounds to 0,10, and the last payment takes the remaining 0,11. A plan made
    // from 0,32 would end in 0,12.
    EXPECT_EQ(pagos(), QStringList({"0,10", "0,10", "0,11"}));
    EXPECT_EQ(etiqueta(10), "0,00");
    ASSERT_TRUE(w->registrar());
    // Formats the amounts in SQL to two decimals, so the comparison doesn't depend on how a double
    // is turned into text.
    EXPECT_EQ(filas("SELECT printf('%.2f', [Importe]) FROM [Pagos a Proveedores] WHERE [Factura] = 2400012 ORDER BY [Orden]"),
              QStringList({"0.10", "0.10", "0.11"}));
}

// The checks before anything is written, one table: the message shown and that no invoice
// 2400012 exists afterwards.
TEST_F(RegistroAlbaranes, ChecksBeforeRegisteringWriteNothing) {
    // The action in prepara runs after two notes have been chosen and just before registrar, so it
    // plays either a user's slip or another workstation writing in between.
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        const char* mensaje;
    };
    // The actions capture the fixture and look w up only when they run, so they act on the window
    // opened in that pass and not on an earlier one.
    const Caso casos[] = {
        {"no number", [this] { campo(IndiceContador)->clear(); }, "Número:. Campo a rellenar obligatorio."},
        {"no supplier", [this] { campo(Campo::Tercero)->clear(); }, "Proveedor:. Campo a rellenar obligatorio."},
        {"a date that is no date", [this] { escribe(Campo::Fecha, "31-02-2024"); }, "Fecha incorrecta."},
        {"no note", [this] { w->quitar_todos(); }, "No hay ningún albarán de compra seleccionado para registrar."},
        {"number taken meanwhile",
         [this] { documento("Facturas de Compra", 2400012, V{{"Proveedor", 8}}, {}); }, "Este número ya existe."},
        {"note registered meanwhile",
         [this] { bd().Execute("UPDATE [Cabecera Albaranes de Compra] SET [Facturado] = 1 WHERE [Numero] = 2400005"); },
         "El albarán de compra nº 24/00005 ya lo ha registrado otro puesto.\nNo se ha registrado la factura."},
    };
    for (const Caso& c : casos) {
        // Adds the case name to a failure message; without it the failures of the loop would look
        // alike.
        SCOPED_TRACE(c.nombre);
        // Two cases leave rows behind: a taken 2400012 and a note marked as invoiced. Without
        // these resets the next pass would be offered 00013 or miss a note.
        bd().Execute("DELETE FROM [Cabecera Facturas de Compra] WHERE [Numero] = 2400012");
        bd().Execute("UPDATE [Cabecera Albaranes de Compra] SET [Facturado] = 0");
        abre();
        prepara();
        elige("2400003");
        elige("2400005");
        msg.limpia();
        // Has to come after the messages are cleared, as the action may cause some of its own, and
        // the loop below looks at those too.
        c.prepara();
        EXPECT_FALSE(w->registrar());
        EXPECT_EQ(msg.ultimo().texto, c.mensaje);
        // A refusal is told in its own words, never as a failure.
        for (const QString& t : msg.textos_mostrados()) EXPECT_FALSE(t.startsWith("Se ha producido")) << t.toStdString();
        // The invoices made by the fixture and by the cases have no lines, so a single line in the
        // table would come from the refused register.
        EXPECT_TRUE(valor("SELECT 1 FROM [Lineas Facturas de Compra]").isNull());
        // Payment 157 belongs to the fixture; a higher number would be a new one.
        EXPECT_TRUE(valor("SELECT 1 FROM [Pagos a Proveedores] WHERE [Numero] > 157").isNull());
        EXPECT_TRUE(valor("SELECT 1 FROM [Cabecera Albaranes de Compra] WHERE [Documento] <> ''").isNull());
        // Only this refusal changes the form: it offers the next free counter, so the user can
        // register again at once.
        if (QLatin1String(c.nombre) == QLatin1String("number taken meanwhile"))
            EXPECT_EQ(campo(IndiceContador)->text(), "00013");
        // One window for each pass. abre overwrites w without deleting the previous window, so it
        // has to go here.
        delete w.data();
    }
}

// The invoice and its payments land in one save: a failure once both are written leaves
// neither, nor the notes' marks; the same register without it leaves all three.
TEST_F(RegistroAlbaranes, TheInvoiceAndItsPaymentsLandTogetherOrNotAtAll) {
    // Builds the invoice without the window, so the exception from the save reaches the test
    // instead of being shown as a message.
    Documento r = factura_de_albaranes(2400012, {2400003});
    r.fecha = QDate(2024, 3, 15);
    r.tercero = 7;
    r.forma_pago = 5;
    r.vencimientos = plan_pagos_registro(r, 121);
    ASSERT_EQ(r.vencimientos.size(), 3u);
    // Reads the three things that must land together, in this order: invoice header, payments,
    // marked notes.
    const auto escrito = [this] {
        return QStringList{valor("SELECT COUNT(*) FROM [Cabecera Facturas de Compra] WHERE [Numero] = 2400012").toString(),
                           valor("SELECT COUNT(*) FROM [Pagos a Proveedores] WHERE [Factura] = 2400012").toString(),
                           valor("SELECT COUNT(*) FROM [Cabecera Albaranes de Compra] WHERE [Facturado] <> 0").toString()};
    };
    bool pagos_vistos = false;
    // The hook looks at the tables before it throws. This proves that the failure comes after the
    // writes, and that the zeros below come from a rollback and not from an early stop.
    fija_fallo_prueba_registro([&] {
        // Reached inside the save, the payments already written beside the invoice.
        pagos_vistos = escrito() == QStringList({"1", "3", "1"});
        throw ErrorTarnex(3021, "fallo de prueba");
    });
    EXPECT_THROW(registra_albaranes(r), ErrorTarnex);
    // Disarmed before the tables are read again; left in place, it would make the good register at
    // the end throw as well.
    fija_fallo_prueba_registro({});
    EXPECT_TRUE(pagos_vistos);
    EXPECT_EQ(escrito(), QStringList({"0", "0", "0"}));
    // A program that dies there leaves its journal behind: the file reads as before.
    EXPECT_EXIT(
        {
            fija_fallo_prueba_registro([] { std::_Exit(7); });
            registra_albaranes(r);
        },
        ::testing::ExitedWithCode(7), "");
    // The child process ended with _Exit, which runs no destructors, so no rollback code ran
    // there. The hook was set in the child only, so the register below runs without it.
    EXPECT_EQ(escrito(), QStringList({"0", "0", "0"}));
    // The same document can be registered after both failures because neither left its number or a
    // mark behind.
    ASSERT_EQ(registra_albaranes(r).tipo, ResultadoRegistro::Hecho);
    EXPECT_EQ(escrito(), QStringList({"1", "3", "1"}));
    // The rounded payments must add up to the full total: 40,33 + 40,33 + 40,34.
    EXPECT_NEAR(valor("SELECT SUM([Importe]) FROM [Pagos a Proveedores] WHERE [Factura] = 2400012").toDouble(), 121, 1e-6);
}

TEST_F(RegistroAlbaranes, AFailureAfterTheMarksRollsEverythingBack) {
    abre();
    prepara();
    elige("2400003");
    fija_fallo_prueba_registro([] { throw ErrorTarnex(3021, "fallo de prueba"); });
    // Unlike the direct call, the window catches the error, shows its text and returns false.
    EXPECT_FALSE(w->registrar());
    fija_fallo_prueba_registro({});
    EXPECT_TRUE(msg.ultimo().texto.contains("fallo de prueba"));
    EXPECT_TRUE(valor("SELECT 1 FROM [Cabecera Facturas de Compra] WHERE [Numero] = 2400012").isNull());
    EXPECT_TRUE(valor("SELECT 1 FROM [Cabecera Albaranes de Compra] WHERE [Facturado] = 1").isNull());
    // The window stays in the middle of making the invoice with its note still chosen, so the user
    // can try again without starting over.
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(numeros("gridAlbaranesSeleccionados"), QStringList({"2400003"}));
}

// A taken counter is refused as the document service refuses it, the next free one offered in its
// place; the invoice is still being made and registers under the offered number.
TEST_F(RegistroAlbaranes, AnExistingCounterIsRefusedWithTheNextOffered) {
    abre();
    prepara();
    escribe(IndiceContador, "11");
    EXPECT_EQ(msg.ultimo().texto, "Este número ya existe.");
    EXPECT_EQ(campo(IndiceContador)->text(), "00012");
    EXPECT_TRUE(w->creando());
    elige("2400003");
    ASSERT_TRUE(w->registrar());
    EXPECT_EQ(valor("SELECT [Proveedor] FROM [Cabecera Facturas de Compra] WHERE [Numero] = 2400012").toInt(), 7);
    // The invoice whose counter was typed is still there with its supplier.
    EXPECT_EQ(valor("SELECT [Proveedor] FROM [Cabecera Facturas de Compra] WHERE [Numero] = 2400011").toInt(), 7);
}

TEST_F(RegistroAlbaranes, WithoutRightsNothingStartsAndNoSearchOpens) {
    estado().UsuarioActual = "pepe";
    abre();
    w->anadir();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
    EXPECT_FALSE(w->creando());
    // Starts the invoice as a user who may, then switches: the supplier field is now in use, and
    // the search key has to check the rights by itself.
    estado().UsuarioActual = "ana";
    w->anadir();
    estado().UsuarioActual = "pepe";
    msg.limpia();
    // The event can live on the stack because sendEvent handles it before returning; postEvent
    // would need one on the heap.
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(campo(Campo::Tercero), &f4);
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
}

TEST_F(RegistroAlbaranes, TheSupplierWarnsAndADoubleClickOpensTheNote) {
    // Needed for the double click further down, which opens the note in a window of another kind.
    registra_documentos();
    bd().Execute("UPDATE [Proveedores] SET [Aviso] = 'Paga tarde', [Portes] = 'P' WHERE [Codigo] = 7");
    abre();
    prepara();
    const auto& aviso = msg.ultimo();
    EXPECT_EQ(aviso.texto, "AVISO: Paga tarde");
    EXPECT_EQ(aviso.titulo, "Proveedor 7. Suministros Siete");
    // The supplier's 'P' selects "Pagados"; the other tests, where it isn't set, see "Debidos".
    EXPECT_EQ(w->findChild<QComboBox*>("comPortes")->currentText(), "Pagados");
    EXPECT_EQ(w->findChild<QLabel*>("etiNombre(8)")->text(), "30-60-90");
    QTableView* disponibles = lista("gridAlbaranesDisponibles");
    // The click needs real coordinates, and the rows have a dependable place only once the window
    // has been shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 60000));
    // Brings forward the tab page that holds the grid, whichever it is, since a click on a hidden
    // page would not reach the row.
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->widget(i)->isAncestorOf(disponibles)) t->setCurrentIndex(i);
    const QPoint p = disponibles->visualRect(disponibles->model()->index(1, 0)).center();
    QTest::mouseClick(disponibles->viewport(), Qt::LeftButton, {}, p);   // a double-click's first half
    QTest::mouseDClick(disponibles->viewport(), Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
    // The note opens as a window of its own, so it is looked for among the top-level widgets and
    // not among the children of w.
    QWidget* nota = nullptr;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (v->objectName() == "frmDocCompras" && v->isVisible()) nota = v;
    ASSERT_NE(nota, nullptr);
    EXPECT_EQ(nota->property("NombreDocumento").toString(), "Albaranes de Compra");
    // The code handed over must be that of row 1, the one clicked, not of the first row.
    EXPECT_EQ(nota->property("CodigoBusqueda").toString(), columna_de(disponibles, 0).value(1));
    // This window isn't held by w, so TearDown would not remove it.
    delete nota;
}

// Leaving the supplier field fills the header from the supplier and warns at every exit, the same
// code again included; a code that names no supplier takes back what it brought. The header then
// reads back typed in the model.
TEST_F(RegistroAlbaranes, LeavingTheSupplierFillsTheHeaderAndWarnsEveryTime) {
    registra_documentos();
    estado().AvisoRiesgo = true;
    // The limit of 100 is below the 121,00 owed, so the risk warning must appear along with the
    // supplier's own notice.
    bd().Execute("UPDATE [Proveedores] SET [Aviso] = 'Paga tarde', [Portes] = 'P', [Riesgo] = 100 WHERE [Codigo] = 7");
    // Supplier 7 is owed an invoice of 121,00 of another series.
    documento("Facturas de Compra", 2300001, V{{"Proveedor", 7}, {"Fecha", QDate(2023, 5, 1)}}, {{"A1", 1, 100, 0, 21, 0}});
    const QStringList avisos{"AVISO: Paga tarde",
                             "Riesgo máximo superado.\nRiesgo máximo del proveedor: 100,00\nSaldo actual del proveedor: 121,00"};
    abre();
    w->anadir();
    // Only what leaving the field says should count, not messages from the start of the invoice.
    msg.limpia();
    escribe(Campo::Tercero, "7");
    EXPECT_EQ(msg.textos_mostrados(), avisos);
    EXPECT_EQ(msg.ultimo().titulo, "Proveedor 7. Suministros Siete");
    EXPECT_EQ(nombre(Campo::Tercero), "Suministros Siete");
    EXPECT_EQ(campo(Campo::FormaPago)->text(), "5");
    EXPECT_EQ(nombre(Campo::FormaPago), "30-60-90");
    EXPECT_EQ(w->findChild<QComboBox*>("comPortes")->currentText(), "Pagados");

    elige("2400003");
    msg.limpia();
    escribe(Campo::Tercero, "7");
    EXPECT_EQ(msg.textos_mostrados(), avisos);
    // Entering the supplier again reloads the notes even if the code is the same, so the note
    // chosen before goes back to the available list.
    EXPECT_TRUE(numeros("gridAlbaranesSeleccionados").isEmpty());
    EXPECT_EQ(numeros("gridAlbaranesDisponibles"), QStringList({"2400003", "2400005", "2400007"}));

    msg.limpia();
    escribe(Campo::Tercero, "77");
    // An unknown code raises no message box; the name label alone tells the user.
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(nombre(Campo::Tercero), " ¡¡ NO EXISTE !! ");
    EXPECT_TRUE(campo(Campo::FormaPago)->text().isEmpty());
    EXPECT_TRUE(nombre(Campo::FormaPago).isEmpty());
    // The carriage falls back to the default, so the "Pagados" of the previous supplier doesn't
    // stay on the form.
    EXPECT_EQ(w->findChild<QComboBox*>("comPortes")->currentText(), "Debidos");
    EXPECT_TRUE(numeros("gridAlbaranesDisponibles").isEmpty());

    escribe(Campo::Tercero, "7");
    elige("2400005");
    // These two fields are set without the leaving signal, so documento has to read them from the
    // controls and not from values kept when a field is left.
    campo(Campo::SuNumero)->setText("S-9");
    campo(Campo::Transportista)->setText("Norte");
    const Documento d = w->documento();
    EXPECT_EQ(d.numero, 2400012);
    EXPECT_EQ(d.fecha, QDate(2024, 3, 15));
    EXPECT_EQ(d.tercero, 7);
    EXPECT_EQ(d.forma_pago, 5);
    EXPECT_EQ(d.su_numero, "S-9");
    EXPECT_EQ(d.transportista, "Norte");
    EXPECT_FALSE(d.portes_debidos);
    // The line compared here is a reference to the note, the same form that ends up in the
    // invoice.
    EXPECT_EQ(d.lineas, std::vector<LineaDocumento>{LineaDocumento::de_albaran(2400005)});
    double plan = 0;
    for (const Vencimiento& v : d.vencimientos) plan += v.importe;
    EXPECT_EQ(d.vencimientos.size(), 3u);
    // The note of 50 with 21 % tax is 60,50, shared as 20,16 + 20,16 + 20,18. The tolerance covers
    // the adding of doubles.
    EXPECT_NEAR(plan, 60.5, 1e-9);
}

TEST_F(RegistroAlbaranes, ANoteInPesetasCountsInEurosInTheTotals) {
    // At 166,386 pesetas to the euro, 16638,6 is 100 euros. With the other note's 100 the net is
    // 200 and, with 21 % tax, 242.
    documento("Albaranes de Compra", 2400010, V{{"Proveedor", 7}, {"Moneda", 1}}, {{"A1", 1, 16638.6, 0, 21, 0}});
    const auto e = sumas_factura(factura_de_albaranes(2400030, {2400003, 2400010}));
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->suma_neto, 200);
    EXPECT_DOUBLE_EQ(e->total, 242);
    // Without notes there is no result at all, which callers must tell apart from a total of zero.
    EXPECT_FALSE(sumas_factura(factura_de_albaranes(2400030, {})));
}

TEST_F(RegistroAlbaranes, MovingNotesKeepsOrderAndButtonsFollowTheLists) {
    abre();
    prepara();
    auto* agregar = w->findChild<QPushButton*>("btnAgregar");
    auto* quitar = w->findChild<QPushButton*>("btnQuitar");
    // Nothing has been chosen yet, so there is nothing to take back; the buttons of an empty side
    // are disabled.
    EXPECT_FALSE(quitar->isEnabled());
    w->agregar_todos();
    EXPECT_EQ(numeros("gridAlbaranesSeleccionados"), QStringList({"2400003", "2400005", "2400007"}));
    EXPECT_FALSE(agregar->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton*>("btnAgregarTodos")->isEnabled());
    EXPECT_EQ(etiqueta(1), "0,00");
    pon_actual(lista("gridAlbaranesSeleccionados"), 0);
    // The available list is empty at this point, so the returned note is alone there and the next
    // move appends it behind the two that stayed.
    w->quitar();
    w->agregar_todos();
    // A note taken back goes last, then comes back after the others.
    EXPECT_EQ(numeros("gridAlbaranesSeleccionados"), QStringList({"2400005", "2400007", "2400003"}));
    w->quitar_todos();
    EXPECT_EQ(numeros("gridAlbaranesDisponibles"), QStringList({"2400005", "2400007", "2400003"}));
    // With no note chosen the total is blank, while the available sum of an empty list reads
    // "0,00".
    EXPECT_TRUE(etiqueta(8).isEmpty());
    EXPECT_FALSE(quitar->isEnabled());
}

TEST_F(RegistroAlbaranes, YesInTheExitQuestionClosesOnlyAfterARegister) {
    abre();
    prepara();
    // The answer has to be queued before salir, which asks its question during the call.
    msg.responde(Respuesta::Si);
    w->salir();
    EXPECT_EQ(msg.ultimo().texto, "No hay ningún albarán de compra seleccionado para registrar.");
    // Lets a pending close run; only after this does a living window prove that the refused
    // register kept it open.
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.isNull());
    elige("2400007");
    msg.responde(Respuesta::Si);
    // Now a note is chosen, so "yes" registers the invoice first and the window closes afterwards.
    w->salir();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(valor("SELECT 1 FROM [Cabecera Facturas de Compra] WHERE [Numero] = 2400012").isNull());
}

TEST_F(RegistroAlbaranes, TwoCopiesRegisteringOneNoteMakeOneInvoiceReferToIt) {
    abre();
    prepara();
    elige("2400003");
    // Choosing a note writes nothing, so the second window still lists 2400003 although the first
    // one has already taken it.
    QPointer<frmFacturarProveedor> otra = new frmFacturarProveedor;
    otra->show();
    otra->anadir();
    auto* proveedor = otra->findChild<QLineEdit*>(def_campo(facturas(), Campo::Tercero)->control);
    proveedor->setText("7");
    emit proveedor->editingFinished();
    // Both windows were offered 00012. With a number of its own here, the later refusal is about
    // the note and not about a taken invoice number.
    otra->findChild<QLineEdit*>(QStringLiteral("bdCampo(%1)").arg(IndiceContador))->setText("00013");
    pon_actual(otra->findChild<QTableView*>("gridAlbaranesDisponibles"), 0);
    otra->agregar();
    ASSERT_TRUE(otra->registrar());
    EXPECT_FALSE(w->registrar());
    // The brackets quote the text that the first register left in the note's Documento; a note
    // marked without such a text gives the shorter message seen in the table of checks.
    EXPECT_EQ(msg.ultimo().texto, "El albarán de compra nº 24/00003 ya lo ha registrado otro puesto (En Factura "
                                  "Compra nº 2400013).\nNo se ha registrado la factura.");
    // The refused window must not have added a second reference to the same note.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Lineas Facturas de Compra] WHERE [Articulo] = 'ALBARAN2400003'").toInt(), 1);
    // Only w is cleaned up by TearDown, so the second window is deleted here.
    delete otra.data();
}

// A note's expenses, carriage and advance as the window shows them: the invoice's figures carry
// the charges, and the plan shares what is left after the advance, which is one payment «Pagado».
TEST_F(RegistroAlbaranes, TheWindowShowsTheNotesChargesAndPlansLessTheirAdvance) {
    // 500 with 21 % tax is 605; expenses of 15 and carriage of 10 are added after tax and make
    // 630. The advance of 100 is part of that total, not a reduction of it.
    documento("Albaranes de Compra", 2400020,
              V{{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 1)}, {"Gastos", 15.0}, {"Portes", 10.0},
                {"EntregaCuenta", 100.0}},
              {{"A1", 1, 500, 0, 21, 0}});
    abre();
    prepara();
    elige("2400020");
    EXPECT_EQ(etiqueta(6), "15,00");
    EXPECT_EQ(etiqueta(7), "10,00");
    EXPECT_EQ(etiqueta(8), "630,00");
    auto* pagos = w->findChild<QTreeView*>("lvPagos");
    QStringList plan;
    for (int i = 0; i < pagos->model()->rowCount(); ++i)
        plan << pagos->model()->index(i, 2).data().toString() + " " + pagos->model()->index(i, 3).data().toString();
    // The 530 left after the advance is shared as 176,65 + 176,65 + 176,70, the last taking the
    // remainder. The unpaid rows have an empty state, which leaves the space at their end.
    EXPECT_EQ(plan, QStringList({"176,65 ", "176,65 ", "176,70 ", "100,00 Pagado"}));
    // The planned sum counts the advance as well, so it equals the total and leaves no difference.
    EXPECT_EQ(etiqueta(9), "630,00");
    EXPECT_EQ(etiqueta(10), "0,00");
    ASSERT_TRUE(w->registrar());
    // The stored rows must repeat the plan shown, with the advance last in Orden and already
    // marked as paid.
    EXPECT_EQ(filas("SELECT printf('%.2f', [Importe]) || ' ' || COALESCE([Estado], '') FROM [Pagos a Proveedores] "
                    "WHERE [Factura] = 2400012 ORDER BY [Orden]"),
              QStringList({"176.65 ", "176.65 ", "176.70 ", "100.00 Pagado"}));
}

}  // namespace
}  // namespace tarnex::pruebas
