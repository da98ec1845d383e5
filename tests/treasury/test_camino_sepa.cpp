// The remittance road as a new user walks it, through the real windows of a template company:
// creditor settings, a client paying by direct debit, an invoice, a remittance and its file; the
// save question and the message that names the file; identifiers that never repeat; creditor
// fields that a stored remittance holds wrong.

#include "PruebaTesoreria.h"

#include "../documents/VentanaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/ventas/frmFacVentas.h"
#include "masters/clients/frmClientes.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"
#include "treasury/sepa/SepaHistorico.h"
#include "treasury/sepa/SepaHistoricoEmision.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

// Stderr is merged into stdout, so the text returned also carries the validator's complaints,
// which valida() prints when it fails. A crashed run is reported as -1. Callers that pass no
// codigo see only the text.
QString xmllint(const QStringList& argumentos, int* codigo = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // With --nonet the tool fetches nothing from the network, so a result depends only on local
    // files.
    p.start(QStringLiteral("xmllint"), QStringList{"--nonet"} + argumentos);
    p.waitForFinished(60000);
    if (codigo) *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll()).trimmed();
}

QString nodo(const QString& fichero, const QString& camino) {
    QStringList partes;
    for (const QString& p : camino.split(QLatin1Char('/'))) partes << QStringLiteral("*[local-name()='%1']").arg(p);
    return xmllint({"--xpath", QStringLiteral("string(//") + partes.join(QLatin1Char('/')) + QLatin1Char(')'), fichero});
}

// click() runs the button's handlers before it returns, so the answers to any question they raise
// must be queued beforehand. A failed ASSERT leaves only this function: the calling test goes on.
void pulsa(QWidget* w, const char* nombre) {
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(nombre));
    ASSERT_NE(b, nullptr) << nombre;
    b->click();
}

// Typed and left, as the user does: the field is stored when it is left.
void escribe_campo(QLineEdit* e, const QString& texto) {
    // setText() alone does not emit editingFinished, so the signal is sent by hand.
    e->setText(texto);
    emit e->editingFinished();
}

// Fixture for the remittance tests: a company with a known tax number, a fixed clock, and a hook
// that records which files would be opened on the desktop.
class CaminoSepa : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        EstadoPrograma& e = estado();
        // The expected creditor identifier derives from this number. B46123451 followed by ES00,
        // with letters as numbers (B=11, E=14, S=28), is 1146123451142800; its remainder by 97 is
        // 52, and 98 - 52 = 46, hence ES46 000 B46123451.
        e.EmpNIF = QStringLiteral("B46123451");
        e.EmpRazonSocial = QStringLiteral("Talleres Peña, S.L.");
        e.EmpDomicilio = QStringLiteral("C/ Mayor 1, Valencia");
        e.DecCantidades = 2;
        e.DecDescuento = 2;
        e.DecTotalDocumento = 2;
        e.DecSumasDocumento = 2;
        e.RelacionMonedas = 166.386;
        e.TiposIVA = {21, 10, 4, 0, 0};
        e.TiposRE = {5.2, 1.4, 0.5, 0, 0};
        e.CajaRecibos = 1;
        reloj(QDateTime(QDate(2024, 6, 5), QTime(10, 30, 0)));
        // Files handed to the desktop are noted in abiertos and reported as opened, so no viewer
        // starts during a run.
        fija_apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toLocalFile();
            return true;
        });
        // The schema lies in the test's own folder, where valida() looks for it. Its .xsd
        // extension keeps it out of the later count of *.xml files.
        QFile::copy(QStringLiteral(TARNEX_ESQUEMAS "/sepa/pain.008.001.02.xsd"), ruta("pain.008.001.02.xsd"));
    }
    void TearDown() override {
        // The hook captured this fixture, so it is taken away before the object dies; a later call
        // through it would reach a destroyed fixture.
        fija_apertura_escritorio({});
        PruebaTesoreria::TearDown();
    }

    // Checks a file against the copied schema. It uses EXPECT, so a bad file is reported with the
    // validator's own text and the test still goes on to its other checks.
    int valida(const QString& fichero) {
        int codigo = -1;
        const QString salida = xmllint({"--noout", "--schema", ruta("pain.008.001.02.xsd"), fichero}, &codigo);
        EXPECT_EQ(codigo, 0) << salida.toStdString();
        return codigo;
    }

    // A stored remittance of one good receipt, its creditor fields as given.
    qint32 remesa_guardada(const QString& cc, const QString& id) {
        inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"));
        inserta(QStringLiteral("Recibos de Clientes"),
                {{"Numero", 123}, {"Cliente", 45}, {"Importe", 100.5}, {"Vencimiento", QDate(2024, 6, 5)},
                 {"Estado", "Pendiente"}, {"Moneda", 2}, {"IBAN", "ES70"}, {"Entidad", "0049"},
                 {"Sucursal", "1500"}, {"DC", "01"}, {"Cuenta", "0512345678"}});
        Remesa r;
        r.cabecera.fecha = QDate(2024, 6, 5);
        r.cabecera.titulo = QStringLiteral("Remesa junio");
        r.cabecera.nm = QStringLiteral("TALLERES PENA, S.L.");
        r.cabecera.cc = cc;
        r.cabecera.id = id;
        // The line repeats the receipt in the form the window shows: its five account fields
        // joined into one IBAN, and 100.5 written with a decimal comma.
        r.lineas << LineaRemesa{"123", "CLIENTE UNO SA", "ES7000491500010512345678", "100,5", "Pendiente", false};
        // Fills the header's receipt count and total from the lines, so it has to come after the
        // line is added and before the header is stored.
        totales_remesa(r.lineas, r.cabecera.recibos, r.cabecera.total);
        return guarda_remesa(r);
    }

    QStringList abiertos;
};

TEST_F(CaminoSepa, DeLaConfiguracionAlFicheroEnUnaPasada) {
    // The article inserted below uses tax type 1, so that row must already be in the template
    // company.
    ASSERT_FALSE(fila(QStringLiteral("Tipos de Impuestos"), QStringLiteral("Codigo"), 1).isEmpty());
    // One payment at 0 days for 100 percent, so the invoice yields a single receipt for its whole
    // total.
    inserta(QStringLiteral("Formas de Pago"), {{"Codigo", 5}, {"Nombre", "Recibo domiciliado"}, {"Numero Pagos", 1},
                                               {"Dias Pago 1", 0}, {"Porcentaje Pago 1", 100}});
    base_datos_empresa().Execute(
        "INSERT INTO Articulos (Referencia, Descripcion, [PVP 1], [Tipo Impuesto], Stock) VALUES ('A', 'Revisión', 100, 1, 10)");

    // The creditor settings, typed into the history window, which stays open all along.
    std::unique_ptr<QWidget> ventana(crea_ventana(QStringLiteral("SepaHistorico")));
    auto* historico = qobject_cast<SepaHistorico*>(ventana.get());
    ASSERT_NE(historico, nullptr);
    historico->show();
    procesa();
    historico->SSTab1->setCurrentIndex(1);
    escribe_campo(historico->txtEntidad, "2100");
    escribe_campo(historico->txtSucursal, "0418");
    escribe_campo(historico->txtDC, "45");
    escribe_campo(historico->txtCuenta, "0200051332");
    // The country is queued before the click because the button asks for it while it works.
    msg.responde_texto(QStringLiteral("ES"));
    pulsa(historico, "cmdCalculoIban");
    // The bank number followed by 142800 (ES00 as digits) leaves 7 when divided by 97, and 98 - 7
    // = 91.
    EXPECT_EQ(historico->txtIban->text(), "ES91");
    // Shown here with hyphens; the remittance window and the file carry the same identifier
    // without them.
    EXPECT_EQ(historico->txtIdentificadorAcreedor->text(), "ES46-000-B46123451");
    EXPECT_EQ(lee_ajuste_remesa("ibanRemesaRecibos"), "ES91");
    EXPECT_EQ(lee_ajuste_remesa("CuentaRemesaRecibos"), "0200051332");

    // A client who pays by direct debit from his bank account.
    {
        frmClientes c;
        c.show();
        procesa();
        c.anadir();
        const QString codigo = c.campo(0)->text();
        c.campo(1)->setText(QStringLiteral("Ñandú Motor SL"));
        c.campo(13)->setText(QStringLiteral("B12345674"));
        teclea_en(c.campo(24), QStringLiteral("5"));
        c.campo(33)->setText(QStringLiteral("0049"));
        c.campo(34)->setText(QStringLiteral("1500"));
        c.campo(36)->setText(QStringLiteral("0512345678"));
        c.sale_campo(36);
        // Leaving the account number works out the control digits. Bank and branch 00491500 give a
        // weighted sum of 154, remainder 0 by 11, so 0; account 0512345678 gives 241, remainder
        // 10, and 11 - 10 = 1. Together they make "01".
        EXPECT_EQ(c.campo(35)->text(), "01");
        msg.responde_texto(QStringLiteral("ES"));
        c.calcula_iban();
        EXPECT_EQ(c.campo(48)->text(), "ES70");
        ASSERT_TRUE(c.guardar()) << msg.textos_mostrados().join('|').toStdString();
        // The invoice and the receipt lookups below name this client by the literal 1, so any
        // other code must stop the test here.
        ASSERT_EQ(codigo, "1");
    }

    // An invoice for him: its receipt carries his account.
    {
        std::unique_ptr<frmFacVentas> f;
        abre_documento(f, QStringLiteral("Facturas de Venta"));
        f->anadir();
        teclea_en(f->campo(4), QStringLiteral("1"));
        // Choosing the client brought his payment method 5 into the invoice; without it no direct
        // debit receipt would be planned.
        EXPECT_EQ(f->campo(8)->text(), "5");
        f->rejilla()->lineas().fija_cursor(1, 0);
        teclea_linea(f->rejilla()->lineas(), QStringLiteral("A"), QStringLiteral("2"));
        ASSERT_TRUE(f->guardar()) << msg.textos_mostrados().join('|').toStdString();
    }
    const QVariantMap recibo = fila(QStringLiteral("Recibos de Clientes"), QStringLiteral("Cliente"), 1);
    ASSERT_FALSE(recibo.isEmpty());
    EXPECT_EQ(recibo.value("Estado").toString(), "Pendiente");
    EXPECT_EQ(recibo.value("IBAN").toString() + recibo.value("Entidad").toString() + recibo.value("Sucursal").toString() +
                  recibo.value("DC").toString() + recibo.value("Cuenta").toString(),
              "ES7000491500010512345678");
    // The amount is taken from the stored receipt, so the file is later compared with what was
    // really saved and not with a figure worked out here.
    const QString importe = recibo.value("Importe").toString();

    // The remittance, made and processed from the history window.
    const QString destino = ruta("Remesa_junio_2024.xml");
    QString cc, id, aviso, pregunta, marcar;
    int lineas = -1;
    // Queued before the click on btnNuevaRemesa because that click keeps control while the
    // remittance window is open; the steps run from its event loop. They leave their findings in
    // the locals above, which are checked once the window has closed. If they never ran, lineas
    // would still be -1.
    QTimer::singleShot(0, historico, [&] {
        SepaHistoricoEmision& e = historico->emision();
        cc = e.txtCC->text();
        id = e.txtId->text();
        pulsa(&e, "btnRecBuscar");
        e.comEstado->setCurrentIndex(e.comEstado->findText("Pendiente"));
        pulsa(&e, "cmdMostrar");
        pulsa(&e, "btnSeleccionar");
        lineas = e.gridListados->model()->rowCount();
        e.txtTitulo->setText(QStringLiteral("Remesa junio 2024"));
        pulsa(&e, "btnGuardar");
        // Forgets the messages of the earlier steps, so the loop below sees only what processing
        // produced.
        msg.limpia();
        msg.responde_texto(destino);
        pulsa(&e, "btnProcesar");
        for (const auto& r : msg.registro()) {
            if (r.tipo == MensajesGuionizados::Tipo::Fichero) pregunta = r.defecto;
            if (r.texto.startsWith("Se ha generado el fichero")) aviso = r.texto;
        }
        // The offer to mark the receipt is the last message of the run, so it is read before
        // closing can add another.
        marcar = msg.ultimo().texto;
        e.close();
    });
    pulsa(historico, "btnNuevaRemesa");
    EXPECT_EQ(cc, "ES9121000418450200051332");
    EXPECT_EQ(id, "ES46000B46123451");
    EXPECT_EQ(lineas, 1);
    // The proposed name comes from the title, with its spaces turned into underscores.
    EXPECT_TRUE(pregunta.endsWith("/Remesa_junio_2024.xml")) << pregunta.toStdString();
    EXPECT_TRUE(aviso.contains(QDir::toNativeSeparators(destino))) << aviso.toStdString();
    // The file changes no receipt: the window says so and offers the marking, taken here.
    EXPECT_TRUE(marcar.startsWith("El fichero no cambia el estado de su recibo: sigue como estaba")) << marcar.toStdString();
    EXPECT_TRUE(marcar.contains("¿Desea marcarlo ahora como «Remesa»?")) << marcar.toStdString();
    EXPECT_EQ(fila(QStringLiteral("Recibos de Clientes"), QStringLiteral("Cliente"), 1).value("Estado").toString(),
              "Remesa");
    ASSERT_TRUE(QFile::exists(destino));
    // Comparing the whole list also proves that the file was opened just once.
    EXPECT_EQ(abiertos, QStringList{destino});
    valida(destino);
    EXPECT_EQ(nodo(destino, "CdtrSchmeId/Id/PrvtId/Othr/Id"), "ES46000B46123451");
    EXPECT_EQ(nodo(destino, "CdtrAcct/Id/IBAN"), "ES9121000418450200051332");
    EXPECT_EQ(nodo(destino, "DbtrAcct/Id/IBAN"), "ES7000491500010512345678");
    // The client was saved as "Ñandú Motor SL"; the file carries the name with plain letters.
    EXPECT_EQ(nodo(destino, "Dbtr/Nm"), "Nandu Motor SL");
    // The file writes amounts with a point and two decimals, so 100.5 would read "100.50".
    EXPECT_EQ(nodo(destino, "InstdAmt"), QString::number(importe.toDouble(), 'f', 2));
}

TEST_F(CaminoSepa, ProcesarPreguntaDondeGuardarYDiceDondeQueda) {
    // The documents folder of a user of this machine.
    const QByteArray casa = qgetenv("HOME"), xdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", carpeta().toUtf8());
    // On Linux, Qt reads the user's documents folder from a settings file under this folder.
    // Pointing it at a folder with no such file makes Documents under HOME the answer, whatever
    // the machine's own settings say.
    qputenv("XDG_CONFIG_HOME", ruta("xdg").toUtf8());
    mientras_dure(Restaurador([casa, xdg] {
        qputenv("HOME", casa);
        // A null value means the variable was not set at all. It is then removed again, since
        // putting it back empty would be a different state.
        xdg.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", xdg);
    }));
    QDir(carpeta()).mkdir("Documents");
    const QString documentos = ruta("Documents");

    const qint32 n = remesa_guardada("ES9121000418450200051332", "ES46000B46123451");
    auto e = std::make_unique<SepaHistoricoEmision>();
    // The remittance number is set before inicio_formulario(), so that the window starts on the
    // stored remittance and not on a new one.
    e->setProperty("consulta", n);
    e->inicio_formulario();
    e->show();
    procesa();
    // The log keeps the questions of earlier runs, so the search goes from the end to find the
    // newest one.
    const auto ultima_pregunta = [&] {
        for (auto r = msg.registro().rbegin(); r != msg.registro().rend(); ++r)
            if (r->tipo == MensajesGuionizados::Tipo::Fichero) return *r;
        ADD_FAILURE() << "no file question";
        return MensajesGuionizados::Registro{};
    };

    // Cancelled: nothing written, nothing said.
    msg.responde_texto(std::nullopt);
    pulsa(e.get(), "btnProcesar");
    EXPECT_EQ(ultima_pregunta().defecto, documentos + "/Remesa_junio.xml");
    EXPECT_EQ(ultima_pregunta().titulo, "Guardar fichero de la remesa");
    // The file question is in the log, as the two checks above show, but does not count among the
    // texts shown.
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_TRUE(QDir(documentos).isEmpty());

    // A name without extension gets ".xml"; the message names the file.
    QDir(carpeta()).mkdir("banco");
    // The answers follow the order of the questions: the file's name, the notice that it was made,
    // then the offer to mark the receipt.
    msg.responde_texto(ruta("banco/junio"));
    msg.responde(Respuesta::Aceptar);
    msg.responde(Respuesta::No);  // not marked yet
    pulsa(e.get(), "btnProcesar");
    const QString escrito = ruta("banco/junio.xml");
    ASSERT_TRUE(QFile::exists(escrito));
    EXPECT_TRUE(msg.textos_mostrados().contains("Se ha generado el fichero de la remesa:\n" +
                                                QDir::toNativeSeparators(escrito)));
    valida(escrito);

    // The next one proposes that folder, until it is gone; the receipt that file carried goes
    // again only by the user's choice (No: not left out).
    msg.responde(Respuesta::No);
    msg.responde_texto(std::nullopt);
    pulsa(e.get(), "btnProcesar");
    EXPECT_EQ(ultima_pregunta().defecto, ruta("banco") + "/Remesa_junio.xml");
    // The folder goes with the file in it, so the remembered folder no longer exists and the
    // proposal must fall back to the documents folder.
    ASSERT_TRUE(QDir(ruta("banco")).removeRecursively());
    msg.responde(Respuesta::No);
    msg.responde_texto(std::nullopt);
    pulsa(e.get(), "btnProcesar");
    EXPECT_EQ(ultima_pregunta().defecto, documentos + "/Remesa_junio.xml");
    // No documents folder: the user's own folder, never one that is not there.
    ASSERT_TRUE(QDir(documentos).removeRecursively());
    msg.responde(Respuesta::No);
    msg.responde_texto(std::nullopt);
    pulsa(e.get(), "btnProcesar");
    EXPECT_EQ(ultima_pregunta().defecto, carpeta() + "/Remesa_junio.xml");
}

TEST_F(CaminoSepa, DosFicherosEnElMismoSegundoLlevanIdentificadoresDistintos) {
    const qint32 n = remesa_guardada("ES9121000418450200051332", "ES46000B46123451");
    const Remesa r = *lee_remesa(n);
    // Filled by position. The account, the identifier and the name are all of one text type, so
    // swapping them would compile and only show up in the file.
    const DatosFicheroSepa d{r.cabecera.fecha, r.cabecera.titulo, r.cabecera.cc, r.cabecera.id, r.cabecera.nm, r.lineas};
    reloj(QDateTime(QDate(2024, 6, 5), QTime(0, 0, 1)));
    QStringList mensajes, pagos;
    // An empty list means that no file has been made yet, so the answer about a repeated receipt
    // is queued from the second file on. An ASSERT leaves only this lambda; the shorter lists then
    // fail the comparisons below.
    const auto escribe = [&](const QString& nombre) {
        // The same receipt each time: sent again by the user's choice.
        if (!mensajes.isEmpty()) msg.responde(Respuesta::No);
        msg.responde_texto(ruta(nombre));
        const QString f = generarSepa(d);
        ASSERT_FALSE(f.isEmpty());
        valida(f);
        mensajes << nodo(f, "GrpHdr/MsgId");
        pagos << nodo(f, "PmtInf/PmtInfId");
    };
    escribe("uno.xml");
    escribe("dos.xml");
    // A clock put back does not bring an earlier identifier again.
    reloj(QDateTime(QDate(2024, 6, 4), QTime(23, 59, 59)));
    escribe("tres.xml");
    // The clock stands still at 00:00:01 for the first two files, so the second takes the next
    // second, 000002. For the third it reads the evening of 4 June, yet the stamp goes on from the
    // last one used: 5 June, 000003.
    EXPECT_EQ(mensajes, QStringList({"B46123451Tarnex20240605000001'", "B46123451Tarnex20240605000002'",
                                     "B46123451Tarnex20240605000003'"}));
    // The 16 characters of the creditor identifier and the 19 of the date and time fill the 35
    // allowed exactly.
    EXPECT_EQ(pagos, QStringList({"ES46000B461234512024-06-05T00:00:01", "ES46000B461234512024-06-05T00:00:02",
                                  "ES46000B461234512024-06-05T00:00:03"}));

    // A long tax number gives way to the time stamp, which keeps its apostrophe within 35 characters.
    estado().EmpNIF = QStringLiteral("ESB4612345100000000");
    escribe("cuatro.xml");
    // The word, the 14 digits and the apostrophe take 6 + 14 + 1 = 21 of the 35 characters, which
    // leaves 14 for the tax number: its 19 are cut to ESB46123451000.
    EXPECT_EQ(mensajes.last(), "ESB46123451000Tarnex20240605000004'");
}

TEST_F(CaminoSepa, ProcesarNombraElCampoDelAcreedorQueHayQueCorregir) {
    struct Caso {
        const char* nombre;
        QString cc, id;
        QStringList dice;
        int pestana;
    };
    const QString bueno = "ES9121000418450200051332", id = "ES46000B46123451";
    const std::vector<Caso> casos{
        {"sin cuenta ni identificador", "", "94000B46123451",
         {"Falta la cuenta del acreedor", "«CC:»", "«94000B46123451» no es correcto", "«Identificacion:»"}, 1},
        {"cuenta sin prefijo", "21000418450200051332", id, {"«21000418450200051332» no es un IBAN correcto", "«CC:»"}, 1},
        {"digitos de la cuenta", "ES9221000418450200051332", id, {"no es un IBAN correcto"}, 1},
        {"sin identificador", bueno, "", {"Falta el identificador del acreedor", "«Identificacion:»"}, 1},
        {"digitos del identificador", bueno, "ES47000B46123451", {"«ES47000B46123451» no es correcto"}, 1},
    };
    const qint32 n = remesa_guardada(bueno, id);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Written straight into the table, so the wrong values reach the window as stored data,
        // without passing through its fields.
        base_datos_empresa().Execute("UPDATE Remesa_cabecera SET cc = ?, OrgId_Id = ? WHERE ID_remesa_cabecera = ?",
                                     {c.cc, c.id, n});
        SepaHistoricoEmision e;
        e.setProperty("consulta", n);
        e.inicio_formulario();
        e.show();
        procesa();
        // Whatever opening the window may have said is dropped, so the count below covers only the
        // processing.
        msg.limpia();
        pulsa(&e, "btnProcesar");
        // A single message means the refusal came before the user was asked where to save.
        ASSERT_EQ(msg.registro().size(), 1u) << "refused before any question";
        const QString texto = msg.ultimo().texto;
        EXPECT_TRUE(texto.startsWith("No se ha generado el fichero.")) << texto.toStdString();
        for (const QString& d : c.dice) EXPECT_TRUE(texto.contains(d)) << texto.toStdString();
        EXPECT_EQ(e.findChild<QTabWidget*>("SSTab1")->currentIndex(), c.pestana);
        EXPECT_TRUE(QDir(carpeta()).entryList({"*.xml"}, QDir::Files).isEmpty());
    }

    // Put right in its fields, the same remittance makes its file.
    SepaHistoricoEmision e;
    e.setProperty("consulta", n);
    e.inicio_formulario();
    // The row still holds the last case's wrong identifier, so the file can only be made if the
    // values typed here are the ones used.
    e.txtCC->setText(bueno);
    e.txtId->setText(id);
    msg.responde_texto(ruta("bien.xml"));
    pulsa(&e, "btnProcesar");
    EXPECT_TRUE(QFile::exists(ruta("bien.xml")));
}

}  // namespace
}  // namespace tarnex::pruebas
