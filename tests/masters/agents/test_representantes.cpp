/*
 * Drives the agents window through keys, boxes and buttons, then checks the messages in msg, the
 * activity log, the grids and the rows left in the database. Tests of creating, deleting, copying
 * and field entry use the plain fixture, while those of figures, annotations and printing use
 * FigurasRepresentantes, which adds agents 7 and 8 and helpers for invoices and payments. Answers
 * to the window's questions are queued in msg before the call that asks them. Clearing msg between
 * steps keeps the messages of one step out of the next check.
 */
#include "PruebaRepresentantes.h"
#include "VistasPrueba.h"

#include "AjustesPrueba.h"
#include "BaseDatosPrueba.h"

#include "DocumentoAbierto.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/RegistroVentanas.h"
#include "masters/agents/frmRepresentantes.h"
#include "masters/clients/frmClientes.h"
#include "masters/common/GraficoAcumulados.h"
#include "masters/common/RejillaAnotaciones.h"
#include "masters/suppliers/frmProveedores.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/dialogs/Anotaciones.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QTreeView>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using Representantes = PruebaRepresentantes;

// Leaves a box as the user does: its text, then the focus elsewhere.
void escribe(frmRepresentantes& v, int indice, const QString& texto) {
    QLineEdit* c = v.campo(indice);
    c->setFocus();
    QApplication::processEvents();
    c->clear();
    QTest::keyClicks(c, texto);
    // The leaving step is called directly with the box's index, so it runs without another widget
    // having to take the focus.
    v.sale_campo(indice);
}

TEST_F(Representantes, ANewUserCreatesChecksAndSavesAnAgent) {
    // The clock is fixed because a new agent's seniority date, box 15, starts as today.
    reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    frmRepresentantes& v = abre_representantes();
    EXPECT_EQ(v.windowTitle(), "Representantes");
    // The company's own agent 0, "none", is all there is.
    EXPECT_EQ(v.campo(1)->text(), "[Sin Seleccionar]");

    pulsa_en(Qt::Key_F2);
    EXPECT_TRUE(v.creando());
    // Agent 0 is the only one present, so the first code offered is 1.
    EXPECT_EQ(v.campo(0)->text(), "1");
    EXPECT_EQ(v.aplicar()->currentText(), "Total");
    EXPECT_EQ(v.campo(15)->text(), "15-03-2024");

    // F9 without a name names the missing box and saves nothing, so the log must still be empty.
    pulsa_en(Qt::Key_F9);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Nombre:. Campo a rellenar obligatorio."}));
    EXPECT_TRUE(log().isEmpty());

    // A seniority date that cannot be read refuses the save rather than storing no date.
    msg.limpia();
    v.campo(1)->setText("Juan Pérez");
    // February has no day 31, so the text has the right shape but is no date.
    v.campo(15)->setText("31-02-2024");
    v.guardar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Fecha incorrecta."}));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Representantes WHERE Codigo <> 0"), 0);

    v.campo(15)->setText("15-03-2024");
    // Index 1 is "Base Imponible", the text that the query at the end looks for in the saved row.
    v.aplicar()->setCurrentIndex(1);
    pulsa_en(Qt::Key_F9);
    EXPECT_FALSE(v.creando());
    // The company's code 0 is no agent of the user's: the list leaves it out.
    ASSERT_EQ(v.lista()->model()->rowCount(), 1);
    // The list pads codes to six digits, so code 1 reads "000001".
    EXPECT_EQ(v.lista()->model()->index(0, 0).data().toString(), "000001");
    ASSERT_FALSE(log().isEmpty());
    EXPECT_TRUE(log().last().endsWith("CREACION representante  cod. 1")) << log().last().toStdString();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Representantes WHERE Nombre = 'Juan Pérez' AND "
                     "[Aplicar Comision] = 'Base Imponible' AND Antiguedad = '2024-03-15'"),
              1);
}

// Tries the refusals first and the permitted deletion last, in one window, so the row count in
// between proves that no refusal removed anything.
TEST_F(Representantes, DeleteRefusesProtectedAndReferencedAgentsAndTakesTheAnnotationsAlong) {
    // Code 0 comes with the company.
    for (int c : {2, 3, 4, 7}) inserta_representante(c, c == 7 ? "Juan Pérez" : "R");
    BaseDatos& bd = base_datos_empresa();
    // Agents 2, 3 and 4 are each held by one kind of reference: an invoice, a payment and a
    // client. Agent 7 has only an annotation, which must not block its deletion.
    bd.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Representante) VALUES (1, 2)");
    bd.Execute("INSERT INTO [Pagos a Representantes] ([Numero Pago], Representante) VALUES (1, 3)");
    bd.Execute("INSERT INTO Clientes (Codigo, [Razon Social], Representante) VALUES (1, 'C', 4)");
    escribe_anotaciones(bd, "Representantes", "7", {{"01-01-2024", "Llamar"}});
    frmRepresentantes& v = abre_representantes();
    const QString con_referencias = "Imposible eliminar el representante con documentos, pagos o clientes.";
    struct Caso {
        qint32 codigo;
        QString mensaje;
    } casos[] = {{0, "Imposible eliminar el representante con este código."},
                 {2, con_referencias}, {3, con_referencias}, {4, con_referencias}};
    for (const Caso& c : casos) {
        msg.limpia();
        // Moving the record does not refresh the boxes by itself here, so muestra_registro follows
        // each search before the deletion is tried.
        ASSERT_TRUE(v.registro().busca(c.codigo));
        v.muestra_registro();
        v.eliminar();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{c.mensaje}) << c.codigo;
    }
    // Codes 0, 2, 3, 4 and 7 are all still there.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Representantes"), 5);

    msg.limpia();
    ASSERT_TRUE(v.registro().busca(7));
    v.muestra_registro();
    // The answer is queued beforehand because eliminar asks for confirmation within the call.
    msg.responde(Respuesta::Si);
    v.eliminar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Confirma la eliminación del representante \n7 - Juan Pérez"}));
    EXPECT_TRUE(log().last().endsWith("ELIMINACION representante  7"));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Representantes WHERE Codigo = 7"), 0);
    // The agent's annotation was the only one, so an empty table shows that it went with the
    // agent.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones"), 0);
}

TEST_F(Representantes, DuplicateTakesSixDigitsAndRefusesOtherAnswers) {
    inserta_representante(7, "Juan Pérez");
    frmRepresentantes& v = abre_representantes();
    // One duplicar call uses up the three answers. "1a" and "1,5" are refused as not numeric and
    // the question comes again, then 7 is refused because that agent exists.
    for (const char* malo : {"1a", "1,5"}) msg.responde_texto(QString::fromLatin1(malo));
    msg.responde_texto("7");
    v.duplicar();
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"Solo se permiten códigos numéricos", "Solo se permiten códigos numéricos",
                           "Ya existe un representante con ese código."}));
    // The question itself is in msg.registro(), not among the texts shown, so it is checked
    // separately.
    EXPECT_EQ(msg.registro().front().texto, "Introduzca el código del nuevo representante ");

    msg.limpia();
    // Only the first six digits are kept, so 12345678 creates agent 123456.
    msg.responde_texto("12345678");
    v.duplicar();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Representantes WHERE Codigo = 123456 AND Nombre = 'Juan Pérez'"), 1);
    EXPECT_TRUE(log().last().endsWith("DUPLICADO representante  123456"));
}

TEST_F(Representantes, RequestsHandedOverActOnce) {
    rep = std::make_unique<frmRepresentantes>();
    // The request is a property set before the window is shown, since the window acts on it while
    // opening.
    rep->setProperty("CodigoBusqueda", "99");
    rep->show();
    QApplication::processEvents();
    QApplication::processEvents();
    // A second activation is simulated. The search must not run again, so the message for code 99
    // still appears once.
    QEvent activacion(QEvent::ActivationChange);
    QApplication::sendEvent(rep.get(), &activacion);
    QApplication::processEvents();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"No se encontró el representante  con código 99"}));
    rep.reset();

    msg.limpia();
    rep = std::make_unique<frmRepresentantes>();
    // This request opens the window already creating agent 55. The other tabs stay disabled, and
    // saving closes the window instead of leaving it on the new record.
    rep->setProperty("AltaRapida", "55");
    rep->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(rep->creando());
    EXPECT_EQ(rep->campo(0)->text(), "55");
    for (int t = 1; t <= 4; ++t) EXPECT_FALSE(rep->pestanas()->isTabEnabled(t)) << t;
    rep->campo(1)->setText("Nuevo");
    rep->guardar();
    EXPECT_FALSE(rep->isVisible());
    EXPECT_EQ(cuenta("SELECT count(*) FROM Representantes WHERE Codigo = 55"), 1);
}

TEST_F(Representantes, FieldEntryFormatsChecksAndComputes) {
    // Set before the window opens. With it, leaving the postcode in box 4 also fills the province
    // in box 6.
    SaveSetting("Opciones", "ComprobarProvincia", "Si");
    inserta_representante(7, "Juan Pérez");
    frmRepresentantes& v = abre_representantes();
    struct Caso {
        int caja;
        QString escrito, mostrado;
        // A value of -1 means that the case has no second box to check.
        int otra = -1;
        QString otra_muestra = {};
    } casos[] = {
        {14, "-2.5", "-2,5"},
        {14, "1234", "1.234"},
        {4, "8001", "08001", 6, "Barcelona"},
        {22, "12", "00012"},
    };
    // A typed point becomes the decimal comma, 1234 gains its thousands point, and codes are
    // padded to five digits, so 8001 reads "08001" and 12 reads "00012".
    for (const Caso& c : casos) {
        escribe(v, c.caja, c.escrito);
        EXPECT_EQ(v.campo(c.caja)->text(), c.mostrado) << c.escrito.toStdString();
        if (c.otra >= 0) {
            EXPECT_EQ(v.campo(c.otra)->text(), c.otra_muestra);
        }
    }

    // The account's control digits, then its IBAN, the branch typed without its zero too.
    v.campo(24)->setText("2100");
    v.campo(25)->setText("0418");
    v.campo(27)->setText("0200051332");
    // The control digits are emptied first, so the 45 found afterwards must come from leaving the
    // account box.
    v.campo(26)->clear();
    v.sale_campo(27);
    EXPECT_EQ(v.campo(26)->text(), "45");
    auto* iban = v.findChild<QPushButton*>("cmdCalculoIban");
    // "418" has to count as "0418", or the IBAN digits would differ. The country is typed in lower
    // case and comes out as "ES91".
    for (const char* sucursal : {"0418", "418"}) {
        v.campo(25)->setText(QString::fromLatin1(sucursal));
        v.campo(48)->clear();
        msg.responde_texto("es");
        iban->click();
        EXPECT_EQ(v.campo(48)->text(), "ES91") << sucursal;
    }
    // No answer stands for a cancelled question, which must leave the IBAN box as it was.
    msg.responde_texto(std::nullopt);
    iban->click();
    EXPECT_EQ(v.campo(48)->text(), "ES91");

    // The map names only what was typed, percent-encoded.
    SaveSetting("Opciones", "ServidorMapas", "https://mapas.example");
    // The emptied boxes still leave their separators in the query, and the á of Alcalá is encoded
    // as its two UTF-8 bytes, C3 and A1.
    for (int c : {3, 4, 6}) v.campo(c)->clear();
    v.campo(5)->setText("Alcalá");
    EXPECT_EQ(v.direccion_en_mapa(), "https://mapas.example/maps?f=q&hl=es&q=,+Alcal%C3%A1,+,+");

    // The e-mail button needs its right.
    derechos({"C51", "C52", "C53", "C54"});
    msg.limpia();
    v.campo(11)->setText("juan@example.com");
    v.findChild<QAbstractButton*>("btnEmail(11)")->click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"El usuario actual PEPE no tiene acceso a esta opción."}));
}

// Gives the figure tests two agents, so that each total can also be checked for leaving out the
// other agent's rows.
class FigurasRepresentantes : public PruebaRepresentantes {
protected:
    void SetUp() override {
        PruebaRepresentantes::SetUp();
        inserta_representante(7, "Juan Pérez");
        inserta_representante(8, "Ana");
    }
    // Writes a header and one line of quantity 1, so importe is also the document's total. With bd
    // given, the invoice goes into that company instead of the open one.
    void factura(int numero, const QDate& fecha, double importe, double comision, qint32 agente = 7,
                 BaseDatos* bd = nullptr) {
        BaseDatos& b = bd ? *bd : base_datos_empresa();
        b.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Representante, Comision) "
                  "VALUES (?, ?, ?, ?)",
                  {numero, fecha, agente, comision});
        b.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Cantidad, Precio) VALUES (?, 1, 1, ?)",
                  {numero, importe});
    }
    // Every payment falls due on 1 March 2024 in currency 2, so tests that group by month find it
    // in March.
    void pago(int numero, double importe, const char* estado, qint32 agente = 7) {
        base_datos_empresa().Execute(
            "INSERT INTO [Pagos a Representantes] ([Numero Pago], Representante, Vencimiento, Importe, Estado, Moneda) "
            "VALUES (?, ?, '2024-03-01', ?, ?, 2)",
            {numero, agente, importe, estado});
    }
    // Opens the window on the first call and reuses it afterwards. The search is checked with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    frmRepresentantes& en(qint32 codigo) {
        frmRepresentantes& v = rep ? *rep : abre_representantes();
        EXPECT_TRUE(v.registro().busca(codigo));
        v.muestra_registro();
        return v;
    }
};

TEST_F(FigurasRepresentantes, DocumentsBalanceSubtractsEveryPaymentAndTheSelectionFollowsTheSameSigns) {
    factura(1, QDate(2024, 2, 1), 1000, 10);   // commission 100
    pago(1, 30, "Pagado");
    pago(2, 10, "Pendiente");
    pago(3, 30, "Pagado", 8);
    frmRepresentantes& v = en(7);
    v.calcula_documentos();
    // One invoice and two payments belong to agent 7, while payment 3 is agent 8's and stays out.
    ASSERT_EQ(prueba::filas(v.documentos()), 3);
    // The pending payment is subtracted like the paid one: 100 - 30 - 10 = 60.
    EXPECT_EQ(v.nombre(50)->text(), "60,00");
    EXPECT_EQ(prueba::texto(v.documentos(), 0, 4), "100,00");
    EXPECT_EQ(prueba::texto(v.documentos(), 0, 5), "1.000,00");
    const int pagado = 2;
    ASSERT_EQ(prueba::texto(v.documentos(), pagado, 0), "Pagos a Representantes");
    prueba::selecciona(v.documentos(), {pagado});
    v.suma_seleccion_documentos();
    // A selected payment counts with the sign it has in the balance, so the 30 paid is shown as
    // -30.
    EXPECT_EQ(v.nombre(51)->text(), "-30,00");

    // Without the right of the payments window its rows do not open.
    derechos({"C51", "C52", "C53", "C54"});
    msg.limpia();
    prueba::hace_actual(v.documentos(), pagado);
    v.abre_documento();
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"El usuario actual PEPE no tiene acceso a esta opción."}));
    derechos(derechos_usuario());

    // A payment first in the list counts right after loading as a click counts it.
    en(8).calcula_documentos();
    EXPECT_EQ(rep->nombre(51)->text(), "-30,00");

    // Without payments agent 8 has no rows at all, and the grid then shows one row reading
    // "[Ninguno]".
    base_datos_empresa().Execute("DELETE FROM [Pagos a Representantes]");
    rep->calcula_documentos();
    ASSERT_EQ(prueba::filas(rep->documentos()), 1);
    EXPECT_EQ(prueba::texto(rep->documentos(), 0, 0), "[Ninguno]");
}

TEST_F(FigurasRepresentantes, ThePasswordIsAskedOnceAndOtherCompaniesAreNamedWhenSkipped) {
    // The password is stored encrypted before the window opens, so the first calculation has to
    // ask for it.
    SaveSetting("Opciones", "Contraseña0", cifra_clave("clave", 1000));
    factura(1, QDate(2024, 2, 1), 100, 10);
    // The copies are made after invoice 1 was written, so both files contain it too.
    for (const char* nombre : {"02.MDB", "03.MDB"}) ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta(nombre)));
    {
        // The inner block closes both files before the window reads them. Company 02 swaps its
        // copied invoice for number 5, and company 03 gets a password of its own, which makes the
        // calculation skip it.
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        otra->Execute("DELETE FROM [Cabecera Facturas de Venta]");
        otra->Execute("DELETE FROM [Lineas Facturas de Venta]");
        factura(5, QDate(2024, 3, 1), 200, 10, 7, otra.get());
        auto cerrada = BaseDatos::abre(ruta("03.MDB"));
        cerrada->Execute("UPDATE [Datos Empresa] SET [Contraseña] = ?", {cifra_clave("x", 1000)});
    }
    frmRepresentantes& v = en(7);
    v.pestanas()->setCurrentIndex(1);
    msg.responde_texto("mala");
    pulsa_en(Qt::Key_F5);
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Contraseña incorrecta. Acceso denegado."}));
    // A wrong password leaves the grid without a single row, not with partial figures.
    EXPECT_EQ(prueba::filas(v.estadisticas()), 0);

    msg.limpia();
    msg.responde_texto("clave");
    pulsa_en(Qt::Key_F5);
    ASSERT_EQ(prueba::filas(v.estadisticas()), 9);
    // Column 1 of the first two rows holds the commission, 10 percent of 100, and a count of one
    // document.
    EXPECT_EQ(prueba::texto(v.estadisticas(), 1, 1), "1");
    EXPECT_EQ(prueba::texto(v.estadisticas(), 0, 1), "10,00");

    // No further question for any tab of this run, and nothing written to the settings.
    msg.limpia();
    v.findChild<QCheckBox*>("chkIncluir(2)")->setChecked(true);
    v.calcula_documentos();
    v.calcula_acumulados();
    // The two calculations together give one message, the one that names the skipped company.
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados()[0].contains("03.MDB"));
    EXPECT_EQ(msg.respuestas_pendientes(), 0u);
    EXPECT_TRUE(GetSetting("Opciones", "UltimaPwd0").isEmpty());
    ASSERT_EQ(prueba::filas(v.documentos()), 2);
    // Each row remembers the file it came from, which is what opening it later depends on.
    EXPECT_EQ(v.modelo_documentos()->fila(1).fichero, "02.MDB");
    // Commissions of both readable companies are added: 10 percent of 100 and 10 percent of 200
    // make 30.
    EXPECT_EQ(v.nombre(50)->text(), "30,00");
}

TEST_F(FigurasRepresentantes, AnnotationsMarkTheAgentAndGoWithTheSave) {
    frmRepresentantes& v = en(7);
    v.pestanas()->setCurrentIndex(4);
    QApplication::processEvents();
    // Just looking at the tab must not mark the agent as changed, whereas F5 there does.
    EXPECT_FALSE(v.modificado());
    pulsa_en(Qt::Key_F5);
    EXPECT_TRUE(v.modificado());
    QTableWidget* g = v.anotaciones()->rejilla();
    // Typed into the description, 60 characters go on over a second line once Enter writes them.
    g->setCurrentCell(0, 1);
    // The first key goes to the grid and opens the editor with that letter, so 59 more make 60. On
    // Enter they are split into 50 and 10.
    QTest::keyClick(g, 'x');
    auto* caja = g->findChild<QLineEdit*>("txtEdit");
    ASSERT_NE(caja, nullptr);
    ASSERT_TRUE(caja->isVisible());
    QTest::keyClicks(caja, QString(59, QLatin1Char('x')));
    QTest::keyClick(caja, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(caja->isVisible());
    EXPECT_EQ(g->item(0, 1)->text().size(), 50);
    ASSERT_GE(g->rowCount(), 2);
    EXPECT_EQ(g->item(1, 1)->text().size(), 10);
    // The lines are taken before saving, so the stored rows are compared with what the grid held.
    const auto lineas = v.anotaciones()->lineas();
    v.guardar();
    EXPECT_FALSE(v.modificado());
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones"), static_cast<qint64>(lineas.size()));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones WHERE length(Descripcion) = 10"), 1);
}

using prueba::DocumentoAbierto;

TEST_F(FigurasRepresentantes, TheStatisticsPrintNamesTheAgentAndTheRange) {
    factura(1, QDate(2024, 2, 1), 100, 10);
    const QString pdf = ruta("estadisticas.pdf");
    // The shared printer is reset and then pointed at a PDF file, so the printed text can be read
    // back.
    Printer().reinicia();
    Printer().qprinter().setOutputFormat(QPrinter::PdfFormat);
    Printer().qprinter().setOutputFileName(pdf);
    Printer().qprinter().setPageSize(QPageSize(QPageSize::A4));
    // The list is given by the lambda, so the test does not depend on the printers installed.
    const auto impresoras = lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
    frmRepresentantes& v = en(7);
    v.findChild<QCheckBox*>("chkFecha(1)")->setChecked(true);
    // The period covers all of 2024, so the invoice of 1 February is inside it and both dates can
    // be looked for in the print.
    v.findChild<QLineEdit*>("texFecha(2)")->setText("01-01-2024");
    v.findChild<QLineEdit*>("texFecha(3)")->setText("31-12-2024");
    v.calcula_estadisticas();
    ASSERT_EQ(prueba::filas(v.estadisticas()), 9);
    msg.limpia();
    v.findChild<QToolButton*>("toolEstadisticasImprimir")->click();
    QApplication::processEvents();
    QProcess texto;
    // The pdftotext program has to be installed: if it cannot start, the wait returns false and
    // the test stops here.
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(60000));
    // Runs of spaces and line breaks become single spaces, so the searches below do not depend on
    // the page layout.
    const QString leido = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
    EXPECT_TRUE(leido.contains("Estadísticas del representante : 7 - Juan Pérez")) << leido.toStdString();
    EXPECT_TRUE(leido.contains("Desde 01-01-2024 Hasta 31-12-2024")) << leido.toStdString();
    EXPECT_TRUE(leido.contains("Saldo Actual")) << leido.toStdString();
}

TEST_F(FigurasRepresentantes, AnotherCompanysRowOpensFromItsOwnFile) {
    // DocumentoAbierto is registered under the invoice window's name, so the test can see which
    // requests the row hands over.
    registra_ventana("frmFacVentas", [] { return new DocumentoAbierto; });
    // Copied while there are no invoices, so the one added to 02.MDB is the only row the grid can
    // show.
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("02.MDB")));
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        factura(5, QDate(2024, 3, 1), 200, 10, 7, otra.get());
    }
    frmRepresentantes& v = en(7);
    v.findChild<QCheckBox*>("chkIncluir(2)")->setChecked(true);
    v.calcula_documentos();
    ASSERT_EQ(prueba::filas(v.documentos()), 1);
    prueba::hace_actual(v.documentos(), 0);
    v.abre_documento();
    ASSERT_EQ(DocumentoAbierto::abiertos().size(), 1)
        << msg.textos_mostrados().join("|").toStdString();
    DocumentoAbierto* d = DocumentoAbierto::abiertos().front();
    // Number, document type and company file travel together, because number 5 alone would be
    // looked for in the open company.
    EXPECT_EQ(d->CodigoBusqueda, "5");
    EXPECT_EQ(d->NombreDocumento, "Facturas de Venta");
    EXPECT_EQ(d->FicheroMDB, "02.MDB");
    // The factory created this window with new, and the test deletes it after the last check.
    delete d;
}

TEST_F(FigurasRepresentantes, PaymentsChartTheirAmountsAndADualCurrencyCellChartsItsFirstAmount) {
    // With today in March, the yearly table has three month rows and the two summary rows.
    reloj(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    estado().MonedaDual = true;
    factura(1, QDate(2024, 1, 10), 100, 10);
    pago(1, 40, "Pagado");
    frmRepresentantes& v = en(7);
    v.calcula_acumulados();
    ASSERT_EQ(prueba::filas(v.acumulados()), 5);   // January to March, Suma, Media Mensual
    // In dual currency the cell holds two amounts, the second in brackets, so the chart has to
    // take only the leading 100,00.
    EXPECT_TRUE(prueba::texto(v.acumulados(), 0, 2).startsWith("100,00 ("))
        << prueba::texto(v.acumulados(), 0, 2).toStdString();
    v.findChild<QToolButton*>("toolAcumuladosGrafico")->click();
    auto* grafico = v.findChild<GraficoAcumulados*>("graAcumulados");
    ASSERT_NE(grafico, nullptr);
    EXPECT_EQ(grafico->valores(), QVector<double>({100, 0, 0}));
    auto* datos = v.findChild<QComboBox*>("comAcumulados1");
    datos->setCurrentText("Pagos a Representantes");
    // Changing the text from code does not emit activated, which Qt keeps for the user's choice,
    // so it is emitted by hand to redraw the chart.
    emit datos->activated(datos->currentIndex());
    // The payment falls due in March and is charted as a positive 40, although the balance
    // subtracts it.
    EXPECT_EQ(grafico->valores(), QVector<double>({0, 0, 40}));
    // estado() is shared by the whole program, so the flag is put back.
    estado().MonedaDual = false;
}

TEST_F(FigurasRepresentantes, AFailedSaveChangesNoTableAndAHeaderSortMarksTheAgent) {
    escribe_anotaciones(base_datos_empresa(), "Representantes", "7", {{"b", "dos"}, {"a", "uno"}});
    frmRepresentantes& v = en(7);
    v.pestanas()->setCurrentIndex(4);
    QApplication::processEvents();
    QHeaderView* cabecera = v.anotaciones()->rejilla()->horizontalHeader();
    // The first click sorts upwards and brings "a" to the top, the second reverses the order.
    // Reordering counts as a change to the agent.
    cabecera->sectionClicked(0);
    EXPECT_EQ(v.anotaciones()->rejilla()->item(0, 0)->text(), "a");
    cabecera->sectionClicked(0);
    EXPECT_EQ(v.anotaciones()->rejilla()->item(0, 0)->text(), "b");
    EXPECT_TRUE(v.modificado());

    // The annotations cannot be written: neither the agent nor its lines change.
    v.campo(1)->setText("Otro nombre");
    // The trigger aborts each insert into Anotaciones, so the save fails at the annotations.
    base_datos_empresa().Execute("CREATE TRIGGER falla BEFORE INSERT ON Anotaciones BEGIN SELECT RAISE(ABORT, 'no'); END");
    msg.limpia();
    v.guardar();
    EXPECT_FALSE(msg.textos_mostrados().isEmpty());
    // The window stays marked as changed, so the new name is not lost and can be saved again.
    EXPECT_TRUE(v.modificado());
    EXPECT_EQ(cuenta("SELECT count(*) FROM Representantes WHERE Nombre = 'Juan Pérez'"), 1);
    // Both old lines are still there, so the failed save left no half-written set of annotations
    // behind.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Anotaciones WHERE Descripcion IN ('uno', 'dos')"), 2);
}

}  // namespace
}  // namespace tarnex::pruebas
