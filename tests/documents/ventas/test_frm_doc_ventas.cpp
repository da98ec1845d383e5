// The sales document window through its widgets, offscreen: the whole life of a delivery note,
// refusals, the save question, totals on screen, the budget's purchase demand, the tariff, the
// read-only look at another company and the requests of an opener.

#include "RespuestaInterfaz.h"
#include "../VentanaPrueba.h"
#include "../lineas/PruebaLineas.h"

#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/FuncionesNuevoWindows.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/ventas/frmDocVentas.h"
#include "ui/controls/ACPRibbon.h"
#include "BaseDatosPrueba.h"

#include <QApplication>
#include <QTabBar>
#include <QSet>
#include <QScreen>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace tarnex::pruebas {
namespace {

// Each test gets a fixed clock, two users, two articles and one client, and drives one window held
// in w. The tests work through its widgets and methods, then compare what the screen shows with
// what the database holds.
class VentanaDocVentas : public PruebaLineas {
protected:
    void SetUp() override {
        PruebaLineas::SetUp();
        // Expected dates and series hang on this clock: a new document gets the date 15-03-2024
        // and the series 24.
        reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        auto u = crea_usuarios();
        // The two users differ only in "C74", which ana has and luis lacks; the refused deletion
        // in RefusalsChangeNothing rests on that difference.
        inserta_usuario(*u, "ana", {"C51", "C72", "C73", "C74"});
        inserta_usuario(*u, "luis", {"C51", "C72", "C73"});
        estado().UsuarioActual = "ana";
        // The prices make totals easy to check by hand: 5 of A and 1 of B are 54,00, and 21 % on
        // top gives 65,34. A also has a third price, for the tariff test; B has none.
        articulo("A", "Artículo A", {{"PVP 1", 10.0}, {"PVP 3", 7.5}, {"Tipo Impuesto", 1}, {"Stock", 20.0}});
        articulo("B", "Artículo B", {{"PVP 1", 4.0}, {"Tipo Impuesto", 1}, {"Stock", 20.0}});
        // The postal code is stored as the number 8001, so its leading zero must come from the
        // window. The [Aviso] text makes the window show a message when this client is entered.
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}, {"Aviso", "Paga tarde"},
                          {"Domicilio", "Calle Mayor 1"}, {"Codigo Postal", 8001}, {"Poblacion", "Barcelona"}});
    }
    void TearDown() override {
        // The window goes before the base fixture takes down the environment the window works on.
        w.reset();
        PruebaLineas::TearDown();
    }

    // Replaces the window in w, so any reference to the previous window's grid, lines or fields is
    // dead after this call.
    frmDocVentas& abre(const QString& tipo, bool mostrar = false) { return abre_documento(w, tipo, mostrar); }
    // Types a code into the current line and a quantity into its quantity cell.
    void teclea_linea(const QString& codigo, const QString& cantidad) {
        pruebas::teclea_linea(w->rejilla()->lineas(), codigo, cantidad);
    }
    // A header field by its model field, found by the objectName the kind's field table gives it.
    QLineEdit* campo(Campo c) {
        // The name depends on the kind in NombreDocumento, so that must be set first. The result
        // is null when the window has no such control, and callers use it unchecked.
        return w->findChild<QLineEdit*>(def_campo(*clase_documento(w->NombreDocumento), c)->control);
    }
    QLineEdit* serie() { return w->campo(IndiceSerie); }
    QLineEdit* contador() { return w->campo(IndiceContador); }
    // Leaving a field is what makes the window act on it, for example by fetching a client or
    // turning 10 into 10,00; setText alone stands only for the typing.
    void sale(Campo c) { sale_de(campo(c)); }
    // Labels used by the tests: 3 is the prompt payment discount, 4 the amount after it and 8 the
    // document's total.
    QString etiqueta(int i) {
        return w->findChild<QLabel*>(QStringLiteral("etiImportes(%1)").arg(i))->text();
    }
    // Reads the table and not the window, so it proves what a save or a deletion really stored.
    double stock(const QString& a) {
        return bd().valor_consulta("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?", {a}).toDouble();
    }
    QString ultima_linea_log() {
        QFile f(ruta("LOG"));
        // A log that cannot be opened gives an empty string, so the caller's endsWith check fails
        // with a plain message.
        if (!f.open(QIODevice::ReadOnly)) return {};
        // Entries end in CR LF; skipping empty parts keeps the end of the file from counting as a
        // last, blank entry.
        const QStringList l = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        return l.isEmpty() ? QString() : l.last();
    }
    bool boton_activo(const QString& texto) {
        // Captions are compared with their & mnemonic, as in "Sa&lir". A caption the ribbon does
        // not have also counts as inactive.
        for (const auto& b : w->ribbon()->modelo().botones())
            if (b.ButtonCaption == texto) return b.ButtonEnabled;
        return false;
    }
    // Stores empty notes numbered series times 100000 plus counter: 2400014 is shown as series 24,
    // counter 00014. With no lines, they have no articles to account for.
    void albaranes(int desde, int hasta) {
        for (int n = desde; n <= hasta; ++n)
            documento("Albaranes de Venta", 2400000 + n, {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 7}}, {});
    }

    std::unique_ptr<frmDocVentas> w;
};

// Tab from the lines' tax bases goes on to the footer's fields, not through the bases' cells; the
// window is sized to the screen before it is shown, whenever its frame comes.
TEST_F(VentanaDocVentas, TabReachesTheFooterAndTheWindowFitsTheScreen) {
    // The available geometry leaves out the areas the desktop reserves, such as a task bar.
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char* tipo : {"Pedidos de Clientes", "Albaranes de Venta"}) {
        abre(QString::fromLatin1(tipo));
        EXPECT_LE(w->height() + 34, pantalla.height()) << tipo;
        EXPECT_LE(w->width() + 8, pantalla.width()) << tipo;
    }
    // The window shown is the last one of the loop, «Albaranes de Venta».
    w->show();
    QApplication::setActiveWindow(w.get());
    // Without an active window there is no focus widget to send Tab to, so the test stops here if
    // activation does not come within a minute.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 60000));
    w->anadir();
    auto* bases = w->findChild<QTableWidget*>("gridBases");
    ASSERT_NE(bases, nullptr);
    bases->setFocus();
    QSet<QWidget*> vistos;
    // Follows Tab until it comes round to the bases grid again. The i == 0 case lets the loop
    // start, since the grid has the focus at that point; 200 steps bound it if the focus never
    // returns.
    for (int i = 0; i < 200 && (i == 0 || QApplication::focusWidget() != bases); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        vistos.insert(QApplication::focusWidget());
    }
    for (Campo c : {Campo::DescuentoPP, Campo::Gastos, Campo::Portes, Campo::Retencion, Campo::EntregaCuenta})
        EXPECT_TRUE(vistos.contains(campo(c))) << campo(c)->objectName().toStdString();
    // The page «1. Datos de Envío» shows its fields to Tab, never its strip.
    EXPECT_TRUE(vistos.contains(campo(Campo::RazonSocial))) << "the fields of «1. Datos de Envío» are never reached";
    for (QWidget* v : vistos) EXPECT_FALSE(qobject_cast<QTabBar*>(v)) << "Tab stops on a tab strip";
}

// «Albaranes de Venta» shown by the program's routine goes back inside the screen at every late
// move of its window manager, also after the keys the program sends itself while it opens.
TEST_F(VentanaDocVentas, ADeliveryNoteWindowPlacedLateComesBackInsideTheScreen) {
    const QRect zona = QGuiApplication::primaryScreen()->availableGeometry();
    abre("Albaranes de Venta");
    muestra_ventana(w.get(), false);
    // The fixture's unique_ptr owns the window, so closing it must not delete it a second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QApplication::processEvents();
    w->anadir();
    EnviarTeclas(QStringLiteral("{TAB}"), false);
    QApplication::processEvents();
    // The first two points push the window past the bottom and right edges, the third past the
    // left and top ones, so the correction is checked in all four directions.
    for (const QPoint& a : {QPoint(zona.left() + 30, zona.bottom() - 100), QPoint(zona.right() - 50, zona.top() + 10),
                            QPoint(zona.left() - 200, zona.top() - 60)}) {
        w->move(a);
        QApplication::processEvents();
        // The first round delivers the move; a correction queued while handling it may need a
        // second one.
        QApplication::processEvents();
        // frameGeometry includes the title bar and borders, so the whole frame must fit, not just
        // the contents.
        EXPECT_TRUE(zona.contains(w->frameGeometry())) << a.x() << "," << a.y();
    }
}

// A client whose terms cannot be read gives the document shown no terms of the client shown
// before: the standard error is shown and the defaults stand until the record reads again.
TEST_F(VentanaDocVentas, UnreadableClientTermsShowTheErrorNotThePreviousRate) {
    // All three terms differ from the defaults 1, 1 and I, so a value left over from the earlier
    // read cannot pass for a default.
    bd().Execute("UPDATE [Clientes] SET [Tarifa] = 3, [Tabla Descuento] = 4, [Impuestos] = 'R' WHERE [Codigo] = 7");
    // Both notes have the same client, so the move from one to the other must read the terms again
    // even though the code does not change.
    albaranes(1, 2);
    abre("Albaranes de Venta");
    w->primero();
    ASSERT_EQ(w->tarifa_cliente(), 3);
    ASSERT_EQ(w->tabla_descuento_cliente(), 4);
    ASSERT_EQ(w->impuestos_cliente(), "R");

    // Renaming the table makes reads of the client fail while the notes themselves stay readable.
    bd().Execute("ALTER TABLE [Clientes] RENAME TO [Clientes Ocultos]");
    // Clears the record so that the check below can only see a message caused by this move.
    msg.limpia();
    w->siguiente();
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(w->tarifa_cliente(), 1);
    EXPECT_EQ(w->tabla_descuento_cliente(), 1);
    EXPECT_EQ(w->impuestos_cliente(), "I");
    // The document itself still shows.
    EXPECT_EQ(w->campo(IndiceContador)->text(), "00002");

    // With the table back, a plain move is enough to recover the real terms.
    bd().Execute("ALTER TABLE [Clientes Ocultos] RENAME TO [Clientes]");
    w->primero();
    EXPECT_EQ(w->tarifa_cliente(), 3);
}

// Stock sums up the whole life: A goes from 20 to 15 on creation, to 17 on the change and back to
// 20 on deletion, while B goes from 20 to 19 and back.
TEST_F(VentanaDocVentas, DeliveryNoteFromNewToDeleted) {
    albaranes(1, 14);
    abre("Albaranes de Venta");
    // The window opens on the last stored note, and a new one takes the counter after it, 00015.
    EXPECT_EQ(contador()->text(), "00014");
    w->anadir();
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(serie()->text(), "24");
    EXPECT_EQ(contador()->text(), "00015");
    EXPECT_EQ(campo(Campo::Fecha)->text(), "15-03-2024");

    // The field takes the focus while still empty, so leaving it with 7 counts as a change and
    // fetches the client's data.
    campo(Campo::Tercero)->setFocus();
    campo(Campo::Tercero)->setText("7");
    sale(Campo::Tercero);
    EXPECT_EQ(msg.ultimo().texto, "AVISO: Paga tarde");
    EXPECT_EQ(msg.ultimo().titulo, "Cliente 7. Cliente Siete");
    EXPECT_EQ(campo(Campo::Domicilio)->text(), "Calle Mayor 1");
    // The stored number 8001 is padded to five digits.
    EXPECT_EQ(campo(Campo::CodigoPostal)->text(), "08001");

    w->rejilla()->lineas().fija_cursor(1, 0);
    teclea_linea("A", "5");
    // Moves on to a fresh row; otherwise B would be typed over the line of A.
    w->rejilla()->lineas().nuevo_articulo();
    teclea_linea("B", "1");
    // 5 x 10,00 + 1 x 4,00 = 54,00, plus 21 % (11,34) makes 65,34.
    EXPECT_EQ(etiqueta(8), "65,34");

    w->guardar();
    EXPECT_FALSE(w->creando());
    EXPECT_FALSE(w->modificado());
    // The log carries the full number, series and counter together, not the counter on screen.
    EXPECT_TRUE(ultima_linea_log().endsWith(";CREACION Albaran de Venta N. 2400015")) << ultima_linea_log().toStdString();
    EXPECT_DOUBLE_EQ(stock("A"), 15);
    EXPECT_DOUBLE_EQ(stock("B"), 19);
    EXPECT_EQ(SelloHashDocumento("Albaranes de Venta", 2400015, false), "Emitida");
    EXPECT_EQ(bd().valor_consulta("SELECT [Realizado por] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 2400015").toString(), "ana");

    // Reopened in another window: the same lines and totals.
    const QStringList fila1 = w->rejilla()->modelo().fila(1);
    // This destroys the first window; fila1 is a copy of its row and can still be compared.
    abre("Albaranes de Venta", true);
    // The number is only a request at this point. The window takes it up when activated, so it is
    // activated and its pending work is run before anything is read.
    w->setCodigoBusqueda("2400015");
    QCoreApplication::processEvents();
    w->activateWindow();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_EQ(contador()->text(), "00015");
    EXPECT_EQ(w->rejilla()->modelo().fila(1), fila1);
    EXPECT_EQ(w->rejilla()->modelo().texto(2, col::Articulo), "B");
    EXPECT_EQ(etiqueta(8), "65,34");

    // 5 -> 3 units gives 2 back.
    LineasDocumento& l = w->rejilla()->lineas();
    l.fija_cursor(1, col::Cantidad);
    // Typing over a cell takes the opening key on the grid, then the editor's text, then Return to
    // commit it.
    l.tecla_rejilla('3');
    l.texto_editor("3");
    l.tecla_editor(Qt::Key_Return);
    EXPECT_TRUE(w->modificado());
    // F9 saves from inside a header field too; the modified mark must drop just as it does after
    // guardar.
    QTest::keyClick(campo(Campo::Observaciones), Qt::Key_F9);
    EXPECT_FALSE(w->modificado());
    // Only the difference moves: 15 + (5 - 3) = 17. Taking the 3 units off again without returning
    // the 5 would give 12.
    EXPECT_DOUBLE_EQ(stock("A"), 17);
    EXPECT_TRUE(ultima_linea_log().endsWith(";MODIFICACION Albaran de Venta N. 2400015"));

    msg.limpia();
    // Answers are scripted before the action that asks, because the question is answered while
    // eliminar is still running.
    msg.responde(Respuesta::Si);
    w->eliminar();
    EXPECT_EQ(msg.ultimo().texto, "Confirma la eliminación  del Albaran de Venta\n nº 24/00015 de fecha 15-03-2024");
    EXPECT_EQ(msg.ultimo().titulo, "Albaranes de Venta");
    EXPECT_DOUBLE_EQ(stock("A"), 20);
    EXPECT_DOUBLE_EQ(stock("B"), 20);
    // The deleted header is kept in the history table, marked with the action that put it there.
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Historico_Cabecera] WHERE [Accion] = 'Eliminada' AND [Numero] = 2400015").toInt(), 1);
    // After the deletion the window falls back to the previous note.
    EXPECT_EQ(contador()->text(), "00014");
    EXPECT_TRUE(ultima_linea_log().endsWith(";ELIMINACION Albaran de Venta N. 2400015"));
}

TEST_F(VentanaDocVentas, RefusalsChangeNothing) {
    albaranes(1, 7);
    // Only the last note is invoiced, and it is the one the window opens on.
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = 1 WHERE [Numero] = 2400007");
    abre("Albaranes de Venta");
    ASSERT_EQ(contador()->text(), "00007");
    QCheckBox* facturado = w->findChild<QCheckBox*>("chkFacturado");
    EXPECT_TRUE(facturado->isChecked());

    w->eliminar();
    EXPECT_EQ(msg.ultimo().texto, "Imposible eliminar un albarán ya facturado.");
    // Unticking the box does not lift the lock.
    facturado->click();
    campo(Campo::Observaciones)->setText("cambio");
    EXPECT_TRUE(w->modificado());
    // The refusal follows the stored flag, not the box just unticked, and the edits stay on screen
    // as unsaved.
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Imposible modificar un albarán ya facturado.");
    EXPECT_TRUE(w->modificado());
    EXPECT_TRUE(bd().valor_consulta("SELECT [Facturado] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 2400007").toBool());
    // Drops the edit; otherwise convertir would first ask whether to save it and the single
    // message expected below would not hold.
    w->cancelar();
    // Into an invoice or a sales note alike, before any number is asked for.
    for (const char* destino : {"Facturas de Venta", "Notas de Venta"}) {
        msg.limpia();
        QComboBox* destinos = w->findChild<QComboBox*>("comConvertir");
        destinos->setCurrentText(destino);
        // A combo box that is not editable ignores a text it does not list, so this proves that
        // the target exists and was really chosen.
        ASSERT_EQ(destinos->currentText(), destino);
        w->convertir();
        // Comparing the full list of messages shows that the refusal was the only one, with no
        // prompt before it.
        EXPECT_EQ(msg.textos_mostrados(), QStringList{"Imposible facturar un albarán ya facturado."}) << destino;
    }

    // Without "C74".
    estado().UsuarioActual = "luis";
    // The first note is not invoiced, so the missing right is the only thing left to stop the
    // deletion. The window stays open across the change of user.
    w->primero();
    w->eliminar();
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual luis no tiene acceso a esta opción.");
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Cabecera Albaranes de Venta]").toInt(), 7);

    // A taken number proposes the next free counter.
    w->anadir();
    // 00003 is taken by 2400003. With notes 1 to 7 stored, the save must propose 00008 and leave
    // the document new and unsaved.
    contador()->setText("00003");
    campo(Campo::Tercero)->setText("7");
    w->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Este número ya existe.");
    EXPECT_EQ(contador()->text(), "00008");
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Cabecera Albaranes de Venta]").toInt(), 7);
}

TEST_F(VentanaDocVentas, SaveQuestionOfEveryMove) {
    for (int n = 1; n <= 2; ++n)
        documento("Facturas ProForma", 2400000 + n, {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 7}}, {});
    abre("Facturas ProForma");
    campo(Campo::Observaciones)->setText("nota");
    ASSERT_TRUE(w->modificado());
    // While there are unsaved edits the counter is locked, so the user cannot type another number
    // over them.
    EXPECT_FALSE(contador()->isEnabled());
    // Cancel keeps the edits and their mark; the move does not happen.
    msg.responde(Respuesta::Cancelar);
    w->primero();
    EXPECT_EQ(msg.ultimo().texto, "El Factura ProForma actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_EQ(msg.ultimo().botones, Botones::SiNoCancelar);
    EXPECT_TRUE(w->modificado());
    EXPECT_EQ(contador()->text(), "00002");
    EXPECT_EQ(campo(Campo::Observaciones)->text(), "nota");
    // No drops them and moves.
    msg.responde(Respuesta::No);
    // The same move as before, now carried out because the edits were given up.
    w->primero();
    EXPECT_FALSE(w->modificado());
    EXPECT_EQ(contador()->text(), "00001");
    // Yes saves, then moves; a refused save stops the move.
    campo(Campo::Observaciones)->setText("guardada");
    msg.responde(Respuesta::Si);
    w->siguiente();
    EXPECT_EQ(contador()->text(), "00002");
    // The text is looked up in the first document's record, which shows that the save went to the
    // one being left and not to the one moved to.
    EXPECT_EQ(bd().valor_consulta("SELECT [Observaciones] FROM [Cabecera Facturas ProForma] WHERE [Numero] = 2400001").toString(), "guardada");
    // The date is mandatory, so emptying it makes the save fail after the user has answered Yes.
    campo(Campo::Fecha)->setText("");
    campo(Campo::Observaciones)->setText("x");
    msg.responde(Respuesta::Si);
    w->anterior();
    EXPECT_EQ(msg.ultimo().texto, "Fecha:. Campo a rellenar obligatorio.");
    EXPECT_EQ(contador()->text(), "00002");
    EXPECT_TRUE(w->modificado());
    // Pro-formas move no stock.
    w->cancelar();
    EXPECT_DOUBLE_EQ(stock("A"), 20);
}

// A line of 100,00 with 10 % prompt payment discount leaves a base of 90,00; 21 % of that is
// 18,90, so the total is 108,90. Tax on the full 100,00 would give 111,00.
TEST_F(VentanaDocVentas, PromptPaymentOnScreenTotals) {
    abre("Pedidos de Clientes");
    w->anadir();
    LineasDocumento& l = w->rejilla()->lineas();
    l.fija_texto(1, col::Articulo, "A");
    l.fija_texto(1, col::Cantidad, "1");
    l.fija_texto(1, col::Precio, "100,00");
    l.fija_texto(1, col::IVA, "21");
    l.fija_texto(1, col::RE, "0");
    campo(Campo::DescuentoPP)->setText("10");
    // Leaving the field formats the percentage and brings the totals up to date.
    sale(Campo::DescuentoPP);
    EXPECT_EQ(campo(Campo::DescuentoPP)->text(), "10,00");
    EXPECT_EQ(etiqueta(3), "10,00");
    EXPECT_EQ(etiqueta(4), "90,00");
    auto* bases = w->findChild<QTableWidget*>("gridBases");
    ASSERT_GE(bases->rowCount(), 1);
    QStringList fila;
    // QTableWidget returns null for a cell that was never filled, so an empty string stands in for
    // it.
    for (int c = 0; c < 3; ++c) fila << (bases->item(0, c) ? bases->item(0, c)->text() : QString());
    EXPECT_EQ(fila, QStringList({"90,00", "21", "18,90"}));
    EXPECT_EQ(etiqueta(8), "108,90");
}

TEST_F(VentanaDocVentas, BudgetProcessingAndTariff) {
    // A becomes a composite article: each unit needs 2 of C1 and 1 of C2. The budget's 3 units
    // must therefore ask for 6 and 3 of the components.
    bd().Execute("UPDATE [Articulos] SET [Compuesto] = 1 WHERE [Referencia] = 'A'");
    articulo("C1", "Componente 1");
    articulo("C2", "Componente 2");
    fila("Articulos Compuestos", {{"Articulo", "A"}, {"Linea", 1}, {"Referencia", "C1"}, {"Cantidad", 2.0}});
    fila("Articulos Compuestos", {{"Articulo", "A"}, {"Linea", 2}, {"Referencia", "C2"}, {"Cantidad", 1.0}});
    documento("Presupuestos de Venta", 2400001, {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 7}, {"Estado", "Sin pedido"}},
              {{"A", 3, 10}, {"X", 1, 2}});
    abre("Presupuestos de Venta");
    auto* procesar = w->findChild<QPushButton*>("cmdProcesar");
    EXPECT_TRUE(procesar->isEnabled());
    procesar->click();
    EXPECT_EQ(msg.ultimo().texto, "Se ha procesado el pedido correctamente.");
    // The button goes off once the state has moved on from "Sin pedido", so the same demand cannot
    // be added twice from here.
    EXPECT_FALSE(procesar->isEnabled());
    EXPECT_EQ(bd().valor_consulta("SELECT [Cantidad] FROM [Pedidos] WHERE [Referencia] = 'C1'").toInt(), 6);
    EXPECT_EQ(bd().valor_consulta("SELECT [Cantidad] FROM [Pedidos] WHERE [Referencia] = 'C2'").toInt(), 3);
    EXPECT_EQ(bd().valor_consulta("SELECT [Estado] FROM [Cabecera Presupuestos de Venta]").toString(), "Pendiente de pedir");

    auto* tarifa = w->findChild<QLineEdit*>("texTarifa");
    tarifa->setText("0");
    w->aplica_tarifa();
    EXPECT_EQ(msg.ultimo().texto, "La tarifa ha de estar entre 1 y 9.");
    // A tariff out of range is refused before any price is touched, so the document stays
    // unmodified.
    EXPECT_FALSE(w->modificado());
    tarifa->setText("3");
    w->aplica_tarifa();
    EXPECT_EQ(msg.ultimo().texto, "Tarifa actualizada.");
    // A takes its third price, 7,50 instead of 10,00. X has no article record to take a price from
    // and keeps its own 2,00.
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Precio), "7,50");
    EXPECT_EQ(w->rejilla()->modelo().texto(2, col::Precio), "2,00");
    EXPECT_TRUE(w->modificado());
}

TEST_F(VentanaDocVentas, ReadOnlyLookAtAnotherCompany) {
    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        // The other company's file is filled and closed within this block, before the window opens
        // it.
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        documento(*otra, "Pedidos de Clientes", 2400009, {{"Fecha", QDate(2024, 2, 1)}, {"Cliente", 7}},
                  {{"A", 2, 10}});
        otra->Close();
    }
    // The current company gets a different number, so seeing 00009 below proves that the order
    // came from the other file.
    documento("Pedidos de Clientes", 2400001, {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 7}}, {});
    // Built by hand and not with abre, because the file and the number wanted must be set before
    // the window is shown.
    w = std::make_unique<frmDocVentas>();
    w->NombreDocumento = "Pedidos de Clientes";
    w->FicheroMDB = "02.MDB";
    w->setCodigoBusqueda("2400009");
    w->show();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_EQ(w->windowTitle(), "Pedidos de Clientes. [SOLO LECTURA. FICHERO 02.MDB]");
    EXPECT_EQ(contador()->text(), "00009");
    EXPECT_EQ(w->rejilla()->modelo().texto(1, col::Articulo), "A");
    EXPECT_FALSE(campo(Campo::Observaciones)->isEnabled());
    EXPECT_FALSE(boton_activo("&Guardar"));
    EXPECT_FALSE(boton_activo("&Eliminar"));
    EXPECT_TRUE(boton_activo("Sa&lir"));
    // No key and no command writes.
    QTest::keyClick(w->rejilla(), Qt::Key_F7);
    QTest::keyClick(w->rejilla(), Qt::Key_D, Qt::ControlModifier);
    w->eliminar();
    w->anadir();
    EXPECT_FALSE(w->creando());
    auto otra = BaseDatos::abre(ruta("02.MDB"));
    // The file is opened again and counted directly, so the check does not depend on what the
    // window claims.
    EXPECT_EQ(otra->valor_consulta("SELECT count(*) FROM [Cabecera Pedidos de Clientes]").toInt(), 1);
    // A file outside the program folder is never opened.
    w = std::make_unique<frmDocVentas>();
    w->NombreDocumento = "Pedidos de Clientes";
    // The file does exist one folder below this path's reach; the path itself, leading out of the
    // folder, must end in the standard error.
    w->FicheroMDB = "../02.MDB";
    w->setCodigoBusqueda("2400009");
    w->show();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error")) << msg.ultimo().texto.toStdString();
}

TEST_F(VentanaDocVentas, RequestsAreActedOnOnce) {
    documento("Albaranes de Venta", 2400001, {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 7}}, {});
    w = std::make_unique<frmDocVentas>();
    w->NombreDocumento = "Albaranes de Venta";
    // The opener asks for a new document and names its client. Both are set before show, and the
    // window carries them out once its pending work runs.
    w->setCrearNueva(true);
    w->ClienteDocumento = "7";
    w->show();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_TRUE(w->creando());
    // Note 2400001 exists, so the new one gets 00002. The client's name is filled in without
    // anyone leaving the client field.
    EXPECT_EQ(contador()->text(), "00002");
    EXPECT_EQ(campo(Campo::RazonSocial)->text(), "Cliente Siete");
    campo(Campo::Observaciones)->setText("escrito a mano");
    // A later activation (after a dialog of the window's own) keeps what was typed.
    QEvent activa(QEvent::ActivationChange);
    // sendEvent delivers the activation at once. If the request were still pending, a fresh
    // document would replace the text just typed.
    QApplication::sendEvent(w.get(), &activa);
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_EQ(campo(Campo::Observaciones)->text(), "escrito a mano");
    EXPECT_EQ(contador()->text(), "00002");
    // An unknown number reports itself in the window's words.
    w->cancelar();
    // The window is reused: a new request on an open window must be taken up at its next
    // activation.
    w->setCodigoBusqueda("2499999");
    QApplication::sendEvent(w.get(), &activa);
    w->activateWindow();
    EXPECT_TRUE(atiende_lo_pendiente());
    EXPECT_EQ(msg.ultimo().texto, "No se encontró el Albaran de Venta con número 2499999");
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// Note and invoice share the number 2400007, which is allowed because each kind numbers its
// documents separately; it also makes that number a taken one for the conversion.
TEST_F(VentanaDocVentas, ConvertsTheStoredNoteIntoAnInvoice) {
    documento("Albaranes de Venta", 2400007, {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 7}}, {{"A", 2, 10, 0, 21}});
    documento("Facturas de Venta", 2400007, {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 7}}, {{"A", 1, 1, 0, 21}});
    abre("Albaranes de Venta");
    w->findChild<QComboBox*>("comConvertir")->setCurrentText("Facturas de Venta");
    // Unsaved changes are asked about first; Cancel converts nothing.
    campo(Campo::Observaciones)->setText("cambio");
    msg.responde(Respuesta::Cancelar);
    w->convertir();
    // The one invoice counted is the one stored above.
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 1);
    // A taken number is refused before anything is written.
    msg.responde(Respuesta::No);
    // No answers the question about the unsaved edit, and the text answers the prompt for the
    // invoice's number.
    msg.responde_texto("2400007");
    w->convertir();
    EXPECT_EQ(msg.ultimo().texto, "Ya existe un Factura de Venta con ese código.");
    // The proposed number: the next free one of the invoices' series.
    msg.responde_texto("2400008");
    msg.responde(Respuesta::No);
    w->convertir();
    // The prompt is not the last message shown, so the whole record is searched. With invoice
    // 2400007 stored, the default offered must contain 00008.
    bool propuesto = false;
    for (const auto& r : msg.registro())
        if (r.tipo == MensajesGuionizados::Tipo::SerieNumero && r.defecto.contains("00008")) propuesto = true;
    EXPECT_TRUE(propuesto);
    // The invoice points back to its origin: its line carries the note's number in the article
    // column.
    EXPECT_EQ(bd().valor_consulta("SELECT [Articulo] FROM [Lineas Facturas de Venta] WHERE [Numero] = 2400008").toString(),
              "ALBARA2400007");
    EXPECT_EQ(campo(Campo::DocumentoDestino)->text(), "En Facturas de Venta nº 2400008");
    EXPECT_TRUE(w->findChild<QCheckBox*>("chkFacturado")->isChecked());
    // The destination and the invoiced mark appear on the note without leaving it with unsaved
    // changes.
    EXPECT_FALSE(w->modificado());
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

TEST_F(VentanaDocVentas, HeaderFieldsKeepWhatWasTyped) {
    estado().AvisoRiesgo = true;
    // The risk limit of 50 is set below the client's balance, and the notice is emptied so that it
    // cannot be mistaken for the risk warning.
    bd().Execute("UPDATE [Clientes] SET [Riesgo] = 50, [Aviso] = '' WHERE [Codigo] = 7");
    // This invoice is the balance: 100,00 plus 21 % is 121,00, the figure quoted in the warning.
    documento("Facturas de Venta", 2400001, {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 7}}, {{"A", 1, 100, 0, 21}});
    documento("Pedidos de Clientes", 2400001, {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 7}},
              {{"A", 1, 1}, {"B", 1, 1}, {"A", 1, 2}});
    abre("Pedidos de Clientes");

    // Moving through the client field copies nothing over what was typed.
    campo(Campo::Domicilio)->setText("Otra calle 5");
    campo(Campo::Tercero)->setFocus();
    sale(Campo::Tercero);
    EXPECT_EQ(campo(Campo::Domicilio)->text(), "Otra calle 5");
    // Neither the address nor the risk is looked at when the code is unchanged, although the
    // client is already over the limit.
    EXPECT_TRUE(msg.registro().empty());
    // A changed code copies the client's data and warns about the risk.
    campo(Campo::Tercero)->setText("7");
    campo(Campo::Tercero)->setFocus();
    // Emptying the field and leaving it first makes the later 7 a real change; typing 7 over 7
    // would do nothing.
    campo(Campo::Tercero)->setText("");
    sale(Campo::Tercero);
    campo(Campo::Tercero)->setFocus();
    campo(Campo::Tercero)->setText("7");
    sale(Campo::Tercero);
    EXPECT_EQ(msg.ultimo().texto, "Riesgo máximo superado.\nRiesgo máximo del cliente: 50,00\nSaldo actual del cliente: 121,00");
    // With a changed code the client's stored address does replace the typed one.
    EXPECT_EQ(campo(Campo::Domicilio)->text(), "Calle Mayor 1");
    w->cancelar();

    // A new row goes right under the current one, on the first row too.
    LineasDocumento& l = w->rejilla()->lineas();
    // The order holds A, B, A. A row added under the first leaves a blank second row and moves B
    // to the third.
    l.fija_cursor(1, col::Articulo);
    w->findChild<QPushButton*>("btnArtNuevo")->click();
    EXPECT_EQ(l.fila(), 2);
    EXPECT_EQ(l.texto(2, col::Articulo), "");
    EXPECT_EQ(l.texto(3, col::Articulo), "B");
    EXPECT_TRUE(w->modificado());
    // Brings back the three stored lines, which the check at the end relies on.
    w->cancelar();

    // Typing a stored number into a new document's counter asks first; Cancel keeps the new one.
    w->anadir();
    campo(Campo::Observaciones)->setText("nuevo");
    contador()->setFocus();
    contador()->setText("1");
    msg.responde(Respuesta::Cancelar);
    sale_de(contador());
    EXPECT_EQ(msg.ultimo().texto, "El Pedido de Clientes actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_TRUE(w->creando());
    EXPECT_EQ(campo(Campo::Observaciones)->text(), "nuevo");
    // The typed 1 stays in the counter, padded, although the document is still the new one.
    EXPECT_EQ(contador()->text(), "00001");
    msg.responde(Respuesta::No);
    sale_de(contador());
    EXPECT_FALSE(w->creando());
    // The third line, A, shows that the stored order was loaded with its lines and not just its
    // number.
    EXPECT_EQ(w->rejilla()->modelo().texto(3, col::Articulo), "A");
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

TEST_F(VentanaDocVentas, WorkReportIsMarkedBySaveOnly) {
    fila("Partes de Trabajo", {{"Numero Parte", 31}, {"Descripcion", "Revisión de la caldera"}, {"Horas", 2.5},
                               {"Precio", 30.0}});
    documento("Albaranes de Venta", 2400002, {{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 7}}, {{"A", 1, 10, 0, 21}});
    abre("Albaranes de Venta");
    // Reads the stored mark afresh at each call, so the same check serves before and after the
    // save.
    const auto marca = [&] {
        return bd().valor_consulta("SELECT [Documento] FROM [Partes de Trabajo] WHERE [Numero Parte] = 31").toString();
    };
    // The report has hours and a price but no tax rate, so the window asks for it; the answer goes
    // into the new line.
    msg.responde_texto("10");
    w->incluye_parte("31");
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_EQ(msg.registro().back().texto, "Introduzca el porcentaje de IVA: ");
    const ModeloLineas& m = w->rejilla()->modelo();
    EXPECT_EQ(m.texto(2, col::Descripcion), "Parte: 31 - Revisión de la caldera");
    EXPECT_EQ(m.texto(2, col::Cantidad), "2,50");
    EXPECT_EQ(m.texto(2, col::Precio), "30,00");
    EXPECT_EQ(m.texto(2, col::IVA), "10");
    EXPECT_TRUE(w->modificado());
    w->cancelar();
    // Including the report touches only the grid; after cancelling, the report remains free for
    // another document.
    EXPECT_EQ(marca(), "");
    // Two rows is the grid's count with the note's single stored line, so the included one is
    // gone.
    EXPECT_EQ(m.filas(), 2);

    // An empty answer is accepted and gives a rate of 0.
    msg.responde_texto("");
    w->incluye_parte("31");
    EXPECT_EQ(m.texto(2, col::IVA), "0");
    w->guardar();
    EXPECT_EQ(marca(), "Incluido en Albaran de Venta nº 00002");
    // The stored line plus the one from the report; the line cancelled earlier has left nothing
    // behind.
    EXPECT_EQ(bd().valor_consulta("SELECT count(*) FROM [Lineas Albaranes de Venta] WHERE [Numero] = 2400002").toInt(), 2);
}

}  // namespace
}  // namespace tarnex::pruebas
