/*
 * Drives the window for customer receipts and supplier, agent and employee payments the way a user
 * would, then checks what reached the database, the messages shown and the log. A typical test
 * inserts rows straight into a table, opens that table with `abre`, fills boxes by their index,
 * saves, and reads the row back with `fila`. The fixture's `ventana` and message recorder `msg`
 * are shared by the steps of a test, so a reopening goes through `ventana.reset()` and answers are
 * queued before the call that asks. The last test needs no window and checks how an origin number
 * splits and joins.
 */
#include "PruebaTesoreria.h"

#include "PlantillaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "treasury/recibos/LogicaVencimientos.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ModeloRibbon.h"

#include <QHeaderView>
#include <QTreeView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

namespace tarnex::pruebas {
namespace {

// The same text names the table in the database, tells `abre` which kind of window to open, and is
// the title that window shows.
const QString Recibos = QStringLiteral("Recibos de Clientes");

// Adds short cuts for the receipts table; the window, the messages and the database helpers come
// from the base fixture.
class RecibosPagos : public PruebaTesoreria {
protected:
    // Stores a receipt directly, without the window's own checks, so a test can start from values
    // the window would not offer, such as a state outside its list. `numero` and `importe` win
    // over the same keys in `otros`; the remaining columns get a default only where `otros` has no
    // such key.
    void recibo(qint32 numero, double importe, const QVariantMap& otros = {}) {
        QVariantMap v = otros;
        v[QStringLiteral("Numero")] = numero;
        v[QStringLiteral("Importe")] = importe;
        // `value` falls back to the default only when the key is absent. A key given with a null
        // QVariant stays null, which is how the test of a receipt with no state gets its Null into
        // the row.
        v.insert(QStringLiteral("Estado"), v.value(QStringLiteral("Estado"), QStringLiteral("Pendiente")));
        v.insert(QStringLiteral("Vencimiento"), v.value(QStringLiteral("Vencimiento"), QDate(2024, 3, 10)));
        v.insert(QStringLiteral("Moneda"), v.value(QStringLiteral("Moneda"), 2));
        inserta(Recibos, v);
    }
    QLineEdit* campo(int i) { return ventana->campo(i); }
    // Captions come from the ribbon's model and keep the `&` of their shortcut letter, so they are
    // compared as "&Remesa", not "Remesa".
    QStringList rotulos() const {
        QStringList r;
        for (const auto& b : ventana->ribbon()->modelo().botones()) r << b.ButtonCaption;
        return r;
    }
};

// Three tables stand for the combinations: receipts have the negotiated box, the payment method
// and the remittance button, sales note collections only the payment method, and employee payments
// none of them.
TEST_F(RecibosPagos, CadaTipoMuestraSusFilasYRotulos) {
    struct Caso {
        QString tabla;
        bool negociacion, forma_pago, remesa;
        QString tercero, origen;
    };
    for (const Caso& c : {Caso{Recibos, true, true, true, "Cliente:", "Factura:"},
                          Caso{"Cobros de Notas de Venta", false, true, false, "Cliente:", "Factura:"},
                          Caso{"Pagos a Empleados", false, false, false, "Empleado:", "P.Trabajo:"}}) {
        abre(c.tabla);
        SCOPED_TRACE(c.tabla.toStdString());
        EXPECT_EQ(ventana->windowTitle(), c.tabla);
        // `isVisibleTo` asks whether the widget would show once its window does, so the answer
        // does not depend on the window being on screen at that moment.
        EXPECT_EQ(ventana->findChild<QCheckBox*>("chkNegociado")->isVisibleTo(ventana.get()), c.negociacion);
        EXPECT_EQ(campo(23)->isVisibleTo(ventana.get()), c.forma_pago);
        EXPECT_EQ(rotulos().contains("&Remesa"), c.remesa);
        for (const auto& b : ventana->ribbon()->modelo().botones())
            if (b.ButtonCaption == "&Remesa") {
                EXPECT_EQ(b.ButtonPictureIndex, 61);   // the money bag
                EXPECT_EQ(b.ButtonToolTip, "Emisión para Banco (Ctrl+9)");
            }
        EXPECT_EQ(ventana->findChild<QLabel*>("etiCampo(2)")->text(), c.tercero);
        EXPECT_EQ(ventana->findChild<QLabel*>("etiCampo(80)")->text(), c.origen);
        // The states offered are the same three, in this order, whatever the table. "Pagado" is
        // the first entry, so a combo that fell back to index 0 would show a due as paid.
        QStringList estados;
        for (int i = 0; i < ventana->estado_combo()->count(); ++i) estados << ventana->estado_combo()->itemText(i);
        EXPECT_EQ(estados, QStringList({"Pagado", "Pendiente", "Remesa"}));
        ventana.reset();
    }
}

// An amount is the only box filled, so each of the six tables must accept a new record on its
// defaults alone and save it without any message.
TEST_F(RecibosPagos, LosSeisTiposAbrenSinAvisos) {
    for (const char* t : {"Recibos de Clientes", "Cobros de Notas de Venta", "Pagos a Proveedores",
                          "Pagos de Notas de Compra", "Pagos a Representantes", "Pagos a Empleados"}) {
        abre(QString::fromUtf8(t));
        ventana->anadir();
        ventana->rellenaCampo(1, "5");
        EXPECT_TRUE(ventana->guardar()) << t;
        ventana.reset();
    }
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    // Employee payments keep their number in "Numero Pago", while the other tables read in these
    // tests use "Numero"; the saved row has to be found by that column.
    EXPECT_EQ(fila("Pagos a Empleados", "Numero Pago", 1).value("Importe").toDouble(), 5);
}

// A payment whose amount another workstation changed while it was on screen is not marked paid:
// what is paid is what was seen. Told with both figures; the stored one stays as it is.
TEST_F(RecibosPagos, UnPagoCambiadoMientrasSeMostrabaNoSeMarcaPagado) {
    inserta("Pagos a Proveedores", {{"Numero", 8}, {"Importe", 100.0}, {"Estado", "Pendiente"},
                                    {"Vencimiento", QDate(2024, 3, 10)}, {"Moneda", 2}});
    abre("Pagos a Proveedores", {{"CodigoBusqueda", "8"}});
    ASSERT_EQ(campo(0)->text(), "8");
    // The update goes behind the window's back: the row now holds 80 while the window still shows
    // the 100 it read on opening.
    base_datos_empresa().Execute("UPDATE [Pagos a Proveedores] SET [Importe] = 80 WHERE [Numero] = 8");
    ventana->propone_cobro();
    // Clears whatever proposing the payment may have said, so that the last message read below is
    // the one from the save.
    msg.limpia();
    EXPECT_FALSE(ventana->guardar());
    EXPECT_EQ(msg.ultimo().texto.toStdString(),
              "Otro puesto ha cambiado este pago mientras estaba en pantalla: ahora es de 80,00 (se mostraba de "
              "100,00). No se ha guardado; pulse «Actualizar» para verlo como está.");
    const QVariantMap f = fila("Pagos a Proveedores", "Numero", 8);
    EXPECT_EQ(f.value("Estado").toString(), "Pendiente");
    EXPECT_DOUBLE_EQ(f.value("Importe").toDouble(), 80);
}

// "AltaRapida" opens the window already creating the number it is given, and "Rectificativa"
// travels with it into the saved row.
TEST_F(RecibosPagos, AltaRapidaDeUnaRectificativaSeRellenaPorIndiceYCierra) {
    abre("Pagos a Proveedores", {{"AltaRapida", "4"}, {"Rectificativa", true}});
    ASSERT_TRUE(ventana->creando());
    EXPECT_EQ(campo(0)->text(), "4");
    ventana->rellenaCampo(1, "-30,25");
    ventana->rellenaCampo(24, "24");
    ventana->rellenaCampo(8, "7");
    EXPECT_TRUE(ventana->guardar());
    const QVariantMap f = fila("Pagos a Proveedores", "Numero", 4);
    EXPECT_DOUBLE_EQ(f.value("Importe").toDouble(), -30.25);
    // The origin is typed as series 24 and counter 7 and stored as one integer: 24 × 100000 + 7 =
    // 2400007.
    EXPECT_EQ(f.value("Factura").toInt(), 2400007);
    EXPECT_TRUE(f.value("Rectificativa").toBool());
    // A window opened for quick entry closes itself once the save succeeds.
    EXPECT_FALSE(ventana->isVisible());
}

// With no receipts stored the number proposed is 1. The save is tried twice: first without a due
// date, which must leave no row, then complete.
TEST_F(RecibosPagos, NuevoReciboGuardaElOrigenPartidoYLoMuestraConCeros) {
    abre(Recibos);
    ventana->anadir();
    EXPECT_EQ(campo(0)->text(), "1");
    EXPECT_EQ(ventana->estado_combo()->currentText(), "Pendiente");
    ventana->rellenaCampo(1, "100,5");
    ventana->rellenaCampo(24, "12");
    ventana->rellenaCampo(8, "345");
    // Emptying the due date is what blocks the first save; the message names the box by its label,
    // colon included.
    ventana->rellenaCampo(6, "");
    ventana->guardar();
    EXPECT_EQ(msg.ultimo().texto, "Vencimiento:. Campo a rellenar obligatorio.");
    EXPECT_TRUE(fila(Recibos, "Numero", 1).isEmpty());
    ventana->rellenaCampo(6, "10-03-2024");
    ASSERT_TRUE(ventana->guardar());
    const QVariantMap f = fila(Recibos, "Numero", 1);
    // 12 × 100000 + 345 = 1200345. The window shows it again as "12" and "00345", the counter
    // padded to five digits, although it was typed as 345.
    EXPECT_EQ(f.value("Factura").toInt(), 1200345);
    EXPECT_DOUBLE_EQ(f.value("Importe").toDouble(), 100.5);
    EXPECT_EQ(f.value("Moneda").toInt(), 2);
    EXPECT_EQ(campo(24)->text(), "12");
    EXPECT_EQ(campo(8)->text(), "00345");
    EXPECT_TRUE(log().last().endsWith("CREACION recibo  N. 1")) << log().last().toStdString();
    ASSERT_EQ(ventana->lista_lateral()->model()->rowCount(), 1);
    // The side list pads the receipt number to six digits, while box 0 shows it plain.
    EXPECT_EQ(ventana->lista_lateral()->model()->index(0, 0).data().toString(), "000001");
}

// Neither the currency nor the state is what the window gives a new receipt, so editing only the
// description must not replace them with those defaults.
TEST_F(RecibosPagos, UnReciboGuardadoConservaSuMonedaYUnEstadoAjeno) {
    recibo(5, 1234, {{"Moneda", 1}, {"Estado", "Devuelto"}});
    abre(Recibos);
    EXPECT_EQ(ventana->nombre(1)->text(), "Pesetas");
    // Currency 1 shows no decimals: 1234 becomes "1.234". With currency 2, amounts elsewhere in
    // these tests carry two, as in "100,00".
    EXPECT_EQ(campo(1)->text(), "1.234");
    // "Devuelto" is not among the three states the combo lists, yet it has to be shown and to
    // survive the save.
    EXPECT_EQ(ventana->estado_combo()->currentText(), "Devuelto");
    ventana->rellenaCampo(10, "Cambio");
    ASSERT_TRUE(ventana->guardar());
    const QVariantMap f = fila(Recibos, "Numero", 5);
    EXPECT_EQ(f.value("Moneda").toInt(), 1);
    EXPECT_EQ(f.value("Estado").toString(), "Devuelto");
    EXPECT_EQ(f.value("Descripcion").toString(), "Cambio");
    EXPECT_TRUE(log().last().endsWith("MODIFICACION recibo  N. 5")) << log().last().toStdString();
}

// A due marked «Pagado» is saved with the day it was paid (today unless it had one already).
TEST_F(RecibosPagos, MarcadoPagadoGuardaElDiaDelPago) {
    // The clock is fixed so that "today" is a known day, different from both the due date and the
    // earlier payment date used below.
    reloj(QDateTime(QDate(2024, 4, 2), QTime(9, 0)));
    const struct {
        const char* tabla;
        const char* columna;
    } tipos[] = {{"Recibos de Clientes", "Fecha Cobro"}, {"Pagos a Proveedores", "Fecha Pago"}};
    for (const auto& t : tipos) {
        const QString tabla = QString::fromLatin1(t.tabla), columna = QString::fromLatin1(t.columna);
        inserta(tabla, {{"Numero", 5}, {"Importe", 10.0}, {"Estado", "Pendiente"}, {"Vencimiento", QDate(2024, 3, 10)},
                        {"Moneda", 2}});
        // Record 6 already has a payment date of 12 March, which the save must respect; record 5
        // has none and must get 2 April.
        inserta(tabla, {{"Numero", 6}, {"Importe", 20.0}, {"Estado", "Pendiente"}, {"Vencimiento", QDate(2024, 3, 10)},
                        {"Moneda", 2}, {columna, QDate(2024, 3, 12)}});
        ventana.reset();
        abre(tabla);
        for (qint32 n : {5, 6}) {
            // Moving the recordset does not repaint the boxes by itself here: the record is
            // searched first and then shown.
            ASSERT_TRUE(ventana->registro().busca(n));
            ventana->muestra_registro();
            ventana->estado_combo()->setCurrentText("Pagado");
            // Qt emits `activated` only for a choice made by the user, not for `setCurrentText`,
            // so the test emits it to run whatever the window ties to that choice.
            emit ventana->estado_combo()->activated(ventana->estado_combo()->currentIndex());
            ASSERT_TRUE(ventana->guardar()) << t.tabla << n;
        }
        EXPECT_EQ(fila(tabla, "Numero", 5).value(columna).toDate(), QDate(2024, 4, 2)) << t.tabla;
        EXPECT_EQ(fila(tabla, "Numero", 6).value(columna).toDate(), QDate(2024, 3, 12)) << t.tabla;
    }
}

TEST_F(RecibosPagos, SinEstadoGuardadoNoSeMuestraPagado) {
    // A receipt an invoice stored with no initial state: Null in one file, empty text in another.
    for (const QVariant& guardado : {QVariant(), QVariant(QString())}) {
        // The previous round's window goes before its row is deleted, so the next one opens on the
        // newly inserted receipt.
        ventana.reset();
        base_datos_empresa().Execute("DELETE FROM [Recibos de Clientes]");
        recibo(5, 10, {{"Estado", guardado}});
        abre(Recibos);
        ASSERT_EQ(campo(0)->text(), "5");
        // With no stored state the combo must show nothing. Selecting its first entry instead
        // would display "Pagado", and the next save could write it.
        EXPECT_EQ(ventana->estado_combo()->currentText(), "");
        // Saving another change keeps the state as it was.
        ventana->rellenaCampo(10, "Cambio");
        ASSERT_TRUE(ventana->guardar());
        // `toString()` gives empty text both for Null and for "", so one check serves the two
        // rounds.
        EXPECT_EQ(fila(Recibos, "Numero", 5).value("Estado").toString(), "");
        EXPECT_EQ(ventana->estado_combo()->currentText(), "");
    }
    // A stored state still shows as stored.
    recibo(6, 20, {{"Estado", "Pendiente"}});
    ventana.reset();
    abre(Recibos);
    // With 5 and 6 stored and no number asked for, the window opens on 6, the later one.
    ASSERT_EQ(campo(0)->text(), "6");
    EXPECT_EQ(ventana->estado_combo()->currentText(), "Pendiente");
}

// The question shows number and amount so the user can recognise the receipt, but the log line
// ends at the number.
TEST_F(RecibosPagos, EliminarPreguntaConNumeroEImporteYAnotaElNumeroSolo) {
    recibo(41, 50);
    recibo(42, 100);
    abre(Recibos);
    EXPECT_EQ(campo(0)->text(), "42");
    // The answer must be waiting before `eliminar` runs, because the question is asked and
    // answered inside that call.
    msg.responde(Respuesta::Si);
    ventana->eliminar();
    EXPECT_EQ(msg.ultimo().texto, "Confirma la eliminación del recibo \n42 - 100,00");
    EXPECT_TRUE(fila(Recibos, "Numero", 42).isEmpty());
    EXPECT_TRUE(log().last().endsWith("ELIMINACION recibo  42"));
    // After the deletion the window moves to the receipt that remains, and the side list loses the
    // deleted row.
    EXPECT_EQ(campo(0)->text(), "41");
    EXPECT_EQ(ventana->lista_lateral()->model()->rowCount(), 1);
}

// A receipt a bank file carried and the bank did not return: «Pagado» and the deletion each tell
// the user what the bank holds first, and the answer decides.
TEST_F(RecibosPagos, UnReciboQueLlevaElBancoAvisaAntesDePagadoYDeBorrar) {
    recibo(5, 25);
    // This row, with "Devuelto" false, is what makes the window treat receipt 5 as held by the
    // bank. Its state is still "Pendiente", so the warning cannot come from the state.
    inserta("Recibos Remesados", {{"Recibo", 5}, {"Importe", 25.0}, {"Formato", "SEPA"}, {"Fichero", "/r/junio.xml"},
                                  {"Fecha", QDateTime(QDate(2024, 6, 5), QTime(10, 0))}, {"Devuelto", false}});
    abre(Recibos);
    ASSERT_EQ(campo(0)->text(), "5");
    // The notice gives the file's name without its folder, and the day without the time.
    const QString banco = QStringLiteral("- Recibo 5 (25,00): fichero SEPA «junio.xml» del 05/06/2024");
    // "No" goes first because it must leave the receipt pending, which gives the "Si" round the
    // same starting point.
    for (const Respuesta r : {Respuesta::No, Respuesta::Si}) {
        msg.limpia();
        msg.responde(r);
        ventana->propone_cobro();
        ASSERT_EQ(msg.registro().size(), 1u);
        EXPECT_TRUE(msg.ultimo().texto.startsWith("Este recibo ya lo llevó al banco un fichero")) << msg.ultimo().texto.toStdString();
        EXPECT_TRUE(msg.ultimo().texto.contains(banco));
        EXPECT_TRUE(msg.ultimo().texto.contains("¿Desea marcarlo «Pagado» igualmente?"));
        EXPECT_EQ(msg.ultimo().botones, Botones::SiNo);
        EXPECT_EQ(ventana->estado_combo()->currentText(), r == Respuesta::Si ? "Pagado" : "Pendiente");
    }
    // The "Pagado" accepted above was never saved, so reopening brings the receipt back as pending
    // before the deletion is tried.
    ventana.reset();
    abre(Recibos);
    for (const Respuesta r : {Respuesta::No, Respuesta::Si}) {
        msg.limpia();
        // Two questions come in turn, so two answers are queued: the first confirms the deletion
        // as usual, the second, `r`, answers the bank's warning and decides.
        msg.responde(Respuesta::Si);
        msg.responde(r);
        ventana->eliminar();
        ASSERT_EQ(msg.registro().size(), 2u);
        EXPECT_TRUE(msg.ultimo().texto.contains(banco)) << msg.ultimo().texto.toStdString();
        EXPECT_TRUE(msg.ultimo().texto.contains("Si se borra, el banco lo cobrará igualmente.\n¿Desea continuar?"));
        EXPECT_EQ(fila(Recibos, "Numero", 5).isEmpty(), r == Respuesta::Si);
    }
}

// The bank debits what a file carried on the day and from the account it carried: a new due
// date or account for such a receipt is asked about in the window's save, and the answer decides.
TEST_F(RecibosPagos, UnReciboQueLlevaElBancoPreguntaAntesDeCambiarSuVencimientoOSuCuenta) {
    recibo(5, 25, {{"Cuenta", "0123456789"}});
    inserta("Recibos Remesados", {{"Recibo", 5}, {"Importe", 25.0}, {"Formato", "SEPA"}, {"Fichero", "/r/junio.xml"},
                                  {"Fecha", QDateTime(QDate(2024, 6, 5), QTime(10, 0))}, {"Devuelto", false}});
    struct Caso {
        int caja;
        const char* texto;
        const char* columna;
        const char* palabra;
    };
    // Each case edits one box and checks only its own column, so the due date saved by the first
    // case does not disturb the second.
    for (const Caso& c : {Caso{caja_vencimiento::Vencimiento, "10-04-2024", "Vencimiento", "vencimiento"},
                          Caso{caja_vencimiento::Cuenta, "9999999999", "Cuenta", "cuenta"}}) {
        SCOPED_TRACE(c.columna);
        for (const Respuesta r : {Respuesta::No, Respuesta::Si}) {
            // Read again in each round, because an accepted change becomes the starting value for
            // whatever follows.
            const QVariant antes = fila(Recibos, "Numero", 5).value(c.columna);
            ventana.reset();
            abre(Recibos);
            ASSERT_EQ(campo(0)->text(), "5");
            ventana->rellenaCampo(c.caja, c.texto);
            msg.limpia();
            msg.responde(r);
            EXPECT_EQ(ventana->guardar(), r == Respuesta::Si);
            ASSERT_FALSE(msg.textos_mostrados().isEmpty());
            // The first message is the one examined, so anything said after the bank's question
            // does not matter here.
            const QString dicho = msg.textos_mostrados().first();
            EXPECT_TRUE(dicho.contains("- Recibo 5 (25,00): fichero SEPA «junio.xml»")) << dicho.toStdString();
            EXPECT_TRUE(dicho.contains(QStringLiteral("Si se cambia su %1, el banco cobrará igualmente").arg(c.palabra)))
                << dicho.toStdString();
            const QVariant despues = fila(Recibos, "Numero", 5).value(c.columna);
            if (r == Respuesta::No) EXPECT_EQ(despues, antes);
            else if (c.caja == caja_vencimiento::Vencimiento) EXPECT_EQ(despues.toDate(), QDate(2024, 4, 10));
            else EXPECT_EQ(despues.toString(), c.texto);
        }
    }
}

TEST_F(RecibosPagos, BusquedaSinReciboLoDice) {
    recibo(1, 10);
    abre(Recibos, {{"CodigoBusqueda", "99"}});
    EXPECT_EQ(msg.ultimo().texto, "No se encontró el recibo  con número 99");
}

// A payment method of 0 is a valid stored value meaning no lookup message: the box shows "0" and
// merely displaying the record stays silent.
TEST_F(RecibosPagos, FormaDePagoCeroNoPreguntaAlMostrar) {
    recibo(1, 10, {{"Forma de Pago", 0}});
    abre(Recibos);
    EXPECT_EQ(campo(23)->text(), "0");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
}

TEST_F(RecibosPagos, CalcularIbanConPaisYCancelado) {
    recibo(1, 10, {{"Entidad", "2100"}, {"Sucursal", "0418"}, {"DC", "45"}, {"Cuenta", "0200051332"}});
    abre(Recibos);
    // `nullopt` stands for cancelling the country prompt, which must leave the box empty and the
    // record unmodified.
    msg.responde_texto(std::nullopt);
    ventana->calcula_iban();
    EXPECT_EQ(campo(48)->text(), "");
    EXPECT_FALSE(ventana->modificado());
    msg.responde_texto(QStringLiteral("ES"));
    ventana->calcula_iban();
    EXPECT_EQ(msg.registro().back().texto, "Codigo Del pais España = ES");
    // Box 48 holds only the country and its check digits. By the IBAN rule, the twenty account
    // digits followed by 142800 (E = 14, S = 28, then 00) leave 7 when divided by 97, and 98 − 7 =
    // 91.
    EXPECT_EQ(campo(48)->text(), "ES91");
    EXPECT_TRUE(ventana->modificado());
}

TEST_F(RecibosPagos, ElTerceroTraeSuCuentaSoloAlCambiarDeCodigo) {
    inserta_cliente(15, "CLIENTE UNO SA", {{"Entidad", "0182"}, {"Sucursal", "1234"}, {"DC", "81"},
                                           {"Cuenta", "0123456789"}, {"Banco", "BANCO"}});
    // The receipt's bank code, 9999, differs from the client's 0182 on purpose, so an unwanted
    // copy from the client would be noticed.
    recibo(1, 10, {{"Cliente", 15}, {"Entidad", "9999"}});
    abre(Recibos);
    campo(3)->setFocus();
    // Leaving the client box without changing its code must not fetch the client's account over
    // the receipt's own.
    QTest::keyClick(campo(3), Qt::Key_Tab);
    EXPECT_EQ(campo(18)->text(), "9999");
    ventana->anadir();
    ventana->rellenaCampo(3, "15");
    EXPECT_EQ(campo(18)->text(), "0182");
    EXPECT_EQ(campo(21)->text(), "0123456789");
    EXPECT_EQ(ventana->nombre(3)->text(), "CLIENTE UNO SA");
}

TEST_F(RecibosPagos, UnFalloAlGuardarNoCambiaNadaNiSeAnota) {
    recibo(1, 10);
    // The trigger makes SQLite abort updates on this table, so the save fails in the database
    // itself. It is created after the insert, and reading still works, so the window opens
    // normally.
    base_datos_empresa().Execute(
        "CREATE TRIGGER falla BEFORE UPDATE ON [Recibos de Clientes] BEGIN SELECT RAISE(ABORT, 'x'); END");
    abre(Recibos);
    const int lineas = log().size();
    ventana->rellenaCampo(10, "Nueva");
    EXPECT_FALSE(ventana->guardar());
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error"));
    EXPECT_EQ(fila(Recibos, "Numero", 1).value("Descripcion").toString(), "");
    EXPECT_EQ(log().size(), lineas);
    // The record stays marked as modified, so the user's text is still pending and the save can be
    // tried again.
    EXPECT_TRUE(ventana->modificado());
}

TEST_F(RecibosPagos, OtraEmpresaSoloLecturaNoCambiaNada) {
    recibo(7, 10);
    ASSERT_TRUE(copia_plantilla("02.MDB"));
    {
        // The inner block closes this connection before the window opens the same file.
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        otra->Execute("INSERT INTO [Recibos de Clientes] (Numero, Importe, Estado, Vencimiento, Moneda, Cliente) "
                      "VALUES (3, 30, 'Pendiente', '2024-03-10', 2, 15)");
        otra->Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (15, 'CLIENTE DE LA OTRA')");
    }
    abre(Recibos, {{"FicheroMDB", "02.MDB"}, {"CodigoBusqueda", "3"}});
    EXPECT_EQ(ventana->windowTitle(), "Recibos de Clientes. [SOLO LECTURA. FICHERO 02.MDB]");
    EXPECT_EQ(campo(0)->text(), "3");
    // Client 15 was inserted only in the other file, so this name shows that lookups follow the
    // company on view as well as the receipts do.
    EXPECT_EQ(ventana->nombre(3)->text(), "CLIENTE DE LA OTRA");
    // Keys are sent to the window itself; Ctrl+9 is the remittance shortcut seen in the first
    // test's tooltip. None may start an edit, change the record or raise a message.
    for (auto [tecla, mod] : {std::pair{Qt::Key_F2, Qt::NoModifier}, {Qt::Key_F7, Qt::NoModifier},
                              {Qt::Key_F9, Qt::NoModifier}, {Qt::Key_9, Qt::ControlModifier}})
        QTest::keyClick(ventana.get(), tecla, mod);
    ventana->findChild<QCheckBox*>("chkContabilizado")->click();
    procesa();
    EXPECT_FALSE(ventana->modificado());
    EXPECT_FALSE(ventana->creando());
    EXPECT_EQ(campo(0)->text(), "3");
    EXPECT_FALSE(ventana->findChild<QCheckBox*>("chkContabilizado")->isChecked());
    // Receipt 7 belongs to the company in use and must be untouched by what was pressed in the
    // other company's window.
    EXPECT_EQ(fila(Recibos, "Numero", 7).value("Importe").toDouble(), 10);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    // The list is the other company's.
    QAbstractItemModel* lista = ventana->lista_lateral()->model();
    ASSERT_EQ(lista->rowCount(), 1);
    EXPECT_EQ(lista->index(0, 2).data().toString(), "15. CLIENTE DE LA OTRA");
}

TEST_F(RecibosPagos, LaListaNombraAlClienteYOrdenaPorElImporteComoNumero) {
    inserta("Clientes", {{"Codigo", 4}, {"Razon Social", "ACME"}});
    recibo(1, 1234.5, {{"Cliente", 4}});
    // Client 8 is never inserted, so the list must still show its code, with a notice in place of
    // the name.
    recibo(2, 99, {{"Cliente", 8}});
    recibo(3, 5, {{"Cliente", 4}});
    abre(Recibos);
    QTreeView* l = ventana->lista_lateral();
    QAbstractItemModel* m = l->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Cliente");
    EXPECT_EQ(m->index(0, 1).data().toString(), "1.234,50");
    EXPECT_EQ(m->index(0, 2).data().toString(), "4. ACME");
    EXPECT_EQ(m->index(1, 2).data().toString(), "8.  ¡¡ NO EXISTE !! ");
    EXPECT_EQ(m->index(0, 3).data().toString(), "10-03-2024");
    // The amount sorts by its value, not by its text; the record shown stays marked.
    emit l->header()->sectionClicked(1);
    // By value the order is 5, 99, 1234.5, that is receipts 3, 2, 1. By text "1.234,50" would come
    // first.
    QStringList orden;
    for (int f = 0; f < 3; ++f) orden << m->index(f, 0).data().toString();
    EXPECT_EQ(orden, QStringList({"000003", "000002", "000001"}));
    EXPECT_EQ(campo(0)->text(), "3");
    EXPECT_EQ(l->currentIndex().row(), 0);
    // A second click on the same header reverses the order, so receipt 3, still the one shown,
    // moves from row 0 to row 2.
    emit l->header()->sectionClicked(1);
    EXPECT_EQ(m->index(0, 0).data().toString(), "000001");
    EXPECT_EQ(l->currentIndex().row(), 2);
}

// The stored integer is series × 100000 + counter; these two functions are inverse for 12 and
// 00345.
TEST(LogicaVencimientos, OrigenPartidoEnSerieYContador) {
    EXPECT_EQ(partes_origen(1200345), (std::pair<QString, QString>{"12", "00345"}));
    // No origin gives two empty texts rather than zeros, and two empty texts join back into 0.
    EXPECT_EQ(partes_origen(QVariant()), (std::pair<QString, QString>{}));
    EXPECT_EQ(numero_origen("12", "345"), 1200345);
    // An empty series counts as 0 and the padding is ignored, leaving just 345.
    EXPECT_EQ(numero_origen("", "00345"), 345);
    EXPECT_EQ(numero_origen("", ""), 0);
}

}  // namespace
}  // namespace tarnex::pruebas
