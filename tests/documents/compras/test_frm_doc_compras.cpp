// The window of supplier orders and purchase delivery notes through its widgets, offscreen: the
// whole life of a delivery note, registered notes, conversions, totals, the messages of its
// commands, column widths, and opening it by name as the ribbon does.

#include "RespuestaInterfaz.h"
#include "../VentanaPrueba.h"
#include "ListaPrueba.h"
#include "../lineas/PruebaLineas.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/compras/frmDocCompras.h"
#include "documents/compras/frmRecibirPedidos.h"
#include "documents/lineas/RejillaLineas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ModeloListaPaginada.h"
#include "BaseDatosPrueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// The successive-discounts dialog as a user who chooses 12,5 % in it: what it was given is kept.
class DescuentosElegidos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Bruto MEMBER Bruto)
    Q_PROPERTY(QString Lineales MEMBER Lineales)
    Q_PROPERTY(QString Resultado1 MEMBER Resultado1)
    Q_PROPERTY(bool Eleccion MEMBER Eleccion)

public:
    // `Bruto` and `Lineales` are filled through their properties by the window that opens the
    // dialog. `Resultado1` is ready beforehand, as the answer that the window reads back.
    QString Bruto, Lineales, Resultado1 = QStringLiteral("12,5");
    bool Eleccion = true;
    // Static because the window creates the dialog through the registry and the test never holds
    // it: what it was given has to outlive it.
    static inline QStringList dados;

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        dados = {Bruto, Lineales};
        // Accepting waits for the event loop, so the dialog has finished showing before it closes.
        // Without this the test would stop at a modal dialog that nobody answers.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Drives the real window against a test company: fields and cells are typed into, commands called,
// and the result is read from the widgets, the tables and the log. Questions are answered by
// replies queued in `msg` before the command that asks them.
class VentanaDocCompras : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        // The clock is fixed because new documents take their date and series from it: 15-03-2024
        // gives series 24.
        reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C72", "C81", "C82", "C83", "C84"});
        // pepe lacks "C72" and "C83", the rights that the conversion and registered-note tests
        // need someone to be without.
        inserta_usuario(*u, "pepe", {"C51", "C81", "C82", "C84"});
        estado().UsuarioActual = "ana";
        // Ten units at 5 are the starting point of the stock and average checks. The three
        // supplier places are 0, so the first purchase can be seen to take the first of them.
        articulo("A1", "Artículo Uno", {{"Stock", 10.0}, {"Precio Medio Compra", 5.0}, {"Tipo Impuesto", 1},
                                        {"Proveedor 1", 0}, {"Proveedor 2", 0}, {"Proveedor 3", 0}});
        fila("Proveedores", {{"Codigo", 7}, {"Razon Social", "Proveedor Siete"}, {"Tabla Descuento", 3},
                             {"Forma de Pago", 2}});
        fila("Formas de Pago", {{"Codigo", 2}, {"Nombre", "Giro 30"}});
    }
    void TearDown() override {
        // The window goes before the base class takes down what it set up. As a member it would
        // otherwise live until the fixture is destroyed, after TearDown.
        w.reset();
        PruebaLineas::TearDown();
    }

    frmDocCompras& abre(const QString& tipo, bool mostrar = false) { return abre_documento(w, tipo, mostrar); }
    // Types into column `c` of the current row: the first character opens the editor, the whole
    // text replaces its content and Enter confirms. `texto` must not be empty, as its first
    // character is read.
    void celda(int c, const QString& texto) {
        LineasDocumento& l = w->rejilla()->lineas();
        l.fija_cursor(l.fila(), c);
        l.tecla_rejilla(texto.at(0).unicode());
        l.texto_editor(texto);
        l.tecla_editor(Qt::Key_Return);
    }
    // The article goes first because confirming it fills in the quantity and other cells, which
    // would overwrite values typed earlier. Without `precio` the price stays as the article left
    // it.
    void teclea_linea(const QString& codigo, const QString& cantidad, const QString& precio = {}) {
        celda(col::Articulo, codigo);
        celda(col::Cantidad, cantidad);
        if (!precio.isEmpty()) celda(col::Precio, precio);
    }
    QLineEdit* campo(int i) { return w->campo(i); }
    QLineEdit* campo(Campo c) { return w->campo(c); }
    // Leaves the field through a focus-out event, which is what makes the window look up the code
    // typed. Setting the text alone does not.
    void sale(int i) { sale_de(campo(i)); }
    QString importe(int i) { return w->importe(i)->text(); }
    // The column name is put into the SQL text, since a parameter can only stand for a value; the
    // reference is bound.
    QVariant art(const QString& ref, const QString& c) {
        return bd().valor_consulta(QStringLiteral("SELECT [%1] FROM [Articulos] WHERE [Referencia] = ?").arg(c), {ref});
    }
    QVariant valor(const QString& sql) { return bd().valor_consulta(sql); }
    // Reads the log as Latin-1 with CRLF line ends. A missing or empty file gives an empty text,
    // so a check on it fails instead of crashing.
    QString ultima_linea_log() {
        QFile f(ruta("LOG"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QStringList l = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        return l.isEmpty() ? QString() : l.last();
    }
    bool registrado_en_log(const QString& fin) { return ultima_linea_log().endsWith(fin); }
    // Stores notes `desde` to `hasta` of series 24 with no lines: enough to occupy numbers without
    // touching stock.
    void albaranes(int desde, int hasta) {
        for (int n = desde; n <= hasta; ++n)
            documento("Albaranes de Compra", 2400000 + n, {{"Fecha", QDate(2024, 3, 1)}, {"Proveedor", 7}}, {});
    }
    // A cell without an item reads as empty text, so the expected rows can write "" for cells the
    // window never filled.
    QStringList fila_bases(int r) {
        QStringList t;
        for (int c = 0; c < 5; ++c) t << (w->bases()->item(r, c) ? w->bases()->item(r, c)->text() : QString());
        return t;
    }

    std::unique_ptr<frmDocCompras> w;
};

// Takes a delivery note through its whole life in the window. A1 goes from 10 units to 20 on
// saving, to 14 when the line drops from 10 to 4, and back to 10 on deletion, with the average
// price following.
TEST_F(VentanaDocCompras, DeliveryNoteFromNewToDeleted) {
    albaranes(1, 14);
    abre("Albaranes de Compra");
    EXPECT_EQ(w->windowTitle(), "Albaranes de Compra");
    EXPECT_EQ(w->etiqueta(3)->text(), "Su Nº Albarán:");
    QStringList paginas;
    for (int i = 0; i < w->pestanas_ficha()->count(); ++i) paginas << w->pestanas_ficha()->tabText(i);
    EXPECT_EQ(paginas, QStringList({"&1. Datos Comerciales", "&2. Datos de Envío", "&3. Utiles"}));
    w->anadir();
    EXPECT_EQ(campo(IndiceSerie)->text(), "24");
    // Notes 1 to 14 are stored, so the new one is offered number 15.
    EXPECT_EQ(campo(IndiceContador)->text(), "00015");
    EXPECT_EQ(campo(Campo::Fecha)->text(), "15-03-2024");

    campo(Campo::Tercero)->setFocus();
    campo(Campo::Tercero)->setText("7");
    // Field 4 is the supplier's: leaving it brings in the discount table and the payment method
    // from the supplier's record.
    sale(4);
    EXPECT_EQ(w->tabla_descuento_proveedor(), 3);
    EXPECT_EQ(campo(Campo::FormaPago)->text(), "2");
    campo(Campo::SuNumero)->setText("S-77");

    w->rejilla()->lineas().fija_cursor(1, col::Articulo);
    teclea_linea("A1", "10", "8");
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Importe), "80,00");
    w->guardar();
    EXPECT_FALSE(w->creando());
    EXPECT_TRUE(registrado_en_log(";CREACION Albaran de Compra N. 2400015")) << ultima_linea_log().toStdString();
    EXPECT_DOUBLE_EQ(art("A1", "Stock").toDouble(), 20);
    // Ten at 5 and ten at 8 are 130 over 20 units.
    EXPECT_DOUBLE_EQ(art("A1", "Precio Medio Compra").toDouble(), 6.5);
    EXPECT_DOUBLE_EQ(art("A1", "Ultimo Precio Compra").toDouble(), 8);
    EXPECT_EQ(art("A1", "Proveedor 1").toInt(), 7);
    EXPECT_EQ(valor("SELECT [Su Albaran] FROM [Cabecera Albaranes de Compra] WHERE [Numero] = 2400015").toString(),
              "S-77");

    // Reopened in another window: the same lines and totals.
    const QStringList fila1 = w->rejilla()->modelo().fila(1);
    const QString total = importe(8);
    abre("Albaranes de Compra", true);
    w->setCodigoBusqueda("2400015");
    QCoreApplication::processEvents();
    w->activateWindow();
    // The number set above is looked up only when the pending work runs, after the window has been
    // shown and activated.
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_EQ(campo(IndiceContador)->text(), "00015");
    EXPECT_EQ(w->rejilla()->modelo().fila(1), fila1);
    EXPECT_EQ(importe(8), total);

    // 10 -> 4 units gives 6 back.
    LineasDocumento& l = w->rejilla()->lineas();
    l.fija_cursor(1, col::Cantidad);
    celda(col::Cantidad, "4");
    EXPECT_TRUE(w->modificado());
    QTest::keyClick(campo(Campo::Observaciones), Qt::Key_F9);
    EXPECT_FALSE(w->modificado());
    EXPECT_DOUBLE_EQ(art("A1", "Stock").toDouble(), 14);
    EXPECT_TRUE(registrado_en_log(";MODIFICACION Albaran de Compra N. 2400015"));

    msg.limpia();
    msg.responde(Respuesta::Si);
    w->eliminar();
    EXPECT_EQ(msg.ultimo().texto, "Confirma la eliminación  del Albaran de Compra\n nº 24/00015 de fecha 15-03-2024");
    EXPECT_DOUBLE_EQ(art("A1", "Stock").toDouble(), 10);
    EXPECT_DOUBLE_EQ(art("A1", "Precio Medio Compra").toDouble(), 5);
    // This note was the only purchase of A1, so no last price is left to find.
    EXPECT_DOUBLE_EQ(art("A1", "Ultimo Precio Compra").toDouble(), 0);
    // After a delete the window shows a neighbouring document, here the one before.
    EXPECT_EQ(campo(IndiceContador)->text(), "00014");
    EXPECT_TRUE(registrado_en_log(";ELIMINACION Albaran de Compra N. 2400015"));
}

// The grid of a new order starts with a row; a user who adds the article through «Nuevo
// Artículo» types it on the second. The first row, untouched but given an amount by the totals,
// is neither stored nor received.
TEST_F(VentanaDocCompras, AnUntouchedRowIsNeitherStoredNorReceived) {
    // The window is really shown here, as the test clicks one of its buttons.
    abre("Pedidos a Proveedores", true);
    w->anadir();
    campo(Campo::Tercero)->setFocus();
    campo(Campo::Tercero)->setText("7");
    sale(4);
    w->findChild<QPushButton*>("btnArtNuevo")->click();
    // The new-article button added a row below the first, which stays untouched.
    ASSERT_EQ(w->rejilla()->lineas().fila(), 2);
    teclea_linea("A1", "3", "8");
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Importe), "0,00");
    w->guardar();
    ASSERT_FALSE(w->creando());
    const qint32 pedido = 2400001;
    EXPECT_EQ(valor("SELECT group_concat([Linea] || ':' || [Articulo]) FROM [Lineas Pedidos a Proveedores] "
                    "WHERE [Numero] = 2400001")
                  .toString(),
              "1:A1");
    // Shown again, the order has its one line.
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Articulo), "A1");
    // The count includes row 0, and lines begin at 1: 2 rows are one line. The row left blank on
    // screen has not come back.
    EXPECT_EQ(w->rejilla()->modelo().filas(), 2);

    // A row with only a description, or only a quantity, is a line.
    LineasDocumento& l = w->rejilla()->lineas();
    l.fija_cursor(1, col::Articulo);
    w->findChild<QPushButton*>("btnArtNuevo")->click();
    celda(col::Descripcion, "Portes del proveedor");
    w->findChild<QPushButton*>("btnArtNuevo")->click();
    celda(col::Cantidad, "2");
    // Leaves one more untouched row at the end, which must not be counted among the three lines
    // stored.
    w->findChild<QPushButton*>("btnArtNuevo")->click();
    w->guardar();
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Pedidos a Proveedores] WHERE [Numero] = 2400001").toInt(), 3);
    w.reset();

    frmRecibirPedidos r;
    r.setCodigoBusqueda(QString::number(pedido));
    r.show();
    QCoreApplication::processEvents();
    const ModeloLineas& m = r.rejilla()->modelo();
    // Row 0 and the order's three lines; the receiving window reads them from the tables, so blank
    // rows would show here if they had been stored.
    ASSERT_EQ(m.filas(), 4);
    EXPECT_EQ(m.texto(1, col::Articulo), "A1");
    EXPECT_EQ(m.texto(2, col::Descripcion), "Portes del proveedor");
    EXPECT_EQ(m.texto(3, col::Cantidad), "2,00");
}

// Delete and conversion go by the mark stored in the table, not by the tick on screen; only a save
// by a user with "C83" can clear it. Otherwise unticking the box would be enough to delete or
// invoice a note twice.
TEST_F(VentanaDocCompras, ARegisteredNoteFollowsItsStoredMark) {
    documento("Albaranes de Compra", 2400015, {{"Fecha", QDate(2024, 3, 1)}, {"Proveedor", 7}, {"Facturado", true}},
              {{"A1", 2, 8}});
    abre("Albaranes de Compra");
    QCheckBox* facturado = w->facturado();
    ASSERT_TRUE(facturado->isChecked());

    // Unticking on screen, unsaved, opens neither delete nor invoicing.
    facturado->click();
    EXPECT_TRUE(w->modificado());
    // Queued for the question about unsaved changes that the untick has caused.
    msg.responde(Respuesta::No);
    w->eliminar();
    EXPECT_EQ(msg.ultimo().texto, "Imposible eliminar un albarán de compra ya registrado.");
    w->destinos()->setCurrentText("Facturas de Compra");
    msg.responde(Respuesta::No);
    w->convertir();
    EXPECT_EQ(msg.ultimo().texto, "Imposible registrar un albarán de compra ya registrado.");
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Compra]").toInt(), 0);
    // Nor into a purchase note, which would pay the supplier twice; no number is asked for.
    msg.limpia();
    w->destinos()->setCurrentText("Notas de Compra");
    ASSERT_EQ(w->destinos()->currentText(), "Notas de Compra");
    w->convertir();
    // The refusal is the only text shown, which proves that it comes before the question for the
    // new number.
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Imposible registrar un albarán de compra ya registrado."});
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Notas de Compra]").toInt(), 0);

    // Ticked: the change is refused.
    ASSERT_TRUE(facturado->isChecked());
    campo(Campo::Observaciones)->setText("cambio");
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Imposible modificar un albarán de compra ya registrado.");
    EXPECT_TRUE(w->modificado());

    // Without "C83" the change is not even looked at.
    estado().UsuarioActual = "pepe";
    // Unticked again, now as a user without the right. The save stops at the access message and
    // the change stays pending, ready for ana to save below.
    facturado->click();
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
    EXPECT_TRUE(valor("SELECT [Facturado] FROM [Cabecera Albaranes de Compra]").toBool());

    // Unticked and saved with "C83": stored as not invoiced, and logged.
    estado().UsuarioActual = "ana";
    w->guardar();
    EXPECT_FALSE(w->modificado());
    EXPECT_FALSE(valor("SELECT [Facturado] FROM [Cabecera Albaranes de Compra]").toBool());
    EXPECT_TRUE(registrado_en_log(";MODIFICACION Albaran de Compra N. 2400015"));
    // Re-saving takes back the note's 2 units and brings the same 2 in, so the stock does not
    // move.
    EXPECT_DOUBLE_EQ(art("A1", "Stock").toDouble(), 10);
}

// Converts an order, then tries the cases that must be refused. The list of targets depends on the
// kind of document and on ModoBActivo, and the right checked is the one of the target, not of the
// document shown.
TEST_F(VentanaDocCompras, ConversionsAskTheNumberAndShowWhereTheDocumentWent) {
    documento("Pedidos a Proveedores", 2400001, {{"Fecha", QDate(2024, 3, 1)}, {"Proveedor", 7}}, {{"A1", 10, 8}});
    albaranes(1, 14);
    estado().ModoBActivo = false;
    abre("Pedidos a Proveedores");
    QComboBox* destinos = w->destinos();
    QStringList ofrecidos;
    for (int i = 0; i < destinos->count(); ++i) ofrecidos << destinos->itemText(i);
    EXPECT_EQ(ofrecidos, QStringList({"Albaranes de Compra", "Facturas de Compra"}));

    // An order into a delivery note: series of the year, the next counter; stock as a save.
    destinos->setCurrentText("Albaranes de Compra");
    // Replies are queued in the order they are needed: the number for the prompt, then a No for
    // the question that closes the process.
    msg.responde_texto(QString("2400015"));
    msg.responde(Respuesta::No);
    w->convertir();
    // The last message is the one that reports success, so the prompt for the number is the one
    // before it.
    const auto& prompt = msg.registro().at(msg.registro().size() - 2);
    EXPECT_EQ(prompt.texto, "Introduzca la serie y el número de Albaran de Compra");
    EXPECT_EQ(prompt.titulo, "Albaranes de Compra");
    EXPECT_EQ(prompt.defecto, "2400015");
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Proceso terminado con éxito.")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(campo(Campo::DocumentoDestino)->text(), "En Albaranes de Compra nº 2400015");
    // The order records where it went but does not get the registered mark.
    EXPECT_FALSE(w->facturado()->isChecked());
    // The conversion moves stock and average like a typed note: 10 units at 8 on top of 10 at 5.
    EXPECT_DOUBLE_EQ(art("A1", "Stock").toDouble(), 20);
    EXPECT_DOUBLE_EQ(art("A1", "Precio Medio Compra").toDouble(), 6.5);

    // A new order converts nothing.
    w->anadir();
    w->convertir();
    EXPECT_EQ(msg.ultimo().texto, "No existe ningún Pedido a Proveedores activo. Debe de guardar el Pedido a "
                                  "Proveedores que se está añadiendo.");
    w->cancelar();

    // Notes only in series B; a sales target needs its own add right ("C72": pepe lacks it).
    estado().ModoBActivo = true;
    abre("Albaranes de Compra");
    EXPECT_EQ(w->destinos()->itemText(w->destinos()->count() - 1), "Notas de Compra");
    estado().UsuarioActual = "pepe";
    // A purchase note may go to a sales document, but pepe cannot add sales invoices. The check
    // comes before anything is written, so that table stays empty.
    w->destinos()->setCurrentText("Facturas de Venta");
    w->convertir();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual pepe no tiene acceso a esta opción.");
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 0);
}

// The fourth column of the list takes its heading from the kind, the same text as the label on the
// form. The supplier is shown as code and name in one cell.
TEST_F(VentanaDocCompras, ListTabNamesTheSuppliersOwnNumber) {
    documento("Albaranes de Compra", 2400003, {{"Fecha", QDate(2024, 3, 1)}, {"Proveedor", 7}, {"Su Albaran", "S-3"}},
              {});
    documento("Albaranes de Compra", 2400004, {{"Fecha", QDate(2024, 3, 2)}, {"Proveedor", 7}}, {});
    abre("Albaranes de Compra", true);
    QTest::keyClick(campo(Campo::Observaciones), Qt::Key_F12);
    auto* lista = w->findChild<QTreeView*>("lvLista");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(cabecera_de(lista, 3), "Su Nº Albarán:");
    ASSERT_EQ(lista->model()->rowCount(), 2);
    EXPECT_EQ(fila_de(lista, 0), QStringList({"2400003", "01-03-2024", "7. Proveedor Siete", "S-3"}));
    // The shown document (the last one) is the selected row.
    EXPECT_EQ(fila_actual(lista), 1);
}

// With 3000 notes the list loads a page at a time. Finding the current note's row, sorting and
// following a save or delete must therefore work for rows that have not been loaded yet.
TEST_F(VentanaDocCompras, ListTabReadsAPageAtATimeAndFollowsSavesAndDeletes) {
    // 3000 notes, their own numbers running the other way ("S03000" first).
    bd().Execute("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 3000) "
                 "INSERT INTO [Cabecera Albaranes de Compra] ([Numero], [Fecha], [Proveedor], [Su Albaran]) "
                 "SELECT 2400000 + n, '2024-03-01', 7, printf('S%05d', 3001 - n) FROM s");
    abre("Albaranes de Compra", true);
    // A new note marks nothing: the list opens with its first page and reads on as it scrolls.
    w->anadir();
    w->pestanas()->setCurrentIndex(1);
    QTreeView* lista = w->lista();
    auto* m = qobject_cast<ModeloListaPaginada*>(lista->model());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->rowCount(), ModeloListaPaginada::Pagina);
    EXPECT_EQ(fila_de(lista, 0), QStringList({"2400001", "01-03-2024", "7. Proveedor Siete", "S03000"}));
    // The scroll bar gets its range only once the view has been laid out.
    QApplication::processEvents();
    ASSERT_GT(lista->verticalScrollBar()->maximum(), 0);
    lista->verticalScrollBar()->setValue(lista->verticalScrollBar()->maximum());
    // Scrolling to the end has loaded the pages that were still missing.
    EXPECT_EQ(m->rowCount(), 3000);
    EXPECT_EQ(fila_de(lista, 2999).value(0), "2403000");

    // Back on the last note: its row is marked, far past the first page.
    w->cancelar();
    EXPECT_EQ(fila_actual(lista), 2999);
    // Sorted by the supplier's number, the marked note stays marked, now first.
    emit lista->header()->sectionClicked(3);
    EXPECT_EQ(lista->header()->sortIndicatorSection(), 3);
    EXPECT_EQ(fila_actual(lista), 0);
    // Note 3000 has S00001, the lowest supplier number, so it moves from the last row to the
    // first.
    EXPECT_EQ(fila_de(lista, 0).value(0), "2403000");

    // Saved with another number of its own, it goes to its place in that order.
    w->pestanas()->setCurrentIndex(0);
    campo(Campo::SuNumero)->setText("S99999");
    // Setting text from code does not emit textEdited, the signal a user's typing would give, so
    // it is sent by hand.
    emit campo(Campo::SuNumero)->textEdited("S99999");
    ASSERT_TRUE(w->guardar());
    EXPECT_EQ(fila_actual(lista), 2999);
    EXPECT_EQ(fila_de(lista, 2999).value(3), "S99999");
    // With S00001 gone, S00002 leads the list, and that is note 2999.
    EXPECT_EQ(fila_de(lista, 0).value(0), "2402999");

    // Deleted, its row goes and the note shown next is marked.
    msg.responde(Respuesta::Si);
    w->eliminar();
    EXPECT_EQ(m->rowCount(), 2999);
    EXPECT_EQ(campo(IndiceContador)->text(), "02999");
    // The note shown after the delete is 2999, which has the lowest supplier number and so sits in
    // row 0 of this order.
    EXPECT_EQ(fila_actual(lista), 0);
    EXPECT_EQ(fila_de(lista, 2998).value(0), "2400001");
}

// B2 has a minimum purchase of 6. A bar code typed as the article is replaced by its reference,
// and the minimum is both the quantity proposed and the lowest one accepted: 4 becomes 6, while 9
// stays.
TEST_F(VentanaDocCompras, ArticleEntryTakesBarCodesAndTheMinimumPurchase) {
    articulo("B2", "Artículo Dos", {{"Minimo Comprar", 6.0}, {"Tipo Impuesto", 1}});
    fila("Articulos por Codigos de Barras", {{"Articulo", "B2"}, {"Codigo Barras", "8412345000017"}});
    abre("Pedidos a Proveedores");
    w->anadir();
    w->rejilla()->lineas().fija_cursor(1, col::Articulo);
    celda(col::Articulo, "8412345000017");
    const ModeloLineas& m = w->rejilla()->modelo();
    EXPECT_EQ(m.texto(1, col::Articulo), "B2");
    EXPECT_EQ(m.texto(1, col::Descripcion), "Artículo Dos");
    EXPECT_EQ(m.texto(1, col::Cantidad), "6,00");
    celda(col::Cantidad, "4");
    EXPECT_EQ(m.texto(1, col::Cantidad), "6,00");
    celda(col::Cantidad, "9");
    EXPECT_EQ(m.texto(1, col::Cantidad), "9,00");
}

// Each case is a set of lines and header values with the tax rows and totals they must give. A
// rate of 0 % has a row of its own, so its base is not lost from the breakdown.
TEST_F(VentanaDocCompras, TotalsGiveAZeroRateItsRow) {
    using L = std::vector<std::pair<int, QString>>;
    // Three at 10 less 10 % are 27,00: 21 % is 5,67 and the 5,2 % surcharge 1,404, shown as 1,40,
    // for a total of 34,07. With the 10 % prompt-payment discount the base falls to 24,30 before
    // either tax is worked out, and the total to 30,66.
    const L tres_a_diez = {{col::Descripcion, "x"}, {col::Cantidad, "3"}, {col::Precio, "10"}, {col::Descuento, "10"},
                           {col::IVA, "21"}, {col::RE, "5,2"}};
    struct Caso {
        const char* nombre;
        std::vector<L> lineas;
        std::map<Campo, QString> cabecera;  // prompt-payment discount, retention
        std::vector<QStringList> bases;   // base, VAT %, VAT, surcharge %, surcharge
        QString neto, sumas, retencion, total;
    };
    // In the last case withholding is taken on the base and not on the total with VAT: 15 % of
    // 100,00 is 15,00, and 121,00 less 15,00 is 106,00.
    const Caso casos[] = {
        {"surcharge on its VAT row", {tres_a_diez}, {}, {{"27,00", "21", "5,67", "5,2", "1,40"}},
         "27,00", "27,00", "0,00", "34,07"},
        {"prompt-payment discount", {tres_a_diez}, {{Campo::DescuentoPP, "10"}}, {{"24,30", "21", "5,10", "5,2", "1,26"}},
         "24,30", "24,30", "0,00", "30,66"},
        {"0 % gets its row",
         {{{col::Descripcion, "x"}, {col::Cantidad, "1"}, {col::Precio, "100"}, {col::IVA, "21"}},
          {{col::Descripcion, "y"}, {col::Cantidad, "1"}, {col::Precio, "40"}, {col::IVA, "0"}}},
         {},
         // The 0 % surcharge base (140,00) matches no row: no surcharge cells.
         {{"100,00", "21", "21,00", "", ""}, {"40,00", "0", "0,00", "", ""}},
         "140,00", "140,00", "0,00", "161,00"},
        {"a subtotal line takes a 0 % row and withholding lowers the total",
         {{{col::Descripcion, "x"}, {col::Cantidad, "10"}, {col::Precio, "10"}, {col::IVA, "21"}},
          {{col::Descripcion, "Total Partida"}}},
         {{Campo::Retencion, "15"}},
         {{"100,00", "21", "21,00", "", ""}, {"0,00", "0", "0,00", "", ""}},
         "100,00", "100,00", "15,00", "106,00"},
    };
    abre("Pedidos a Proveedores");
    for (const Caso& c : casos) {
        w->anadir();
        for (const auto& [i, t] : c.cabecera) campo(i)->setText(t);
        ModeloLineas& m = w->rejilla()->modelo();
        // One more than the lines, because row 0 is not a line and the texts go in from row 1.
        m.fija_filas(static_cast<int>(c.lineas.size()) + 1);
        for (std::size_t f = 0; f < c.lineas.size(); ++f)
            for (const auto& [col, t] : c.lineas[f]) m.fija_texto(static_cast<int>(f) + 1, col, t);
        // The texts went straight into the model, past the editor that would have brought the
        // totals up to date, so the calculation is asked for here.
        w->rejilla()->lineas().calcula_totales();
        // The table may have more rows than expected ones; only the first are compared.
        ASSERT_GE(w->bases()->rowCount(), static_cast<int>(c.bases.size())) << c.nombre;
        for (std::size_t r = 0; r < c.bases.size(); ++r)
            EXPECT_EQ(fila_bases(static_cast<int>(r)), c.bases[r]) << c.nombre;
        EXPECT_EQ(importe(4), c.neto) << c.nombre;
        EXPECT_EQ(importe(5), c.sumas) << c.nombre;
        EXPECT_EQ(importe(13), c.retencion) << c.nombre;
        EXPECT_EQ(importe(8), c.total) << c.nombre;
        w->cancelar();
    }
}

// Runs the commands in the states where they ask or refuse and compares the exact words. Each
// reply is queued just before its command, so one more or one fewer question would shift the
// answers.
TEST_F(VentanaDocCompras, MessagesOfTheCommands) {
    documento("Pedidos a Proveedores", 2400001, {{"Fecha", QDate(2024, 3, 1)}, {"Proveedor", 7}}, {{"A1", 1, 8}});
    abre("Pedidos a Proveedores");
    // The save question, for a stored document too.
    campo(Campo::Observaciones)->setText("cambio");
    msg.responde(Respuesta::Cancelar);
    // Cancel stops the command that asked: no new order is started and the change is still
    // pending.
    w->anadir();
    EXPECT_EQ(msg.ultimo().texto,
              "El Pedido a Proveedores actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_TRUE(w->modificado());
    w->cancelar();

    // Duplicate: asks the number, refuses a taken one, copies and logs the source.
    msg.responde_texto(QString("2400001"));
    w->duplicar();
    // The number typed is taken, so the refusal is the last message and the prompt the one before
    // it.
    EXPECT_EQ(msg.registro().at(msg.registro().size() - 2).texto,
              "Introduzca la serie y el número del nuevo Pedido a Proveedores");
    EXPECT_EQ(msg.ultimo().texto, "Ya existe un Pedido a Proveedores con ese código.");
    msg.responde_texto(QString("2400002"));
    msg.responde(Respuesta::No);
    w->duplicar();
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Pedidos a Proveedores] WHERE [Numero] = 2400002").toInt(), 1);
    // The log names the order copied, 2400001, and not the new one.
    EXPECT_TRUE(registrado_en_log(";DUPLICADO Pedido a Proveedores N. 2400001")) << ultima_linea_log().toStdString();

    // A new order: print and labels ask to save it first, with the labels' own joins.
    w->anadir();
    w->imprimir();
    EXPECT_EQ(msg.ultimo().texto, "No existe ningun Pedido a Proveedores activa.\nDebe de guardar la Pedido a "
                                  "Proveedores que se está creando.");
    w->etiquetas();
    EXPECT_EQ(msg.ultimo().texto, "No existe ningun Pedido a Proveedoresactiva.\nDebe de guardar la Pedido a "
                                  "Proveedoresque se está creando.");
    w->cancelar();

    // Keys: Ctrl+T the labels, F10 cancels, Enter in the header's last field asks to save the
    // document, F8 closes.
    abre("Albaranes de Compra", true);
    w->anadir();
    QTest::keyClick(campo(Campo::Observaciones), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("No existe ningun Albaran de Compraactiva."));
    QTest::keyClick(campo(Campo::Observaciones), Qt::Key_F10);
    EXPECT_FALSE(w->creando());
    w->anadir();
    campo(Campo::Portes)->setFocus();
    msg.responde(Respuesta::No);
    // Enter in the last field asks to save instead of moving on. The answer No keeps the new note
    // open and unsaved, so F8 has to ask again before closing.
    QTest::keyClick(campo(Campo::Portes), Qt::Key_Return);
    EXPECT_EQ(msg.ultimo().texto, "¿Guardar los datos del Albaran de Compra actual?");
    msg.responde(Respuesta::No);
    QTest::keyClick(campo(Campo::Portes), Qt::Key_F8);
    EXPECT_FALSE(w->isVisible());
}

// The real dialog is replaced by one that chooses by itself, registered under the name the window
// asks for. The line, 10 at 10 less 10 %, gives it a gross of 100,00 and line discounts of 10,00.
TEST_F(VentanaDocCompras, F4OnThePromptPaymentDiscountOpensSuccessiveDiscounts) {
    registra_ventana(QStringLiteral("frmDescuentosSucesivos"), [] { return new DescuentosElegidos(); });
    documento("Pedidos a Proveedores", 2400001, {{"Fecha", QDate(2024, 3, 1)}, {"Proveedor", 7}},
              {{"A1", 10, 10, 10, 21}});
    abre("Pedidos a Proveedores", true);
    campo(Campo::DescuentoPP)->setFocus();
    QTest::keyClick(campo(Campo::DescuentoPP), Qt::Key_F4);
    borra_registro_ventanas();
    EXPECT_EQ(DescuentosElegidos::dados, QStringList({"100,00", "10,00"}));
    EXPECT_EQ(campo(Campo::DescuentoPP)->text(), "12,5");
    EXPECT_TRUE(w->modificado());
}

// A width saved under number 3 belongs to the expiry date here, and the lot column takes 1150
// without any saved width. Closing writes the widths back with a setting that marks the older
// layout as dealt with, so they are not moved a second time.
TEST_F(VentanaDocCompras, ColumnWidthsFollowTheOlderLayoutOnce) {
    estado().PedirLote = true;
    SaveSetting("Opciones", "AnchoCol3DocCompras", "1500");
    abre("Albaranes de Compra");
    EXPECT_EQ(w->rejilla()->ancho_twips(col::Caducidad), 1500);
    EXPECT_EQ(w->rejilla()->ancho_twips(col::Lote), 1150);
    w->close();
    EXPECT_EQ(GetSetting("Opciones", "PrimeraVez34DocCompras"), "No");
    for (int n = 0; n < 14; ++n)
        EXPECT_FALSE(GetSetting("Opciones", QStringLiteral("AnchoCol%1DocCompras").arg(n)).isEmpty()) << n;
    // Fourteen widths are stored, numbered 0 to 13; a fifteenth would mean that the columns and
    // the settings had come apart.
    EXPECT_EQ(GetSetting("Opciones", "AnchoCol14DocCompras"), "");
}

// Opens the window in the three ways other windows do: by name with its kind as a property, new
// for a given supplier, and on another company's file. Properties are set before it is shown,
// because that is when they take effect.
TEST_F(VentanaDocCompras, OpensByNameAsTheRibbonAsksAndReadOnlyFromAnotherCompany) {
    // As the ribbon's "Albaranes" command: by name, the kind set by name.
    registra_documentos();
    std::unique_ptr<QWidget> v(crea_ventana(QStringLiteral("frmDocCompras")));
    borra_registro_ventanas();
    fija_propiedad(v.get(), QStringLiteral("NombreDocumento"), QStringLiteral("Albaranes de Compra"));
    v->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(v->windowTitle(), "Albaranes de Compra");
    QStringList botones;
    for (const auto& b : v->findChild<ACPRibbon*>()->modelo().botones()) botones << b.ButtonCaption;
    EXPECT_EQ(botones, QStringList({"&Guardar", "&Cancelar", "&Añadir", "&Eliminar", "&Primero", "&Anterior",
                                    "&Siguiente", "&Último", "A&ctualizar", "&Buscar", "&Imprimir", "E&tiqueta",
                                    "&Duplicar", "A&yuda", "Sa&lir"}));
    v.reset();

    // A new delivery note for a supplier, as the supplier window asks for it.
    w = std::make_unique<frmDocCompras>();
    w->NombreDocumento = "Albaranes de Compra";
    w->setCrearNueva(true);
    w->ProveedorDocumento = "7";
    w->show();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_TRUE(w->creando());
    // The supplier given from outside is handled as if typed: its name and payment method come in
    // too.
    EXPECT_EQ(campo(Campo::Tercero)->text(), "7");
    EXPECT_EQ(w->nombre(4)->text(), "Proveedor Siete");
    EXPECT_EQ(campo(Campo::FormaPago)->text(), "2");
    w.reset();

    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        documento(*otra, "Pedidos a Proveedores", 2400009, {{"Fecha", QDate(2024, 2, 1)}, {"Proveedor", 7}},
                  {{"A1", 2, 10}});
        // Closed before the window opens the same file for itself.
        otra->Close();
    }
    w = std::make_unique<frmDocCompras>();
    w->NombreDocumento = "Pedidos a Proveedores";
    w->FicheroMDB = "02.MDB";
    w->setCodigoBusqueda("2400009");
    w->show();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_EQ(w->windowTitle(), "Pedidos a Proveedores. [SOLO LECTURA. FICHERO 02.MDB]");
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Articulo), "A1");
    // Neither command may do anything in a read-only window. No reply is queued, and both
    // companies are counted afterwards: the order is still in the other one and no delivery note
    // has appeared in this one.
    w->convertir();
    w->eliminar();
    auto otra = BaseDatos::abre(ruta("02.MDB"));
    EXPECT_EQ(otra->valor_consulta("SELECT count(*) FROM [Cabecera Pedidos a Proveedores]").toInt(), 1);
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Albaranes de Compra]").toInt(), 0);
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_frm_doc_compras.moc"
