// The sales rectifying invoice window through its widgets, offscreen: goods coming back into
// stock, receipts stored with the reversed sign and their mark, delivery notes shown opened out and
// saved back as their reference line, deleting only what is its own, issuing in the invoices'
// series, printing and duplicating, the list and the read-only view.

#include "RespuestaInterfaz.h"
#include "../lineas/PruebaLineas.h"
#include "ListaPrueba.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/services/AvisosAgencia.h"
#include "core/text/Formato.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/ServiciosTbai.h"
#include "documents/emision/ServiciosVerifactu.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/ventas/ActualizacionRecibos.h"
#include "documents/ventas/frmFacRectificativasVentas.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PasoEsquema.h"
#include "BaseDatosPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTabWidget>
#include <QTreeView>

namespace tarnex::pruebas {
namespace {

// Drives the sales rectifying invoice window as a user would, then checks the widgets, the stored
// rows, the article stock, the log file and the messages shown. The base fixture stores invoice
// 13/00005 and a receipt numbered for 13/00001; tests open a window with abre(), type through
// helpers that imitate key presses and focus changes, and save, issue, print or delete. Answers to
// questions are queued before the action that asks them. The notes fixture adds a delivery note
// and a rectifying invoice that refers to it. This constant is the header table of these
// documents, joined into queries between square brackets.
const QString kTabla = "Cabecera Facturas Rectificativas de Venta";

// The print selection as the window hands it a document: what it was given, read when it is
// shown modally, and it closes itself.
class ImpresionFalsa : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Tabla MEMBER tabla)
    Q_PROPERTY(QString CodigoRegistro MEMBER codigo)
public:
    // Shared by all instances, because the test never holds the fake window itself and reads the
    // list after it has closed. Being static it also outlives the test, so TearDown empties it.
    static QStringList& pedidas() {
        static QStringList v;
        return v;
    }
    // Filled by property name: Tabla and CodigoRegistro are the names the caller must use, and the
    // MEMBER declarations store the values here without setters. A renamed property would leave
    // them empty and the recorded request would no longer match.
    QString tabla, codigo;

protected:
    // Recording at show time, not in the constructor, catches the properties as they stand when
    // the caller presents the window, after it has set them.
    void showEvent(QShowEvent*) override {
        pedidas() << tabla + "|" + codigo;
        // The close is queued for the next turn of the event loop instead of being done inside the
        // show event, so a modal loop started by the caller is already running when it arrives and
        // can end by itself. Without it the test would wait there for a user.
        QTimer::singleShot(0, this, &QWidget::close);
    }
};

// Fixture for the window on its own, holding at most one window at a time in w. Its starting stock
// is what the expected figures are counted from: A has 7 units, B has 12 and each of the N
// articles 20. The document helper writes rows without moving stock, so a change in those figures
// comes from the window under test.
class VentanaRectificativasVenta : public PruebaLineas {
protected:
    // Order matters here: the base fixture prepares the database first, then come the users and
    // options, then the rows that refer to one another. Expected numbers elsewhere depend on these
    // values, such as 13/00001 for the first new document and 51 for the first new receipt, one
    // above the 50 stored here.
    void SetUp() override {
        PruebaLineas::SetUp();
        // The clock is fixed because dates reach the checked texts: the receipt of a new document
        // must read 15-03-2024 whatever day the tests run.
        reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        auto u = crea_usuarios();
        inserta_usuario(*u, "ana", {"C51", "C72", "C73", "C74"});
        // Lacks the last two rights that ana holds, C73 and C74. Tests switch to this user to see
        // changing and issuing refused, so giving him more rights would empty those checks of
        // meaning.
        inserta_usuario(*u, "luis", {"C51", "C72"});
        estado().UsuarioActual = "ana";
        estado().EstadoInicialRecibos = "Pendiente";
        estado().CajaRecibos = 1;
        // Series proposed for new documents. A number is stored as the series followed by five
        // digits of counter, so 13/00001 is 1300001 and 13/00005 is 1300005.
        opcion("SerieDefecto", "13");
        articulo("A", "Artículo A", {{"PVP 1", 40.0}, {"Tipo Impuesto", 1}, {"Stock", 7.0}});
        articulo("B", "Artículo B", {{"PVP 1", 10.0}, {"Tipo Impuesto", 1}, {"Stock", 12.0}});
        for (const char* a : {"N1", "N2", "N3"}) articulo(a, QString("Nota ") + a, {{"Stock", 20.0}});
        fila("Formas de Pago", {{"Codigo", 1}, {"Nombre", "Contado"}, {"Numero Pagos", 1}, {"Dias Pago 1", 0},
                                {"Porcentaje Pago 1", 100.0}});
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}, {"Forma de Pago", 1},
                          {"Banco", "Banco Uno"}});
        // The invoice this one rectifies, and its receipt under the number the new one will take.
        // Large enough for every credit the tests make of it: none gives back more than it billed.
        documento("Facturas de Venta", 1300005, {{"Fecha", QDate(2024, 3, 2)}, {"Cliente", 7}}, {{"A", 30, 40, 0, 21}});
        fila("Recibos de Clientes", {{"Numero", 50}, {"Factura", 1300001}, {"Importe", 99.0}, {"Estado", "Cobrado"}});
    }
    // The window is destroyed first, while the data and services it was built on are still up; the
    // base fixture's own teardown comes last. The print requests and the registered windows are
    // kept outside the fixture object, so they are cleared by hand lest the next test inherit
    // them.
    void TearDown() override {
        w.reset();
        ImpresionFalsa::pedidas().clear();
        borra_registro_ventanas();
        PruebaLineas::TearDown();
    }

    // Opens the window afresh and loads it without showing it. An earlier window is destroyed by
    // the assignment, so pointers and references taken from it, such as combo boxes, fields or the
    // grid's lines, must be looked up again after each call. Tests also use it to prove that a
    // value comes back from the database and not from the old widgets.
    frmFacRectificativasVentas& abre() {
        w = std::make_unique<frmFacRectificativasVentas>();
        w->carga();
        return *w;
    }
    QLineEdit* campo(int i) { return w->campo(i); }
    // A header field by its model name, through the kind's field table.
    QLineEdit* campo(Campo c) { return w->campo(indice(c)); }
    // Goes from the model's field name to the widget's index through the table of this kind of
    // document. The result is dereferenced unchecked, so it may be asked only for fields this kind
    // has.
    static int indice(Campo c) { return def_campo(*clase_documento(documentos::RectificativasVenta), c)->indice; }
    void teclea(Campo c, const QString& texto) { teclea(indice(c), texto); }
    // Imitates typing and leaving a field. Setting the text of a QLineEdit does not emit
    // textEdited, so it is emitted by hand, and a focus-out event with the Tab reason then stands
    // for the user moving on, which is when a window can check and format what was typed.
    void teclea(int i, const QString& texto) {
        campo(i)->setFocus();
        campo(i)->setText(texto);
        emit campo(i)->textEdited(texto);
        QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(campo(i), &salida);
    }
    // Enters a value in a cell: the first character is sent as a key to open the editor, the whole
    // text then replaces what the editor holds, and Return accepts it. The text must not be empty,
    // since its first character is read.
    void teclea_celda(int fila, int columna, const QString& texto) {
        LineasDocumento& l = w->rejilla()->lineas();
        l.fija_cursor(fila, columna);
        l.tecla_rejilla(texto.at(0).unicode());
        // Some cells do not open on a key: the RE column opens by double click only. Trying the
        // key first and falling back to the double click lets one helper serve both sorts.
        if (!l.editor().visible) l.doble_clic(fila, columna);
        l.texto_editor(texto);
        l.tecla_editor(Qt::Key_Return);
    }
    // Fills the row the cursor is on, so the caller must place the cursor first. The row is asked
    // for again before the quantity in case entering the article has moved the cursor.
    void teclea_linea(const QString& codigo, const QString& cantidad) {
        LineasDocumento& l = w->rejilla()->lineas();
        teclea_celda(l.fila(), col::Articulo, codigo);
        teclea_celda(l.fila(), col::Cantidad, cantidad);
    }
    QString etiqueta(int i) { return w->importe(i)->text(); }
    double stock(const QString& a) {
        return bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?", {a}).toDouble();
    }
    int cuenta(const QString& sql, const QVariantList& v = {}) { return bd().valor_consulta(sql, v).toInt(); }
    // Gives the last non-empty line of the log, split at CR LF, or an empty string when the file
    // cannot be opened. A check that the line does not contain something therefore also passes
    // when nothing has been logged.
    QString ultima_linea_log() {
        QFile f(ruta("LOG"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QStringList l = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        return l.isEmpty() ? QString() : l.last();
    }
    QStringList columna_recibos(int c) { return tarnex::pruebas::columna_de(w->recibos(), c); }
    // Reads the stored lines in line order as short texts, with quantities shown without decimals:
    // five units of A give "A x5" and a note's reference line gives "ALBARA1300005 x0". Comparing
    // the whole list also catches a line that is missing, repeated or out of order.
    QStringList lineas_guardadas(qint32 numero) {
        QStringList r;
        auto rs = bd().OpenRecordset("SELECT [Articulo], [Cantidad] FROM [Lineas Facturas Rectificativas de Venta] "
                                     "WHERE [Numero] = ? ORDER BY [Linea]",
                                     TipoRecordset::Dinamico, {numero});
        for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString() + " x" + formatea(rs->valor(1), 0);
        return r;
    }
    // The new rectifying invoice 13/00001 of invoice 13/00005: 3 units of A at 40 with 21 %.
    void rectificativa_nueva() {
        // Leaves the document on screen, unsaved, so that each test decides what happens next.
        // With these values the base is 3 x 40 = 120,00, the tax at 21 % is 25,20 and the total
        // 145,20, the figure the tests look for.
        w->anadir();
        teclea(Campo::Rectificada, "13/00005");
        teclea(Campo::Tercero, "7");
        w->rejilla()->lineas().fija_cursor(1, 0);
        teclea_linea("A", "3");
        teclea_celda(1, col::Precio, "40");
    }
    void pulsa(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, tecla, m);
        QApplication::sendEvent(w.get(), &e);
    }

    // Owned here and replaced by abre(). It is null until a test opens a window, so the helpers
    // that go through it cannot be used before that.
    std::unique_ptr<frmFacRectificativasVentas> w;
};

// --- Saving ---------------------------------------------------------------------------------------

TEST_F(VentanaRectificativasVenta, NewOneBringsStockBackAndStoresItsReceiptsNegated) {
    abre();
    EXPECT_EQ(w->windowTitle().toStdString(), "Facturas Rectificativas de Venta");
    rectificativa_nueva();
    EXPECT_EQ(campo(IndiceSerie)->text().toStdString(), "13");
    EXPECT_EQ(campo(IndiceContador)->text().toStdString(), "00001");
    EXPECT_EQ(etiqueta(8), "145,20");
    // On screen the receipt is positive, like the total of the document. Only the stored row has
    // its sign reversed, which is checked after saving.
    EXPECT_EQ(columna_recibos(2), QStringList({"145,20"}));
    w->guardar();
    ASSERT_FALSE(w->creando());
    // The 7 units of the fixture plus the 3 that came back.
    EXPECT_DOUBLE_EQ(stock("A"), 10);
    EXPECT_EQ(bd().valor_consulta("SELECT [facOriginal] FROM [" + kTabla + "] WHERE [Numero] = 1300001").toInt(), 1300005);
    EXPECT_TRUE(ultima_linea_log().endsWith(";CREACION Factura Rectificativa de Venta N. 1300001"))
        << ultima_linea_log().toStdString();
    // The mark is needed in the condition: receipt 50 of the fixture carries the same invoice
    // number, 1300001, but belongs to the ordinary invoice. Without the mark the query would mix
    // the two.
    auto r = bd().OpenRecordset("SELECT * FROM [Recibos de Clientes] WHERE [Factura] = 1300001 AND [Rectificativa] <> 0");
    ASSERT_FALSE(r->Eof());
    EXPECT_DOUBLE_EQ(r->valor("Importe").toDouble(), -145.2);
    // The next number after receipt 50: both kinds of receipt share one table and one numbering.
    EXPECT_EQ(r->valor("Numero").toInt(), 51);
    EXPECT_EQ(r->valor("Descripcion").toString(), "Cobro Factura nº 1300001 del 15-03-2024");
    EXPECT_EQ(r->valor("Cliente").toInt(), 7);
    r->MoveNext();
    EXPECT_TRUE(r->Eof());
    r.reset();

    // Shown again: the rectified invoice as series/counter, its own receipts shown as planned.
    abre();
    EXPECT_EQ(campo(Campo::Rectificada)->text().toStdString(), "13/00005");
    EXPECT_EQ(columna_recibos(0), QStringList({"51"}));
    EXPECT_EQ(columna_recibos(2), QStringList({"145,20"}));
    EXPECT_EQ(etiqueta(9), "145,20");
    EXPECT_EQ(etiqueta(10), "0,00");
    // Without TicketBAI the button issues, and says so.
    EXPECT_EQ(w->boton_emitir()->text().toStdString(), "Emitir Factura");

    // More units coming back: the stored ones go out again, the new ones come in; its pending
    // receipt follows what it now gives back.
    teclea_celda(1, col::Cantidad, "5");
    w->guardar();
    // From 10, the 3 stored units go out and 5 come in: 10 - 3 + 5 = 12. Adding the new quantity
    // without first undoing the old one would give 15. The receipt follows as 5 x 40 x 1,21 =
    // 242,00, stored negative.
    EXPECT_DOUBLE_EQ(stock("A"), 12);
    EXPECT_EQ(lineas_guardadas(1300001), QStringList({"A x5"}));
    EXPECT_DOUBLE_EQ(
        bd().valor_consulta("SELECT SUM([Importe]) FROM [Recibos de Clientes] WHERE [Factura] = 1300001 AND [Rectificativa] <> 0")
            .toDouble(),
        -242.0);
    EXPECT_TRUE(ultima_linea_log().endsWith(";MODIFICACION Factura Rectificativa de Venta N. 1300001"));

    // The header alone: nothing moves.
    teclea(Campo::Observaciones, "devuelto");
    w->guardar();
    // Still 12: saving only a header field must not take the lines out and in again in a way that
    // shows in the stock, though the log does record a change.
    EXPECT_DOUBLE_EQ(stock("A"), 12);
    EXPECT_EQ(bd().valor_consulta("SELECT [Observaciones] FROM [" + kTabla + "] WHERE [Numero] = 1300001").toString(),
              "devuelto");
    EXPECT_TRUE(ultima_linea_log().endsWith(";MODIFICACION Factura Rectificativa de Venta N. 1300001"));

    // Without the right to change, nothing is written and the edit stays on screen.
    estado().UsuarioActual = "luis";
    teclea(Campo::Observaciones, "otra cosa");
    w->guardar();
    // The refusal must not reload the document: the typed text stays and the window still counts
    // as modified, so the user loses nothing, while the table keeps the earlier value.
    EXPECT_EQ(campo(Campo::Observaciones)->text().toStdString(), "otra cosa");
    EXPECT_TRUE(w->modificado());
    EXPECT_EQ(bd().valor_consulta("SELECT [Observaciones] FROM [" + kTabla + "] WHERE [Numero] = 1300001").toString(),
              "devuelto");
}

// Why it rectifies and how: chosen in the window's two lists, saved with the header, shown again;
// a new one and one stored before they were kept say R1 by differences.
TEST_F(VentanaRectificativasVenta, TheCauseAndKindOfRectificationAreChosenSavedAndShown) {
    abre();
    auto* causa = w->findChild<QComboBox*>("cmbCausaRectificacion");
    auto* como = w->findChild<QComboBox*>("cmbTipoRectificacion");
    ASSERT_TRUE(causa && como);
    EXPECT_EQ(causa->count(), 4);
    EXPECT_EQ(causa->accessibleName().toStdString(), "Causa de la rectificación");
    EXPECT_EQ(como->itemText(1).toStdString(), "Por sustitución");
    rectificativa_nueva();
    EXPECT_EQ(causa->currentData().toString().toStdString(), "R1");
    EXPECT_EQ(como->currentData().toString().toStdString(), "I");
    // Changing the index from code does not emit activated, which Qt keeps for a choice made by
    // the user. It is emitted here by hand so that the window takes the change as an edit.
    const auto elige = [](QComboBox* c, int i) {
        c->setCurrentIndex(i);
        emit c->activated(i);
    };
    elige(causa, 2);
    elige(como, 1);
    EXPECT_TRUE(causa->currentText().startsWith("R3: Art. 80.4 LIVA (créditos incobrables)"));
    w->guardar();
    ASSERT_FALSE(w->creando());
    // Joins both stored codes into one text, so a single comparison covers the pair: index 2 of
    // the first list and index 1 of the second must give "R3|S". In SQL the join is null if either
    // column is null, so a code left unsaved shows up too.
    const auto guardados = [&] {
        return bd().valor_consulta("SELECT [CausaRectificacion] || '|' || [TipoRectificacion] FROM [" + kTabla +
                                   "] WHERE [Numero] = 1300001")
            .toString();
    };
    EXPECT_EQ(guardados().toStdString(), "R3|S");
    // Changed on a stored one, the header is saved.
    elige(causa, 3);
    EXPECT_TRUE(w->modificado());
    w->guardar();
    EXPECT_EQ(guardados().toStdString(), "R4|S");
    // Issued under VERI*FACTU, the button tells what its records say, and follows them as the
    // sender writes the AEAT's answers.
    QString registros = QStringLiteral("Pendiente");
    const auto servicio = servicio_estado_verifactu.recuerda();
    servicio_estado_verifactu.instala([&](BaseDatos&, const QString&, qint32 numero) {
        return numero == 1300001 ? registros : QString();
    });
    bd().Execute("UPDATE [" + kTabla + "] SET [SerieE] = 'R24', [NumeroE] = 1 WHERE [Numero] = 1300001");
    abre();
    EXPECT_EQ(w->boton_emitir()->text().toStdString(), "VERI*FACTU: Pendiente");
    registros = QStringLiteral("Rechazado");
    // The window is not reopened between these checks: the button has to follow the notice by
    // itself.
    AvisosAgencia::instancia().registros_cambiados();
    EXPECT_EQ(w->boton_emitir()->text().toStdString(), "VERI*FACTU: Rechazado");
    registros = QStringLiteral("Anulada");
    AvisosAgencia::instancia().registros_cambiados();
    EXPECT_EQ(w->boton_emitir()->text().toStdString(), "VERI*FACTU: Anulada");
    servicio();
    // Clears the issued mark so that the rest of the test works on a document that has not been
    // issued.
    bd().Execute("UPDATE [" + kTabla + "] SET [SerieE] = NULL, [NumeroE] = NULL");

    abre();
    // The window was opened again just above, so the earlier combo boxes no longer exist and are
    // looked up anew.
    causa = w->findChild<QComboBox*>("cmbCausaRectificacion");
    como = w->findChild<QComboBox*>("cmbTipoRectificacion");
    EXPECT_EQ(causa->currentData().toString().toStdString(), "R4");
    EXPECT_EQ(como->currentData().toString().toStdString(), "S");
    w->anadir();
    // The document on screen before this had R4 and S. Starting a new one must put both lists back
    // to their defaults and not carry those over.
    EXPECT_EQ(causa->currentData().toString().toStdString(), "R1");
    EXPECT_EQ(como->currentData().toString().toStdString(), "I");
    bd().Execute("UPDATE [" + kTabla + "] SET [CausaRectificacion] = NULL, [TipoRectificacion] = NULL");
    abre();
    causa = w->findChild<QComboBox*>("cmbCausaRectificacion");
    como = w->findChild<QComboBox*>("cmbTipoRectificacion");
    EXPECT_EQ(causa->currentData().toString().toStdString(), "R1");
    EXPECT_EQ(como->currentData().toString().toStdString(), "I");
}

// «Convertir en Factura Rectificativa» asked of a rectifying invoice, with TicketBAI and without:
// the firm is told in its words how to correct a wrong credit (cancel it when issued, correct or
// delete it when not) or the invoice (rectify it from itself); nothing is asked, made or sent.
TEST_F(VentanaRectificativasVenta, RectifyingACreditTellsWhatTheFirmCanDo) {
    documento("Facturas Rectificativas de Venta", 1300001,
              {{"Fecha", QDate(2024, 3, 10)}, {"Cliente", 7}, {"facOriginal", 1300005}}, {{"A", 1, 40, 0, 21}});
    int pedidas = 0;
    const auto servicio = servicio_rectificativa_tbai.recuerda();
    // Counts the requests instead of sending anything. The count has to stay at zero, which proves
    // that the refusal comes before the TicketBAI service is called.
    servicio_rectificativa_tbai.instala([&](qint32) {
        ++pedidas;
        return 0;
    });
    for (const bool tbai : {false, true}) {
        SCOPED_TRACE(tbai ? "TicketBAI" : "sin TicketBAI");
        GuardarConfiguracion("tBai", "Activar", tbai ? "1" : "0");
        abre();
        // Makes sure the window shows the document the message is expected to name, before reading
        // anything into the message.
        ASSERT_EQ(campo(IndiceContador)->text().toStdString(), "00001");
        msg.limpia();
        // Called by name through Qt's meta-object system, which returns false when no such slot
        // exists. Asserting the result keeps a renamed slot from passing as a window that did
        // nothing.
        ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "rectificar"));
        // One message exactly: a further question or a second notice would make the count larger.
        ASSERT_EQ(msg.registro().size(), 1u) << "nothing asked";
        const QString dicho = msg.registro().front().texto;
        EXPECT_TRUE(dicho.startsWith("La factura rectificativa nº 13/00001 ya rectifica la factura nº 13/00005: una "
                                     "rectificativa no se rectifica a su vez."))
            << dicho.toStdString();
        EXPECT_TRUE(dicho.contains("corríjala o elimínela (no está emitida) y haga la correcta desde la factura nº 13/00005"))
            << dicho.toStdString();
        EXPECT_FALSE(dicho.contains("error")) << dicho.toStdString();
        EXPECT_EQ(pedidas, 0);
        EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [" + kTabla + "]").toInt(), 1) << "nothing made";
    }
    // Issued, a wrong one is cancelled.
    bd().Execute("UPDATE [" + kTabla + "] SET [SerieE] = 'R24', [NumeroE] = 1 WHERE [Numero] = 1300001");
    // The loop ended with TicketBAI switched on, so the issued document is tried with it on.
    // Opening the window again makes it read the series and number just written.
    abre();
    msg.limpia();
    ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "rectificar"));
    EXPECT_TRUE(msg.ultimo().texto.contains("anúlela (está emitida)")) << msg.ultimo().texto.toStdString();
    GuardarConfiguracion("tBai", "Activar", "0");
}

TEST_F(VentanaRectificativasVenta, FailureAfterTheLinesChangesNoTable) {
    abre();
    rectificativa_nueva();
    // The injected function throws during the save, once the lines have been written. It stays
    // installed until replaced by an empty one, so it has to be removed before the second attempt.
    w->logica().fija_fallo_prueba([] { throw ErrorTarnex(3000, "forzado"); });
    w->guardar();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error")) << msg.ultimo().texto.toStdString();
    // The window stays in creation mode, so the same document can be saved again without typing it
    // anew.
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(cuenta("SELECT count(*) FROM [" + kTabla + "]"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Lineas Facturas Rectificativas de Venta]"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Recibos de Clientes] WHERE [Rectificativa] <> 0"), 0);
    EXPECT_DOUBLE_EQ(stock("A"), 7);
    EXPECT_FALSE(ultima_linea_log().contains("CREACION"));
    w->logica().fija_fallo_prueba({});
    w->guardar();
    EXPECT_FALSE(w->creando());
    // The second attempt gives 7 + 3 = 10. Had the failed one left its stock movement behind, this
    // would be 13.
    EXPECT_DOUBLE_EQ(stock("A"), 10);
}

TEST_F(VentanaRectificativasVenta, AnInvoiceOfTheSameNumberSpreadsItsTotalOverItsOwnReceiptsOnly) {
    // Invoice 13/00001 (121,00) has receipt 50 pending; the rectifying invoice 13/00001 has its own.
    documento("Facturas de Venta", 1300001, {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 7}}, {{"A", 1, 100, 0, 21}});
    bd().Execute("UPDATE [Recibos de Clientes] SET [Estado] = 'Pendiente' WHERE [Numero] = 50");
    fila("Recibos de Clientes", {{"Numero", 61}, {"Factura", 1300001}, {"Importe", -30.0}, {"Estado", "Pendiente"},
                                 {"Rectificativa", true}});
    // Only receipt 50 may take the difference, going from 99,00 to the invoice's 121,00. Receipt
    // 61 has the same invoice number, and if it were counted its -30,00 would spoil both the sum
    // to be matched and its own amount.
    EXPECT_EQ(reparte_diferencia_recibos(1300001, "Facturas de Venta"), ResultadoRecibos::Actualizados);
    EXPECT_DOUBLE_EQ(bd().valor_consulta("SELECT [Importe] FROM [Recibos de Clientes] WHERE [Numero] = 50").toDouble(), 121);
    EXPECT_DOUBLE_EQ(bd().valor_consulta("SELECT [Importe] FROM [Recibos de Clientes] WHERE [Numero] = 61").toDouble(), -30);
}

// --- Delivery notes -------------------------------------------------------------------------------

class NotasRectificativas : public VentanaRectificativasVenta {
protected:
    // Adds a rectifying invoice with two lines: one refers to a delivery note by "ALBARA" followed
    // by the note's number, with no quantity or price of its own, and the other holds 2 units of
    // B. The note's gross is 500 + 2 x 200 + 100 = 1.000, so its 2 % discount is 20.
    void SetUp() override {
        VentanaRectificativasVenta::SetUp();
        // Note 13/00005 taken in by invoice 13/00005: gross 1.000, 2 % prompt-payment discount.
        documento("Albaranes de Venta", 1300005,
                  {{"Fecha", QDate(2024, 3, 2)}, {"Cliente", 7}, {"Descuento PP", 2.0}, {"Facturado", true},
                   {"Documento", "En Facturas de Venta nº 1300005"}},
                  {{"N1", 1, 500, 0, 21}, {"N2", 2, 200, 0, 21}, {"N3", 1, 100, 0, 21}});
        documento("Facturas Rectificativas de Venta", 1300001,
                  {{"Fecha", QDate(2024, 3, 15)}, {"Cliente", 7}, {"facOriginal", 1300005}, {"Moneda", 2}},
                  {{"ALBARA1300005", 0, 0, 0, 0}, {"B", 2, 10, 0, 21}});
        fila("Recibos de Clientes",
             {{"Numero", 60}, {"Factura", 1300001}, {"Importe", -20.0}, {"Moneda", 2}, {"Rectificativa", true}});
    }
};

TEST_F(NotasRectificativas, NoteGroupsShowOpenedOutAndSaveBackAsTheirReference) {
    abre();
    // The two stored lines are shown as six rows: row 1 is the note's heading, rows 2 to 4 its
    // articles, row 5 its discount and row 6 the line of B. The row numbers used further down
    // depend on this layout.
    const ModeloLineas& m = w->rejilla()->modelo();
    EXPECT_EQ(m.texto(1, col::Descripcion).toStdString(), "Albarán nº 13/00005 del 02-03-2024");
    EXPECT_EQ(m.texto(2, col::Articulo).toStdString(), "N1");
    EXPECT_EQ(m.texto(4, col::Articulo).toStdString(), "N3");
    EXPECT_TRUE(m.texto(5, col::Descripcion).startsWith("Dto. PP: 2,00% s/ 1.000,00")) << m.texto(5, 1).toStdString();
    // The discount is shown as minus one unit at 20,00, so it lowers the total like an ordinary
    // line.
    EXPECT_EQ(m.texto(5, col::Cantidad).toStdString(), "-1");
    EXPECT_EQ(m.texto(5, col::Precio).toStdString(), "20,00");
    EXPECT_EQ(m.texto(6, col::Articulo).toStdString(), "B");
    // Only receipts with the mark are its own.
    EXPECT_EQ(columna_recibos(0), QStringList({"60"}));
    EXPECT_EQ(columna_recibos(2), QStringList({"20,00"}));

    // The note's rows are shown, not edited.
    LineasDocumento& l = w->rejilla()->lineas();
    // Row 3 is N2, one of the note's articles. Both ways of opening an editor are tried, a key and
    // a double click, because a cell may refuse one and accept the other.
    l.fija_cursor(3, col::Cantidad);
    l.tecla_rejilla('9');
    EXPECT_FALSE(l.editor().visible);
    l.doble_clic(3, col::Cantidad);
    EXPECT_FALSE(l.editor().visible);

    // Without the setting a line change is refused and kept on screen; the header alone saves.
    teclea_celda(6, col::Cantidad, "3");
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "Imposible modificar una factura rectificativa hecha a partir de albaranes.");
    EXPECT_EQ(m.texto(6, col::Cantidad).toStdString(), "3,00");
    EXPECT_TRUE(w->modificado());
    EXPECT_DOUBLE_EQ(stock("B"), 12);
    // Drops the refused quantity, so the next save carries a header change alone. With the line
    // still changed it would be refused again.
    w->cancelar();
    teclea(Campo::Observaciones, "solo la cabecera");
    msg.limpia();
    w->guardar();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(lineas_guardadas(1300001), QStringList({"ALBARA1300005 x0", "B x2"}));

    // With it, the note goes back as its reference line and only the other line moves stock.
    opcion("ModificarFacturasAlbaranes", "Si");
    // Opened again with the option set, so the 3 typed next starts from the stored 2 units of B.
    abre();
    teclea_celda(6, col::Cantidad, "3");
    w->guardar();
    EXPECT_FALSE(w->modificado());
    EXPECT_EQ(lineas_guardadas(1300001), QStringList({"ALBARA1300005 x0", "B x3"}));
    // From 12, the stored 2 go out and 3 come in: 12 - 2 + 3 = 13. The note's articles stay at 20,
    // because the rows opened out for display must not be taken as goods coming back.
    EXPECT_DOUBLE_EQ(stock("B"), 13);
    for (const char* a : {"N1", "N2", "N3"}) EXPECT_DOUBLE_EQ(stock(a), 20) << a;
    EXPECT_DOUBLE_EQ(bd().valor_consulta("SELECT [Descuento PP] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 1300005")
                         .toDouble(),
                     2);
    // After saving, the note is still shown opened out although only its reference was stored.
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Descripcion), "Albarán nº 13/00005 del 02-03-2024");
}

TEST_F(NotasRectificativas, DeleteTakesOutWhatCameInAndKeepsWhatIsNotItsOwn) {
    // Shown first so that the stored stock is what the lines brought in.
    abre();
    // Two answers are queued in the order of the questions: the first confirms the deletion and
    // the second agrees to delete the receipts as well.
    msg.responde(Respuesta::Si);
    msg.responde(Respuesta::Si);
    w->eliminar();
    ASSERT_GE(msg.textos_mostrados().size(), 2);
    EXPECT_EQ(msg.textos_mostrados()[0],
              "Confirma la eliminación  de Factura Rectificativa de Venta\n nº 13/00001 de fecha 15-03-2024");
    EXPECT_EQ(msg.textos_mostrados()[1].toStdString(), "¿Desea eliminar también los recibos de la factura?");
    // The 2 units the document had brought in go out again: 12 - 2 = 10.
    EXPECT_DOUBLE_EQ(stock("B"), 10);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [" + kTabla + "]"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Lineas Facturas Rectificativas de Venta]"), 0);
    // The invoice's receipt of the same number and the rectified invoice's note stay.
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Recibos de Clientes] WHERE [Factura] = 1300001"), 1);
    // Even with the answer to delete the receipts, number 50 stays: it has the same invoice number
    // but not the mark, so it belongs to the ordinary invoice. Receipt 60, which has the mark, is
    // gone.
    EXPECT_EQ(cuenta("SELECT [Numero] FROM [Recibos de Clientes] WHERE [Factura] = 1300001"), 50);
    EXPECT_TRUE(bd().valor_consulta("SELECT [Facturado] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 1300005").toBool());
    EXPECT_TRUE(ultima_linea_log().endsWith(";ELIMINACION Factura Rectificativa de Venta N. 1300001"));
    EXPECT_FALSE(w->hay_registros());
}

TEST_F(NotasRectificativas, AnIssuedOneIsNeitherSavedNorDeleted) {
    // Writing a series and a number in the header is what makes the document count as issued here;
    // no issuing service is involved.
    bd().Execute("UPDATE [" + kTabla + "] SET [SerieE] = 'F24', [NumeroE] = 2 WHERE [Numero] = 1300001");
    abre();
    teclea(Campo::Observaciones, "cambio");
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "Este documento ya ha sido emitido, no se puede alterar");
    msg.limpia();
    w->eliminar();
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "Este documento ya ha sido emitido, no se puede alterar");
    EXPECT_EQ(cuenta("SELECT count(*) FROM [" + kTabla + "]"), 1);
    // The typed remark must not have reached the table, even though the refused save left it on
    // screen.
    EXPECT_TRUE(bd().valor_consulta("SELECT [Observaciones] FROM [" + kTabla + "]").toString().isEmpty());
}

// --- Keys ---------------------------------------------------------------------------------------

TEST_F(VentanaRectificativasVenta, KeysSaveAskAndOfferANewArticle) {
    documento("Facturas Rectificativas de Venta", 1300001,
              {{"Fecha", QDate(2024, 3, 15)}, {"Cliente", 7}, {"facOriginal", 1300005}}, {{"A", 1, 40, 0, 21}});
    abre();
    // Shown and activated, unlike in most tests here, since these keys are sent to individual
    // widgets and the focus matters to how they are handled.
    w->show();
    w->activateWindow();
    EXPECT_TRUE(atiende_lo_pendiente());
    teclea(Campo::Observaciones, "por teclado");
    // With Shift the key must not save. Trying this first, while the edit is pending, shows that
    // the plain key is what saves afterwards.
    QTest::keyClick(campo(Campo::Observaciones), Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_TRUE(w->modificado());
    QTest::keyClick(campo(Campo::Observaciones), Qt::Key_F9);
    EXPECT_FALSE(w->modificado());
    EXPECT_EQ(bd().valor_consulta("SELECT [Observaciones] FROM [" + kTabla + "]").toString(), "por teclado");

    // Enter in the last field of the totals, changed: the save question of this kind.
    teclea(Campo::EntregaCuenta, "5");
    // The typing helper ends by sending a focus-out event, so the focus is given back before
    // pressing Return in the field.
    campo(Campo::EntregaCuenta)->setFocus();
    msg.limpia();
    msg.responde(Respuesta::No);
    QTest::keyClick(campo(Campo::EntregaCuenta), Qt::Key_Return);
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "¿Guardar los datos de Factura Rectificativa de Venta actual?");
    w->cancelar();

    // The second tax rate opens by double click only.
    LineasDocumento& g = w->rejilla()->lineas();
    g.fija_cursor(1, col::RE);
    g.tecla_rejilla('4');
    EXPECT_FALSE(g.editor().visible);
    g.doble_clic(1, col::RE);
    EXPECT_TRUE(g.editor().visible);
    g.tecla_editor(Qt::Key_Escape);

    // An unknown article offers its creation.
    msg.limpia();
    // Declining keeps the test from going on to create the article; only the question is of
    // interest.
    msg.responde(Respuesta::No);
    LineasDocumento& l = w->rejilla()->lineas();
    l.nuevo_articulo();
    teclea_celda(l.fila(), col::Articulo, "X99");
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "El artículo con referencia X99 no existe.\n¿Desea darlo de alta?");
}

// --- Totals ---------------------------------------------------------------------------------------

TEST_F(VentanaRectificativasVenta, TotalsFromTheGrid) {
    // Input for one grid row, as text in the form a user types it. An empty text means the cell is
    // left alone, which is not the same as typing 0.
    struct Linea {
        QString cantidad, precio, descuento, iva, re;
    };
    struct Caso {
        const char* que;
        std::vector<Linea> lineas;
        QString dto_pp, retencion;
        std::vector<std::pair<int, QString>> etiquetas;  // amount label -> text
    } casos[] = {
        {"two rates, line and prompt-payment discounts",
         {{"2", "50", "10", "21", "5,2"}, {"1", "200", "", "10", "1,4"}},
         "2",
         "",
         {{1, "300,00"}, {2, "10,00"}, {3, "5,80"}, {4, "284,20"}, {8, "329,65"}}},
        {"a surcharge with no twin at its rate still counts",
         {{"1", "100", "", "21", "5,2"}, {"1", "50", "", "21", "0"}},
         "",
         "",
         {{8, "186,70"}}},
        {"withholding on the base", {{"1", "1000", "", "21", ""}}, "", "15", {{13, "150,00"}, {8, "1.060,00"}}},
    };
    abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        w->anadir();
        teclea(Campo::Tercero, "7");
        LineasDocumento& l = w->rejilla()->lineas();
        l.fija_cursor(1, 0);
        for (const Linea& x : c.lineas) {
            // The first line uses the empty row a new document starts with; a row is added only
            // once that one is taken. Adding one regardless would leave a blank row at the top.
            if (l.fila() > 1 || !l.modelo().texto(1, col::Articulo).isEmpty()) l.nuevo_articulo();
            const int f = l.fila();
            // The article goes in first, so that the values typed after it are the ones left in
            // the row whatever the article itself fills in.
            teclea_celda(f, col::Articulo, "A");
            for (const auto& [col_, t] : {std::pair{col::Cantidad, x.cantidad}, {col::Precio, x.precio},
                                          {col::Descuento, x.descuento}, {col::IVA, x.iva}, {col::RE, x.re}})
                if (!t.isEmpty()) teclea_celda(f, col_, t);
        }
        if (!c.dto_pp.isEmpty()) teclea(Campo::DescuentoPP, c.dto_pp);
        if (!c.retencion.isEmpty()) teclea(Campo::Retencion, c.retencion);
        for (const auto& [i, t] : c.etiquetas) EXPECT_EQ(etiqueta(i).toStdString(), t.toStdString()) << i;
        // Nothing is saved, so each case starts from an untouched database and a new document.
        w->cancelar();
    }
}

// --- Issuing --------------------------------------------------------------------------------------

TEST_F(VentanaRectificativasVenta, IssuedInTheInvoicesSeriesAfterThem) {
    // Leaves a single series, meant for sales invoices, so the rectifying invoice has to be issued
    // in it. The rectified invoice takes number 1 of that series, which is why 2 is expected
    // later.
    bd().Execute("DELETE FROM [SeriesFacturacion]");
    fila("SeriesFacturacion", {{"SerieE", "F24"}, {"Descripcion", "General"}, {"Documento", "Facturas de Venta"},
                               {"Predeterminada", true}});
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [SerieE] = 'F24', [NumeroE] = 1 WHERE [Numero] = 1300005");
    abre();
    rectificativa_nueva();
    // A new one is saved before it can be issued.
    w->mandar_tbai();
    // isHidden is used because the window itself is never shown: isVisible would be false for the
    // frame in either case, while isHidden tells whether the frame was itself hidden.
    EXPECT_TRUE(w->marco_serie()->isHidden());
    w->guardar();
    // Not a stored sales invoice: nothing is saved or numbered.
    teclea(Campo::Rectificada, "13/00077");
    w->mandar_tbai();
    ASSERT_FALSE(w->marco_serie()->isHidden());
    // Opening the series frame issues nothing yet; this second step does. The invalid rectified
    // invoice is refused here, before the document on screen is saved, so the table still holds
    // 1300005.
    w->seleccionar_serie();
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "La factura rectificada 13/00077 no existe en las facturas de venta.");
    EXPECT_FALSE(TieneSerieEmitida(1300001, "Facturas Rectificativas de Venta"));
    EXPECT_EQ(bd().valor_consulta("SELECT [facOriginal] FROM [" + kTabla + "] WHERE [Numero] = 1300001").toInt(), 1300005);
    // Issuing saves what is on screen first; the button then says it is issued.
    teclea(Campo::Rectificada, "13/00005");
    EXPECT_EQ(w->boton_emitir()->text().toStdString(), "Emitir Factura");
    w->mandar_tbai();
    w->seleccionar_serie();
    EXPECT_EQ(w->boton_emitir()->text().toStdString(), "Factura Emitida");
    EXPECT_EQ(bd().valor_consulta("SELECT [SerieE] FROM [" + kTabla + "] WHERE [Numero] = 1300001").toString(), "F24");
    EXPECT_EQ(bd().valor_consulta("SELECT [NumeroE] FROM [" + kTabla + "] WHERE [Numero] = 1300001").toInt(), 2);
    EXPECT_EQ(campo(Campo::Rectificada)->text().toStdString(), "13/00005");
    // Calls the issuing step directly, past the frame, to check that it refuses a document already
    // issued on its own account. The button's path is tried next: it does not open the frame and
    // says nothing.
    w->emitir_factura("F24");
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "Documento ya emitido no se puede volver a mandar");
    msg.limpia();
    w->mandar_tbai();
    EXPECT_TRUE(w->marco_serie()->isHidden());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

// The template's series of rectifying invoices is proposed, also in a company that gains it by
// its upgrade; issuing one among ordinary invoices is asked first.
TEST_F(VentanaRectificativasVenta, ProposedItsOwnSeriesAndAskedBeforeAnOrdinarySeries) {
    // The entries read as a code, a hyphen and a description; the part before the first hyphen,
    // trimmed, is the code to store.
    const QString ordinaria = FacturasVentas::series_emision().value(0).section('-', 0, 0).trimmed();
    // Issues the fixture's invoice in that series, so that it really holds an ordinary invoice
    // when the window is about to ask about it.
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [SerieE] = ?, [NumeroE] = 1 WHERE [Numero] = 1300005",
                 {ordinaria});
    for (const bool antigua : {false, true}) {
        SCOPED_TRACE(antigua ? "empresa actualizada" : "empresa nueva");
        if (antigua) {
            // A company from before the series: the upgrade step gives it on the next opening.
            bd().Execute("DELETE FROM [SeriesFacturacion] WHERE COALESCE([Rectificativas], 0) <> 0");
            // The upgrade step is recorded by name once done. Removing the record together with
            // the series makes the step run again; with the record in place the structure check
            // would take it as already applied.
            bd().Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = 'serie_Rectificativas'");
            // Confirms that the series is really gone; otherwise the second pass would prove
            // nothing about the upgrade.
            ASSERT_TRUE(FacturasVentas::serie_rectificativas().isEmpty());
            ASSERT_TRUE(ComprobarEstructuraBaseDatos());
        }
        const QString propia = FacturasVentas::serie_rectificativas();
        ASSERT_FALSE(propia.isEmpty());
        EXPECT_NE(propia, ordinaria);
        abre();
        rectificativa_nueva();
        ASSERT_TRUE(w->guardar());
        // Read from the table because the number differs between passes: the document of the first
        // one is still stored when the second creates its own.
        const qint32 numero = bd().valor_consulta("SELECT MAX([Numero]) FROM [" + kTabla + "]").toInt();
        w->mandar_tbai();
        ASSERT_FALSE(w->marco_serie()->isHidden());
        EXPECT_EQ(w->series()->currentText().section('-', 0, 0).trimmed(), propia);
        // The ordinary series, picked: asked, and "No" issues nothing.
        msg.limpia();
        msg.responde(Respuesta::No);
        // The series is passed directly and the list is not touched, so the proposed one is still
        // selected when seleccionar_serie is called below.
        w->emitir_factura(ordinaria);
        ASSERT_FALSE(msg.registro().empty());
        EXPECT_EQ(msg.registro().front().botones, Botones::SiNo);
        EXPECT_TRUE(msg.registro().front().texto.startsWith("La serie " + ordinaria + " tiene facturas ordinarias"))
            << msg.registro().front().texto.toStdString();
        EXPECT_FALSE(TieneSerieEmitida(numero, "Facturas Rectificativas de Venta"));
        // Its own series asks nothing.
        msg.limpia();
        w->seleccionar_serie();
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();
        EXPECT_EQ(bd().valor_consulta("SELECT [SerieE] FROM [" + kTabla + "] WHERE [Numero] = ?", {numero}).toString(),
                  propia);
    }
}

TEST_F(VentanaRectificativasVenta, IssuingNeedsTheRightToChange) {
    documento("Facturas Rectificativas de Venta", 1300001,
              {{"Fecha", QDate(2024, 3, 15)}, {"Cliente", 7}, {"facOriginal", 1300005}}, {});
    estado().UsuarioActual = "luis";
    abre();
    // Called directly, so the right is shown to be checked in the issuing step itself and not just
    // by the button.
    w->emitir_factura("F24");
    EXPECT_FALSE(TieneSerieEmitida(1300001, "Facturas Rectificativas de Venta"));
}

// --- Print, duplicate, list -----------------------------------------------------------------------

TEST_F(VentanaRectificativasVenta, PrintNeedsAStoredOneAndDuplicateKeepsTheRectifiedInvoice) {
    // The window opens the print selection by its registered name, so registering the fake under
    // that name is enough to take its place. TearDown removes the registration.
    registra_ventana("frmImprimirDocumentos", [] { return new ImpresionFalsa; });
    documento("Facturas Rectificativas de Venta", 1300004,
              {{"Fecha", QDate(2024, 3, 10)}, {"Cliente", 7}, {"facOriginal", 1300005}, {"Forma de Pago", 1}},
              {{"A", 1, 40, 0, 21}});
    // Has two uses: its number is the one refused as taken, and being the highest stored it makes
    // 1300010 the number proposed.
    documento("Facturas Rectificativas de Venta", 1300009, {{"Fecha", QDate(2024, 3, 12)}, {"Cliente", 7}}, {});
    abre();
    w->anadir();
    // Printing a new document tries to save it first. With no customer that fails, which gives the
    // first message; the second says there is nothing stored to print.
    w->imprimir();
    ASSERT_GE(msg.textos_mostrados().size(), 2);
    EXPECT_EQ(msg.textos_mostrados()[0].toStdString(), "Cliente:. Campo a rellenar obligatorio.");
    EXPECT_EQ(msg.textos_mostrados()[1].toStdString(), "No existe ningun Factura Rectificativa de Venta activa.\n"
                                         "Debe de guardar la Factura Rectificativa de Venta que se está creando.");
    EXPECT_TRUE(ImpresionFalsa::pedidas().isEmpty());
    w->cancelar();

    w->primero();
    ASSERT_EQ(campo(IndiceContador)->text(), "00004");
    w->imprimir();
    EXPECT_EQ(ImpresionFalsa::pedidas(), QStringList({kTabla + "|1300004"}));

    // A taken number copies nothing; the proposed one copies with the same rectified invoice.
    msg.limpia();
    msg.responde_texto("1300009");
    w->duplicar();
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "Este número ya existe.");
    msg.limpia();
    msg.responde_texto("1300010");
    // Declines the question that follows the copy; the window then stays on the original, 00004,
    // as checked at the end.
    msg.responde(Respuesta::No);
    w->duplicar();
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_EQ(msg.registro()[0].texto.toStdString(), "Introduzca la serie y el número de nuevo Factura Rectificativa de Venta");
    EXPECT_EQ(msg.registro()[0].defecto, "1300010");
    EXPECT_EQ(bd().valor_consulta("SELECT [facOriginal] FROM [" + kTabla + "] WHERE [Numero] = 1300010").toInt(), 1300005);
    // The copy brings its unit of A into stock, 7 + 1 = 8. The original moved none, as the
    // document helper wrote it directly.
    EXPECT_DOUBLE_EQ(stock("A"), 8);
    EXPECT_LT(bd().valor_consulta("SELECT SUM([Importe]) FROM [Recibos de Clientes] WHERE [Factura] = 1300010 "
                                  "AND [Rectificativa] <> 0")
                  .toDouble(),
              0);
    // The log names the document copied, 1300004, and not the new one.
    EXPECT_TRUE(ultima_linea_log().endsWith(";DUPLICADO Factura Rectificativa de Venta N. 1300004"));
    EXPECT_EQ(campo(IndiceContador)->text().toStdString(), "00004");
}

TEST_F(VentanaRectificativasVenta, UnknownNumberReadOnlyViewAndList) {
    // Built by hand and not with abre(), because the number to look for has to be set before the
    // window loads, which here happens when it is shown.
    w = std::make_unique<frmFacRectificativasVentas>();
    w->setCodigoBusqueda("1300099");
    w->show();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "No se encontró la Factura Rectificativa de Venta con número 1300099");

    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        // The block limits the life of this connection: the other company's file is filled and
        // closed before the window opens it for reading.
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        fila(*otra, "Clientes", {{"Codigo", 8}, {"Razon Social", "Cliente de la otra"}});
        documento(*otra, "Facturas Rectificativas de Venta", 1300012,
                  {{"Fecha", QDate(2024, 3, 3)}, {"Cliente", 8}, {"facOriginal", 1300005}}, {{"A", 2, 10, 0, 21}});
        otra->Close();
    }
    w = std::make_unique<frmFacRectificativasVentas>();
    // The file must be named before the window is shown, since loading follows the show. It is
    // what turns the window into a read-only view of another company.
    w->FicheroMDB = "02.MDB";
    w->setCodigoBusqueda("1300012");
    w->show();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_EQ(w->windowTitle().toStdString(), "Facturas Rectificativas de Venta. [SOLO LECTURA. FICHERO 02.MDB]");
    EXPECT_EQ(campo(IndiceSerie)->text().toStdString(), "13");
    EXPECT_EQ(campo(IndiceContador)->text().toStdString(), "00012");
    EXPECT_EQ(campo(Campo::Rectificada)->text().toStdString(), "13/00005");
    // F2, F7 and F9 write nothing in the company shown.
    msg.responde(Respuesta::Si);
    // Affirmative answers are left ready so that, if a key did ask something, it would be accepted
    // and the write would show in the counts that follow. Both databases are checked: no row in
    // the company in use and still just one in the company shown.
    msg.responde(Respuesta::Si);
    for (int k : {Qt::Key_F2, Qt::Key_F7, Qt::Key_F9}) QTest::keyClick(w.get(), static_cast<Qt::Key>(k));
    EXPECT_FALSE(w->creando());
    EXPECT_EQ(cuenta("SELECT count(*) FROM [" + kTabla + "]"), 0);
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        EXPECT_EQ(otra->valor_consulta("SELECT count(*) FROM [" + kTabla + "]").toInt(), 1);
        otra->Close();
    }
}

TEST_F(VentanaRectificativasVenta, ListRowsAndARowDeletedElsewhere) {
    documento("Facturas Rectificativas de Venta", 1300005,
              {{"Fecha", QDate(2024, 3, 15)}, {"Cliente", 7}, {"Obra", 0}}, {});
    abre();
    w->pestanas()->setCurrentIndex(1);
    QTreeView* lista = w->lista();
    ASSERT_EQ(lista->model()->rowCount(), 1);
    const QStringList fila = fila_de(lista, 0);
    EXPECT_EQ(fila.value(0).toStdString(), "1300005");
    EXPECT_EQ(fila.value(3).toStdString(), "7. Cliente Siete");
    // Work 0 is the company's own "none".
    EXPECT_EQ(fila.value(2).toStdString(), "0. [Sin Seleccionar]");
    bd().Execute("DELETE FROM [" + kTabla + "]");
    // The list still holds the row that was deleted from the table. The click is emitted by hand
    // with its index, so the window must find out on looking it up that the document is gone and
    // say so.
    emit lista->clicked(lista->model()->index(0, 0));
    EXPECT_EQ(msg.ultimo().texto.toStdString(), "No se encontró la Factura Rectificativa de Venta1300005 - 15-03-2024");
}

TEST_F(VentanaRectificativasVenta, ReachedByNameWithItsOwnButtons) {
    registra_ventana("frmFacRectificativasVentas", [] { return new frmFacRectificativasVentas; });
    // The window made by name is handed over as a bare pointer, so it is owned here and destroyed
    // at the end of the test.
    std::unique_ptr<QWidget> v(crea_ventana("frmFacRectificativasVentas"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->objectName(), "frmFacRectificativasVentas");
    // The cast is valid because the function registered above under this name creates exactly this
    // type.
    auto* r = static_cast<frmFacRectificativasVentas*>(v.get());
    r->carga();
    EXPECT_EQ(r->campo(indice(Campo::Rectificada))->accessibleName(), "Factura Rectificada");
    EXPECT_FALSE(r->campo(indice(Campo::Rectificada))->isReadOnly());
    // The invoices' rectifying mark has no place on this form.
    EXPECT_TRUE(r->findChild<QLineEdit*>("bdCampo(23)")->isHidden());
    // A company without TicketBAI: the button issues, it does not send.
    EXPECT_EQ(r->boton_emitir()->text(), "Emitir Factura");
}

}  // namespace
}  // namespace tarnex::pruebas

#include "test_rectificativas_venta.moc"
