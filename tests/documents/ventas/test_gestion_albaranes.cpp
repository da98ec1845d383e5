/*
 * Moves delivery notes in and out of a sales invoice and checks what that does to the invoice's
 * lines, the notes' marks, the document seals and the customer's receipts. The first fixture
 * stores one invoice with its notes and receipts, and its tests call acepta_albaranes directly,
 * giving the invoice, the notes to release and the notes it is to hold. The second fixture builds
 * on the same data but drives frmGestionAlbaran through its grids and buttons. Both judge the
 * outcome mainly by reading the tables again, so a refusal has to show unchanged rows as well as
 * an exception or a message.
 */
#include "../EmpresaDocumentos.h"

#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/GestionAlbaranes.h"
#include "documents/ventas/EscritorVentas.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventas/frmGestionAlbaran.h"

#include <QCoreApplication>
#include <QDate>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

constexpr qint32 Factura = 2500001;
// The text a note keeps in Documento while this invoice holds it. It must carry the same number as
// Factura and match the literals in the seeded rows, since marca() compares it whole.
const QString Documento = "En Facturas de Venta nº 2500001";

// Common starting point: an invoice worth 170 that holds notes 10 and 11, with 100 collected and
// 70 pending. Many expected figures below come from these amounts, so changing a price here
// changes them too.
class GestionAlbaran : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        // Notes 10 and 11 are in the invoice, 12 and 13 wait, 14 is in another invoice, 15 is
        // another client's.
        const struct {
            int numero, cliente;
            bool facturado;
            const char* documento;
            double precio;
        } notas[] = {{10, 5, true, "En Facturas de Venta nº 2500001", 100},
                     {11, 5, true, "En Facturas de Venta nº 2500001", 50},
                     {12, 5, false, "", 20},
                     {13, 5, false, "", 1234.5},
                     {14, 5, true, "En Facturas de Venta nº 2500002", 7},
                     {15, 6, false, "", 8}};
        // One unit at the given price and no tax makes a note's total equal its price. The number
        // is also the day in April, so note 12 is dated 12-04-2026.
        for (const auto& n : notas)
            documento("Albaranes de Venta", n.numero,
                      V{{"Cliente", n.cliente}, {"Facturado", n.facturado}, {"Documento", n.documento},
                        {"Fecha", QDate(2026, 4, n.numero)}, {"Obra", 3}},
                      {{"A1", 1, n.precio, 0, 0, 0}});
        // Lines 1 to 5, reference lines at 2 and 4.
        documento("Facturas de Venta", Factura, V{{"Cliente", 5}},
                  {{"A1", 1, 10, 0, 0, 0}, {"ALBARA0000010", 0, 0, 0, 0, 0}, {"A2", 2, 5, 0, 0, 0},
                   {"ALBARA0000011", 0, 0, 0, 0, 0}, {"", 0, 0, 0, 0, 0, V{{"Descripcion", "Nota"}}}});
        // The notes and the invoice must be stored by now, because total() works from them: 10 +
        // 2×5 in ordinary lines plus 100 + 50 in notes gives 170. Receipt 1 is collected for 100
        // and receipt 2 is left pending for the other 70.
        for (int r : {1, 2})
            fila("Recibos de Clientes", {{"Numero", r}, {"Factura", Factura}, {"Orden", r},
                                         {"Estado", r == 1 ? "Cobrado" : "Pendiente"},
                                         {"Importe", r == 1 ? 100 : total() - 100}});
        // ANA holds the permission the window asks for and LUIS holds none, which is what the
        // refusal test relies on. ANA is made the current user so that the other window tests can
        // open it.
        auto usuarios = crea_usuarios();
        inserta_usuario(*usuarios, "ANA", {"C73"});
        inserta_usuario(*usuarios, "LUIS", {});
        estado().UsuarioActual = "ANA";
    }
    // Calculated anew at every call, so after an accept it gives the invoice's new total and not
    // the 170 it started with.
    double total() {
        return a_doble(total_documento(Factura, "Facturas de Venta", AmbitoEmpresa(), "Total", true));
    }
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p); }
    // Gives "line:article" in line order, so one comparison catches a wrong number, a wrong order
    // and a missing line. A line with text but no article reads as "3:".
    QStringList lineas() {
        QStringList r;
        auto rs = bd().OpenRecordset("SELECT [Linea], [Articulo] FROM [Lineas Facturas de Venta] "
                                     "WHERE [Numero] = ? ORDER BY [Linea]",
                                     TipoRecordset::Dinamico, {Factura});
        for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString() + ":" + rs->valor(1).toString();
        return r;
    }
    // Joins the flag and the holder's text: "0/" is a free note, "1/En Facturas…" a held one.
    // COALESCE is needed because joining a NULL in SQL makes the whole result NULL, which would
    // hide the flag as well.
    QString marca(int nota) {
        return valor("SELECT [Facturado] || '/' || COALESCE([Documento], '') FROM [Cabecera Albaranes de Venta] "
                     "WHERE [Numero] = ?", {nota}).toString();
    }
    // Adds up the whole table with no filter by invoice. That equals this invoice's dues because
    // the fixture stores receipts for no other; a second invoice with receipts would break the
    // comparisons with total().
    double recibos() { return valor("SELECT SUM([Importe]) FROM [Recibos de Clientes]").toDouble(); }
};

// Of the six notes, 12 and 13 are on offer to client 5: 10, 11 and 14 are already invoiced and 15
// is client 6's. Numbers come padded to seven digits and amounts with a decimal comma.
TEST_F(GestionAlbaran, ListsShowTheNotesOnOfferAndTheInvoicesOwn) {
    const auto disponibles = albaranes_disponibles(5);
    ASSERT_EQ(disponibles.size(), 2u);
    EXPECT_EQ(disponibles[0].numero, "0000012");
    EXPECT_EQ(disponibles[0].fecha, "12-04-2026");
    EXPECT_EQ(disponibles[0].obra, "3");
    EXPECT_EQ(disponibles[1].importe, "1.234,50");
    // Removes the header of note 11 but leaves the invoice's reference line to it. The note must
    // still be listed, with a warning where its date would be, so that the user sees the dangling
    // line.
    bd().Execute("DELETE FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 11");
    const auto seleccionados = albaranes_seleccionados(Factura);
    ASSERT_EQ(seleccionados.size(), 2u);
    EXPECT_EQ(seleccionados[0].numero, "0000010");
    EXPECT_EQ(seleccionados[0].importe, "100,00");
    EXPECT_EQ(seleccionados[1].fecha, " ¡¡ NO EXISTE !! ");
}

TEST_F(GestionAlbaran, AcceptRewritesReferenceLinesMarksNotesAndKeepsReceiptsInLine) {
    // Sealing comes before the accept. The calls with false at the end then tell whether the
    // accept left valid seals on the rows it rewrote, both for a note taken in and for one given
    // back.
    SelloHashDocumento("Albaranes de Venta", 12, true);
    SelloHashDocumento("Albaranes de Venta", 11, true);
    SelloHashDocumento("Facturas de Venta", Factura, true);
    // 11 goes back, 12 and 13 come in.
    EXPECT_EQ(acepta_albaranes(Factura, {11}, {10, 12, 13}), ResultadoRecibos::Actualizados);
    EXPECT_EQ(lineas(), (QStringList{"1:A1", "2:A2", "3:", "4:ALBARA0000010", "5:ALBARA0000012",
                                     "6:ALBARA0000013"}));
    for (int n : {10, 12, 13}) EXPECT_EQ(marca(n), "1/" + Documento) << n;
    EXPECT_EQ(marca(11), "0/");
    EXPECT_EQ(marca(14), "1/En Facturas de Venta nº 2500002");
    // The notes' seals held and hold again; so does the invoice's.
    EXPECT_EQ(SelloHashDocumento("Albaranes de Venta", 12, false), "Emitida");
    EXPECT_EQ(SelloHashDocumento("Albaranes de Venta", 11, false), "Emitida");
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", Factura, false), "Emitida");
    // The collected receipt keeps its 100; the pending one takes the rest.
    EXPECT_NEAR(recibos(), total(), 0.005);
    // The invoice now comes to 20 + 100 + 20 + 1234.50 = 1374.50, so the pending receipt has to
    // grow from 70 to 1274.50 while this one stays put.
    EXPECT_DOUBLE_EQ(valor("SELECT [Importe] FROM [Recibos de Clientes] WHERE [Numero] = 1").toDouble(), 100);
}

// A note paid at the counter, and one left 5,00 on account, come into the invoice as paid: the
// pending receipt, which the bank will ask for, takes only what is still owed.
TEST_F(GestionAlbaran, NotesPaidOrOnAccountComeInAsPaid) {
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Pagado] = 1 WHERE [Numero] = 12");
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [EntregaCuenta] = 5 WHERE [Numero] = 13");
    // Read before the accept, which rewrites the pending receipt. It is 70 here and serves as the
    // base for the last check.
    const double antes = valor("SELECT SUM([Importe]) FROM [Recibos de Clientes] WHERE [Estado] = 'Pendiente'").toDouble();
    const double nota12 = a_doble(total_documento(12, "Albaranes de Venta", AmbitoEmpresa(), "Total", true));
    const double nota13 = a_doble(total_documento(13, "Albaranes de Venta", AmbitoEmpresa(), "Total", true));
    EXPECT_EQ(acepta_albaranes(Factura, {}, {10, 11, 12, 13}), ResultadoRecibos::Actualizados);
    EXPECT_NEAR(recibos(), total(), 0.005);
    // Note 12 brings its whole 20 and note 13 its 5 on account, 25 paid in all. Pending becomes 70
    // + 1234.50 - 5 = 1299.50, and with the 100 collected that makes the new total of 1424.50.
    EXPECT_NEAR(valor("SELECT SUM([Importe]) FROM [Recibos de Clientes] WHERE [Estado] = 'Pagado'").toDouble(),
                nota12 + 5, 0.005);
    EXPECT_NEAR(valor("SELECT SUM([Importe]) FROM [Recibos de Clientes] WHERE [Estado] = 'Pendiente'").toDouble(),
                antes + nota13 - 5, 0.005);
}

// Given up again, the paid note takes its money with it: the invoice's «Pagado» receipt goes and
// its pending receipt is what the invoice comes to less the counter's 100.
TEST_F(GestionAlbaran, APaidNoteGivenUpTakesItsPaidPartWithIt) {
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Pagado] = 1 WHERE [Numero] = 12");
    // Paid whole, the note changes nothing of what the invoice still owes.
    EXPECT_EQ(acepta_albaranes(Factura, {}, {10, 11, 12}), ResultadoRecibos::SinDiferencia);
    // Stops the test if the paid receipt was never made, since finding none after the release
    // would then prove nothing.
    ASSERT_EQ(valor("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Estado] = 'Pagado'").toInt(), 1);
    // The total drops from 190 back to 170 and the paid receipt of 20 goes with it, so the pending
    // 70 needs no change and the result is SinDiferencia.
    EXPECT_EQ(acepta_albaranes(Factura, {12}, {10, 11}), ResultadoRecibos::SinDiferencia);
    EXPECT_EQ(marca(12), "0/");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Estado] = 'Pagado'").toInt(), 0);
    EXPECT_NEAR(recibos(), total(), 0.005);
    EXPECT_NEAR(valor("SELECT SUM([Importe]) FROM [Recibos de Clientes] WHERE [Estado] = 'Pendiente'").toDouble(),
                total() - 100, 0.005);
}

// The same when the invoice itself is saved without the note's reference line.
TEST_F(GestionAlbaran, APaidNoteWhoseLineTheInvoiceDropsTakesItsPaidPartWithIt) {
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Pagado] = 1 WHERE [Numero] = 12");
    acepta_albaranes(Factura, {}, {10, 11, 12});
    std::optional<tarnex::Documento> d = ServicioDocumentos::carga(bd(), ServicioDocumentos::clase("Facturas de Venta"), Factura);
    ASSERT_TRUE(d);
    // Drops the reference to note 12 from the loaded copy and keeps those to 10 and 11.
    // es_albaran() is asked first, so that albaran() is read just for reference lines.
    std::erase_if(d->lineas, [](const LineaDocumento& l) { return l.es_albaran() && l.albaran() == 12; });
    // The release has to come from the save itself: acepta_albaranes is not called again, yet the
    // note must be freed and its paid receipt removed.
    ASSERT_TRUE(ServicioDocumentos::guarda(bd(), escritor_ventas(), *d, false).ok());
    EXPECT_EQ(marca(12), "0/");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE [Estado] = 'Pagado'").toInt(), 0);
    EXPECT_NEAR(recibos(), total(), 0.005);
}

// A note's paid receipt comes after the invoice's own dues and, given up, the note takes it back
// first: an instalment paid by hand, or collected through a bank file after the note came in,
// keeps what it holds.
TEST_F(GestionAlbaran, APaidNoteGivenUpLeavesTheInvoicesPaidInstalmentsAlone) {
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Pagado] = 1 WHERE [Numero] = 12");
    const struct {
        const char* nombre;
        bool banco;
    } casos[] = {{"paid by hand", false}, {"collected through a bank file", true}};
    // The bank case runs last because the row it adds to Recibos Remesados is not removed between
    // cases.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd().Execute("DELETE FROM [Recibos de Clientes] WHERE [Numero] > 2");
        // Turns receipt 2 into a settled instalment of 70 and puts back its order, whatever the
        // previous case did. With the 100 collected, the invoice has nothing pending, so the
        // note's own 20 has to go in a new receipt.
        bd().Execute("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado', [Orden] = 2, [Importe] = 70 WHERE [Numero] = 2");
        ASSERT_EQ(acepta_albaranes(Factura, {}, {10, 11, 12}), ResultadoRecibos::SinDiferencia);
        EXPECT_EQ(valor("SELECT MAX([Orden]) FROM [Recibos de Clientes] WHERE [Numero] > 2").toInt(), 3);
        if (c.banco) {
            // Puts the bank's receipt at order 4, behind the note's at 3. Taking back the paid
            // receipt with the highest order would now hit the wrong one, so the note's has to be
            // found in another way.
            bd().Execute("UPDATE [Recibos de Clientes] SET [Orden] = 4 WHERE [Numero] = 2");
            fila("Recibos Remesados", {{"Recibo", 2}, {"Importe", 70.0}, {"Formato", "SEPA"},
                                       {"Fichero", "/remesas/junio.xml"},
                                       {"Fecha", QDateTime(QDate(2026, 6, 5), QTime(10, 0))}, {"Devuelto", false}});
        }
        EXPECT_EQ(acepta_albaranes(Factura, {12}, {10, 11}), ResultadoRecibos::SinDiferencia);
        EXPECT_EQ(marca(12), "0/");
        // Two receipts left, with 70 still in number 2, shows that the 20 came off the note's own
        // receipt. The bank case must get here without a RecibosEnBanco refusal, because the
        // receipt in the bank file is not touched.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Recibos de Clientes]").toInt(), 2);
        EXPECT_DOUBLE_EQ(valor("SELECT [Importe] FROM [Recibos de Clientes] WHERE [Numero] = 2").toDouble(), 70);
        EXPECT_NEAR(recibos(), total(), 0.005);
    }
}

// When what the note was paid can only come off a receipt the bank holds, or one changed outside
// the program, the invoice's change is refused with nothing written, as the dues' writer refuses
// it; told of the bank and accepted, it goes through.
TEST_F(GestionAlbaran, APaidNoteGivenUpTouchesNoReceiptTheBankHoldsOrAlteredOutside) {
    // Note 10 is marked as paid when it is already in the invoice, so no receipt was made for its
    // money. Receipt 2, turned to Pagado below, is then what the release has to take from.
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Pagado] = 1 WHERE [Numero] = 10");
    bd().Execute("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE [Numero] = 2");
    // Shared by both refusals: the note is still held, the five lines are in place and receipt 2
    // keeps its 70.
    const auto sin_cambios = [&] {
        EXPECT_EQ(marca(10), "1/" + Documento);
        EXPECT_EQ(lineas().size(), 5);
        EXPECT_DOUBLE_EQ(valor("SELECT [Importe] FROM [Recibos de Clientes] WHERE [Numero] = 2").toDouble(), 70);
    };
    {
        SCOPED_TRACE("altered outside the program");
        SelloHashDocumento("Recibos de Clientes", 2, true);
        // Changes the due date by plain SQL after sealing, so the stored seal no longer matches
        // the row. That is how the writer can tell a change made outside the program.
        bd().Execute("UPDATE [Recibos de Clientes] SET [Vencimiento] = '2026-07-01' WHERE [Numero] = 2");
        EXPECT_THROW(acepta_albaranes(Factura, {10}, {11}), RecibosAlterados);
        sin_cambios();
        // Seals the row again as it now stands. Without this the next part would stop at
        // RecibosAlterados and never reach the bank check.
        SelloHashDocumento("Recibos de Clientes", 2, true);
    }
    SCOPED_TRACE("in a bank file");
    fila("Recibos Remesados", {{"Recibo", 2}, {"Importe", 70.0}, {"Formato", "SEPA"}, {"Fichero", "/remesas/junio.xml"},
                               {"Fecha", QDateTime(QDate(2026, 6, 5), QTime(10, 0))}, {"Devuelto", false}});
    std::vector<ReciboEnBanco> en_banco;
    // A try block instead of EXPECT_THROW, because the exception's text and its list of receipts
    // are needed afterwards. The text names the file without its folder, so /remesas/junio.xml
    // shows as junio.xml.
    try {
        acepta_albaranes(Factura, {10}, {11});
        ADD_FAILURE() << "deleted with no word";
    } catch (const RecibosEnBanco& r) {
        EXPECT_TRUE(r.texto().contains("- Recibo 2 (70,00): fichero SEPA «junio.xml» del 05/06/2026")) << r.texto().toStdString();
        EXPECT_TRUE(r.texto().endsWith(kBorraReciboEnBanco)) << r.texto().toStdString();
        en_banco = r.recibos();
    }
    sin_cambios();
    // Built from the very receipts the refusal reported, and kept in a named variable so that it
    // is still alive during the next call. That call repeats the refused one unchanged and now
    // goes through.
    AceptaRecibosEnBanco acepta(en_banco);
    acepta_albaranes(Factura, {10}, {11});
    EXPECT_EQ(marca(10), "0/");
    // The query finds no row and so gives a null value: receipt 2 was deleted, not just reduced.
    EXPECT_TRUE(valor("SELECT 1 FROM [Recibos de Clientes] WHERE [Numero] = 2").isNull());
}

TEST_F(GestionAlbaran, OnlyNotesThatStillNameTheInvoiceAreReleased) {
    // Note 14 shows in the offer list of a stale window; it belongs to another invoice now.
    EXPECT_EQ(acepta_albaranes(Factura, {14, 12}, {}), ResultadoRecibos::NoActualizados);
    EXPECT_EQ(marca(14), "1/En Facturas de Venta nº 2500002");
    EXPECT_EQ(lineas(), (QStringList{"1:A1", "2:A2", "3:"}));
}

TEST_F(GestionAlbaran, IssuedOrUnsavedInvoicesAreRefused) {
    // No invoice is stored under this number, so there is nothing to attach the note to. The later
    // checks on note 12 cover this refusal and the one for an issued invoice.
    EXPECT_THROW(acepta_albaranes(2599999, {}, {12}), ErrorTarnex);
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [SerieE] = 'A', [NumeroE] = 1");
    EXPECT_EQ(estado_factura_albaranes(Factura), EstadoFacturaAlbaranes::Emitida);
    EXPECT_THROW(acepta_albaranes(Factura, {}, {12}), ErrorTarnex);
    EXPECT_EQ(marca(12), "0/");
    EXPECT_EQ(lineas().size(), 5);
}

class VentanaGestionAlbaran : public GestionAlbaran {
protected:
    // Sets both properties before show(), so the window has its invoice and client when it opens.
    // The number is passed as text, which lets a test hand over something that is not a number.
    std::unique_ptr<frmGestionAlbaran> abre(const QString& numero = "2500001") {
        auto w = std::make_unique<frmGestionAlbaran>();
        fija_propiedad(w.get(), "numeroFactura", numero);
        fija_propiedad(w.get(), "numeroCliente", 5);
        w->show();
        return w;
    }
    QTableWidget* rejilla(QWidget* w, const char* n) { return w->findChild<QTableWidget*>(n); }
    QStringList numeros(QTableWidget* g) {
        QStringList r;
        for (int i = 0; i < g->rowCount(); ++i) r << g->item(i, 0)->text();
        return r;
    }
    // Clicks as a user would, through the button's own signal. Qt ignores click() on a disabled
    // button, so a move that wrongly disabled one would show up as unchanged grids.
    void pulsa(QWidget* w, const char* n) { w->findChild<QPushButton*>(n)->click(); }
};

TEST_F(VentanaGestionAlbaran, MovesAndAcceptGiveTheInvoiceItsNotes) {
    auto w = abre();
    QTableWidget* disp = rejilla(w.get(), "gridAlbaranesDisponibles");
    QTableWidget* sel = rejilla(w.get(), "gridAlbaranesSeleccionados");
    EXPECT_EQ(w->windowTitle(), "Facturar un cliente");
    EXPECT_EQ(disp->horizontalHeaderItem(4)->text(), "Importe");
    EXPECT_EQ(numeros(disp), (QStringList{"0000012", "0000013"}));
    EXPECT_EQ(numeros(sel), (QStringList{"0000010", "0000011"}));

    // Moving the last row leaves the new last row current; a middle row, the one that slid up.
    disp->setCurrentCell(1, 0);
    pulsa(w.get(), "btnAgregar");
    EXPECT_EQ(numeros(sel), (QStringList{"0000010", "0000011", "0000013"}));
    EXPECT_EQ(disp->currentRow(), 0);
    sel->setCurrentCell(0, 0);
    pulsa(w.get(), "btnQuitar");
    EXPECT_EQ(sel->currentRow(), 0);
    EXPECT_EQ(numeros(sel), (QStringList{"0000011", "0000013"}));
    // Moved rows go to the end of the other grid and are not sorted, hence 12 before 10. The order
    // matters later, because the reference lines are written in the order of the chosen grid.
    EXPECT_EQ(numeros(disp), (QStringList{"0000012", "0000010"}));
    pulsa(w.get(), "btnAgregarTodos");
    EXPECT_EQ(numeros(sel), (QStringList{"0000011", "0000013", "0000012", "0000010"}));
    EXPECT_EQ(disp->rowCount(), 0);
    pulsa(w.get(), "btnAgregar");   // nothing left to move
    EXPECT_EQ(sel->rowCount(), 4);
    pulsa(w.get(), "btnQuitarTodos");
    EXPECT_EQ(numeros(disp), (QStringList{"0000011", "0000013", "0000012", "0000010"}));

    // Three notes chosen: the ordinary lines first, then one reference line per note.
    for (int i = 0; i < 3; ++i) {
        // Row 0 each time, since the rows below slide up after a move: this picks 11, 13 and 12 in
        // turn and leaves 10 on offer, to be released by the accept.
        disp->setCurrentCell(0, 0);
        pulsa(w.get(), "btnAgregar");
    }
    pulsa(w.get(), "cmdAceptar");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lineas(), (QStringList{"1:A1", "2:A2", "3:", "4:ALBARA0000011", "5:ALBARA0000013",
                                     "6:ALBARA0000012"}));
    for (int n : {11, 12, 13}) EXPECT_EQ(marca(n), "1/" + Documento) << n;
    EXPECT_EQ(marca(10), "0/");
    EXPECT_NEAR(recibos(), total(), 0.005);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}

TEST_F(VentanaGestionAlbaran, TheCloseBoxWritesNothing) {
    auto w = abre();
    // Empties the chosen grid on screen first, so that closing has a pending change to discard.
    pulsa(w.get(), "btnQuitarTodos");
    w->close();
    EXPECT_EQ(lineas().size(), 5);
    EXPECT_EQ(marca(10), "1/" + Documento);
}

TEST_F(VentanaGestionAlbaran, AnInvoiceIssuedMeanwhileIsNotChanged) {
    auto w = abre();
    pulsa(w.get(), "btnAgregarTodos");
    // The invoice is issued after the window has read it, so the accept must look at its state
    // again instead of relying on what it found when opening. The window stays open on refusal.
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [SerieE] = 'A', [NumeroE] = 1");
    pulsa(w.get(), "cmdAceptar");
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Este documento ya ha sido emitido, no se puede alterar"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(lineas().size(), 5);
    EXPECT_EQ(marca(12), "0/");
}

// A note on offer that another invoice took after the lists were read refuses the whole accept,
// named with where it went; the invoice and the other notes stay as they were.
TEST_F(VentanaGestionAlbaran, ANoteInvoicedMeanwhileElsewhereRefusesTheAccept) {
    auto w = abre();
    pulsa(w.get(), "btnAgregarTodos");
    // Must come after the lists are loaded and the rows moved, so that the window holds a stale
    // note 12. Note 13 is still free, and its mark below shows that the accept is all or nothing.
    bd().Execute("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = 1, [Documento] = 'En Facturas de Venta nº "
                 "2500002' WHERE [Numero] = 12");
    pulsa(w.get(), "cmdAceptar");
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"El albarán nº 00/00012 ya lo ha facturado otro puesto (En Facturas de Venta nº 2500002).\n"
                          "La factura no se ha cambiado."});
    EXPECT_EQ(msg.ultimo().icono, Icono::Exclamacion);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(lineas().size(), 5);
    EXPECT_EQ(marca(12), "1/En Facturas de Venta nº 2500002");
    EXPECT_EQ(marca(13), "0/");
}

TEST_F(VentanaGestionAlbaran, RefusalsCloseTheWindowWithTheirMessage) {
    const struct {
        const char* usuario;
        const char* numero;
        const char* sql;
        QString texto;
    } casos[] = {
        {"LUIS", "2500001", "", "El usuario actual LUIS no tiene acceso a esta opción."},
        {"ANA", "2500099", "",
         "No existe ningun Factura de Venta activa.\nDebe de guardar la Factura de Venta que se está creando."},
        // Text that is no number is read as 0 and never reaches SQL.
        {"ANA", "1 OR 1=1", "", "No existe ningun Factura de Venta activa.\nDebe de guardar la Factura de Venta que se está creando."},
        {"ANA", "2500001", "UPDATE [Cabecera Facturas de Venta] SET [SerieE] = 'A', [NumeroE] = 1",
         "Este documento ya ha sido emitido, no se puede alterar"},
    };
    // The case that marks the invoice as issued is last, because its UPDATE stays in force for the
    // rest of the test.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        estado().UsuarioActual = c.usuario;
        if (*c.sql) bd().Execute(c.sql);
        // Forgets the previous case's message, so that the exact comparison below sees one text
        // per opening.
        msg.limpia();
        auto w = abre(c.numero);
        // Runs the queued events before looking at the window, so that a close left for the event
        // loop has already happened.
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(msg.textos_mostrados(), QStringList{c.texto});
        // Refused before any note was read: the grid exists but holds no rows.
        EXPECT_EQ(rejilla(w.get(), "gridAlbaranesDisponibles")->rowCount(), 0);
    }
    EXPECT_EQ(lineas().size(), 5);
}

TEST_F(VentanaGestionAlbaran, TheWindowIsRegisteredByName) {
    // Registration has to come first, as crea_ventana finds the window by its name. The two
    // property names matter as much, since callers such as abre() set them by name.
    registra_ventana_gestion_albaran();
    std::unique_ptr<QWidget> v(crea_ventana("frmGestionAlbaran"));
    EXPECT_TRUE(tiene_propiedad(v.get(), "numeroFactura"));
    EXPECT_TRUE(tiene_propiedad(v.get(), "numeroCliente"));
}

}  // namespace
}  // namespace tarnex::pruebas
