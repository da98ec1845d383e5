// The electronic invoice window and the electronic-invoicing settings window, offscreen, through
// their real widgets.

#include "PruebaFacturae.h"

#include "AjustesPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/platform/ModCmnDlg.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "fiscal/facturae/Face.h"
#include "fiscal/facturae/frmFacElectrCon.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

// The tests start from one public invoice that is already issued and sealed, open the real Face
// window and work its child widgets by object name. Results are read from the captured messages,
// the invoice header, the files written and the addresses the window tried to open.
class VentanaFace : public PruebaFacturae {
protected:
    void SetUp() override {
        PruebaFacturae::SetUp();
        factura_publica();
        // Issued and sealed, as the invoice window leaves it.
        Transaccion tr(*bd);
        SelloHashDocumento("Facturas de Venta", Numero, true);
        tr.confirma();
        // Opening an address is intercepted: it is noted in abiertos and answered as done, so no
        // browser or folder window starts. The lambda captures this and must not outlive the
        // fixture.
        mientras_dure(apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toString();
            return true;
        }));
    }
    // The invoice and its type are set before show, since the window checks them as it appears:
    // when this returns, a refusal has already been told and the window is hidden again.
    // processEvents runs what showing left queued.
    std::unique_ptr<Face> abre(int factura = Numero, const QString& tipo = "Facturas de Venta") {
        auto w = std::make_unique<Face>();
        w->Factura = factura;
        w->TipoDocumento = tipo;
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // Finds a descendant by type and object name, so renaming a widget breaks these tests. A
    // missing one is recorded under its name, without stopping the test, and null is returned.
    template <typename T>
    static T* hijo(QWidget& w, const char* nombre) {
        T* r = w.findChild<T*>(nombre);
        EXPECT_NE(r, nullptr) << nombre;
        return r;
    }
    QVariant cabecera(const QString& campo) {
        return valor("SELECT [" + campo + "] FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {Numero});
    }
    QStringList abiertos;
};

TEST_F(VentanaFace, ElCaminoDeLaFacturaFirmada) {
    con_certificado(certificados().cliente_p12);
    // A signed file left at this path would satisfy the checks below without the click having
    // signed anything.
    QFile::remove(firmado());
    auto w = abre();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_EQ(hijo<QLabel>(*w, "lblCliente")->text(), "AYUNTAMIENTO DE PRUEBA");
    EXPECT_EQ(hijo<QLabel>(*w, "lblNombreOficinaContable")->text(), "Ayuntamiento de Ejemplo");
    hijo<QPushButton>(*w, "cmdGenerar")->click();
    EXPECT_EQ(msg.ultimo().texto, "Factura Generada");
    // The unsigned file stays beside the signed one, and both must pass the format validation; the
    // signature is then checked in the second alone.
    for (const QString& f : {fichero(), firmado()}) {
        const Salida v = valida_facturae(f);
        EXPECT_EQ(v.codigo, 0) << v.texto.toStdString();
    }
    EXPECT_EQ(verifica_firma(firmado()).codigo, 0);

    hijo<QPushButton>(*w, "cmdVerCarpeta")->click();
    hijo<QPushButton>(*w, "cmdDescargar")->click();
    ASSERT_EQ(abiertos.size(), 2);
    EXPECT_EQ(QDir(QUrl(abiertos[0]).toLocalFile()), QDir(ruta("Face")));
    EXPECT_TRUE(abiertos[1].startsWith("https://")) << abiertos[1].toStdString();
}

// «Descargar AutoFirma» opens the program's own page of the administration: a company file's row
// «face/UrlAutoFirma», which no window shows, never chooses what the user fetches and runs.
TEST_F(VentanaFace, DescargarAutoFirmaAbreLaPaginaDelProgramaNuncaLaDelFicheroDeEmpresa) {
    GuardarConfiguracion("face", "UrlAutoFirma", "https://descargas.example.com/autofirma.exe");
    auto w = abre();
    hijo<QPushButton>(*w, "cmdDescargar")->click();
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(abiertos[0], "https://firmaelectronica.gob.es/Home/Descargas.html");
}

TEST_F(VentanaFace, LoQueNoSePuedeHacerSeDice) {
    // Number 0 means no invoice chosen. The window object is still returned, but it says why and
    // does not stay on screen.
    auto w = abre(0);
    EXPECT_EQ(msg.ultimo().texto, "Tienes que elegir una Factura");
    EXPECT_FALSE(w->isVisible());

    msg.limpia();
    w = abre(Numero, "Facturas Rectificativas de Venta");
    EXPECT_EQ(msg.ultimo().texto, "La factura electrónica solo está disponible para facturas de venta.");
    EXPECT_FALSE(w->isVisible());

    // A refused file says why; the invoice stays as it was.
    msg.limpia();
    // With the lines gone the header remains, so the window opens as usual and the refusal comes
    // from generating.
    bd->Execute("DELETE FROM [Lineas Facturas de Venta]");
    w = abre();
    hijo<QPushButton>(*w, "cmdGenerar")->click();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("No se ha generado la factura electrónica.\n")) << msg.ultimo().texto.toStdString();
    EXPECT_FALSE(QFile::exists(fichero()));
    // So does an invoice whose totals cannot be computed, with the engine's reason.
    bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Descripcion, Cantidad, Precio, IVA) "
                "VALUES (?, 1, 'Tornillo', 'tres', 10, 21)", {Numero});
    // The window was opened before this line existed, so generating reads the invoice from the
    // database at the click. The quantity is the text 'tres', which cannot be multiplied.
    hijo<QPushButton>(*w, "cmdGenerar")->click();
    EXPECT_EQ(msg.ultimo().texto, "No se ha generado la factura electrónica.\nNo coinciden los tipos");
    EXPECT_FALSE(QFile::exists(fichero()));
    bd->Execute("DELETE FROM [Lineas Facturas de Venta]");

    // A certificate that cannot sign leaves the file unsigned and says so.
    con_certificado(certificados().cliente_p12, "otra");
    bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Descripcion, Cantidad, Precio, IVA) "
                "VALUES (?, 1, 'Tornillo', 1, 10, 21)", {Numero});
    hijo<QPushButton>(*w, "cmdGenerar")->click();
    EXPECT_TRUE(msg.ultimo().texto.contains("no se ha firmado")) << msg.ultimo().texto.toStdString();
    // Generating and signing are separate steps: the unsigned file written by the first survives
    // the failure of the second.
    EXPECT_TRUE(QFile::exists(fichero()));
    EXPECT_FALSE(QFile::exists(firmado()));
}

TEST_F(VentanaFace, SinCertificadoAvisaYEnsenaLaFirma) {
    auto w = abre();
    EXPECT_EQ(msg.ultimo().texto, "Si no esta configurada la firma no se firmará la factura de manera automatica");
    EXPECT_EQ(hijo<QTabWidget>(*w, "SSface")->currentIndex(), 2);
}

TEST_F(VentanaFace, CadaCambioSeGuardaYLaFacturaSigueSellada) {
    con_certificado(certificados().cliente_p12);
    auto w = abre();
    // setText fires textChanged but not editingFinished, so finding the value in the header at
    // once shows that it is stored as it changes, without a save button. The 250 characters are
    // cut to 200.
    hijo<QLineEdit>(*w, "TxtExpedienteFace")->setText(QString(250, 'x'));
    EXPECT_EQ(cabecera("ExpedienteFace").toString().size(), 200);
    hijo<QLineEdit>(*w, "txtOperacionFace")->setText("Pedido 7");
    EXPECT_EQ(cabecera("OperacionFace").toString(), "Pedido 7");
    hijo<QCheckBox>(*w, "chkActfechaPeriodo")->click();
    EXPECT_TRUE(cabecera("faceActPeriod").toBool());

    // An unknown centre sends the user to the register, on its code.
    auto* oficina = hijo<QLineEdit>(*w, "txtOficinaContable");
    oficina->setText("X99");
    EXPECT_EQ(cabecera("OficinaContable").toString(), "X99");
    // A code is stored as it is typed even if unknown, but it is looked up when the field is left;
    // setText does not give that signal, so the test emits it.
    emit oficina->editingFinished();
    EXPECT_EQ(msg.ultimo().texto, "No Existe datos de este codigo, Tienes que darlo de alta");
    EXPECT_EQ(hijo<QTabWidget>(*w, "SSface")->tabText(hijo<QTabWidget>(*w, "SSface")->currentIndex()), "Organismos Públicos");
    EXPECT_EQ(hijo<QLineEdit>(*w, "txtCodigoCentro")->text(), "X99");
    // focusWidget is asked of the window because it tells which child would have the focus even
    // when the window is not the active one, as can happen offscreen.
    EXPECT_EQ(w->focusWidget(), hijo<QLineEdit>(*w, "txtNombre"));

    // Registered with a quote in its name, and listed at the next visit of the tab.
    hijo<QLineEdit>(*w, "txtNombre")->setText("O'Donnell");
    hijo<QPushButton>(*w, "cmdGuardar")->click();
    EXPECT_EQ(valor("SELECT Name FROM ORGANISMOS WHERE CentreCode = 'X99'").toString(), "O'Donnell");
    // Going through page 0 makes page 1 a real change: setting the index a tab widget already has
    // emits nothing, and the list would not be filled again.
    hijo<QTabWidget>(*w, "SSface")->setCurrentIndex(0);
    hijo<QTabWidget>(*w, "SSface")->setCurrentIndex(1);
    auto* lista = hijo<QComboBox>(*w, "cmbOrganismos");
    EXPECT_EQ(lista->itemText(0), "0 - [Sin Seleccionar]");
    EXPECT_NE(lista->findText("X99 - O'Donnell"), -1);
    lista->setCurrentIndex(lista->findText("X99 - O'Donnell"));
    EXPECT_EQ(hijo<QLineEdit>(*w, "txtNombre")->text(), "O'Donnell");

    // Not a public body any more: the four codes go.
    hijo<QCheckBox>(*w, "chkEntidadPublica")->click();
    for (const char* c : {"OficinaContable", "OrganoGestor", "UnidadTramitadora", "Organoproponente"})
        EXPECT_EQ(cabecera(c).toString(), "") << c;
    EXPECT_EQ(cabecera("EntidadPublica").toString(), "0");

    // Called with false it reports the state of the seal, where SetUp passed true to put it on.
    // 'Emitida' after so many changes means these columns are outside what the seal covers.
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", Numero, false), "Emitida");
}

TEST_F(VentanaFace, CodigoDeImpuesto) {
    // guardado is the stored code; entrada, codigo and abierto are what the window must then show:
    // the list entry, the code beside it and whether that code can be edited.
    struct Caso {
        const char* guardado;
        const char* entrada;
        const char* codigo;
        bool abierto;
    };
    // An empty value falls back to 01, and a listed code such as 03 selects its entry with the
    // field locked. 12 and X7 are not listed, so both land on Personalizado with the code kept as
    // it was and open to editing.
    for (const Caso& c : {Caso{"", "IVA: Impuesto sobre el valor añadido", "01", false},
                          Caso{"03", "IGIC: Canarias", "03", false}, Caso{"12", "Personalizado", "12", true},
                          Caso{"X7", "Personalizado", "X7", true}}) {
        SCOPED_TRACE(c.guardado);
        GuardarConfiguracion("face", "Impuesto", c.guardado);
        auto w = abre();
        EXPECT_EQ(hijo<QComboBox>(*w, "cmbImpuesto")->currentText(), c.entrada);
        EXPECT_EQ(hijo<QLineEdit>(*w, "txtImpuesto")->text(), c.codigo);
        EXPECT_EQ(hijo<QLineEdit>(*w, "txtImpuesto")->isEnabled(), c.abierto);
    }
    // Opening stored nothing; choosing does.
    EXPECT_EQ(LeerConfiguracion("face", "Impuesto", "-"), "X7");
    auto w = abre();
    auto* lista = hijo<QComboBox>(*w, "cmbImpuesto");
    lista->setCurrentIndex(4);
    // Qt emits activated on a user's choice and not on setCurrentIndex, so it is emitted by hand;
    // position 4 is code 05.
    emit lista->activated(4);
    EXPECT_EQ(LeerConfiguracion("face", "Impuesto", "-"), "05");
}

// The settings window is opened on whatever rows the test prepared, and edited text fields are
// stored by the time it has closed. Several tests compare the configuration before and after to
// tell what a visit writes.
class VentanaAjustesFace : public PruebaFacturae {
protected:
    std::unique_ptr<frmFacElectrCon> abre() {
        auto w = std::make_unique<frmFacElectrCon>();
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // A snapshot of the whole configuration table as one text. The rows are sorted so that two
    // equal tables give equal texts whatever order they were written in.
    QString filas() {
        QStringList r;
        auto rs = bd->OpenRecordset("SELECT Seccion, llave, valor FROM Configuraciones ORDER BY Seccion, llave");
        for (; !rs->Eof(); rs->MoveNext())
            r << rs->valor(0).toString() + "/" + rs->valor(1).toString() + "=" + rs->valor(2).toString();
        return r.join("\n");
    }
    template <typename T>
    static T* hijo(QWidget& w, const char* nombre) {
        T* r = w.findChild<T*>(nombre);
        EXPECT_NE(r, nullptr) << nombre;
        return r;
    }
};

TEST_F(VentanaAjustesFace, SinNadaGuardadoEnsenaLosValoresPorDefecto) {
    // An empty table makes the window fall back on its defaults; the last check shows that neither
    // opening nor closing writes them down.
    bd->Execute("DELETE FROM Configuraciones");
    const QString antes = filas();
    auto w = abre();
    EXPECT_EQ(hijo<QTabWidget>(*w, "SSTab1")->currentIndex(), 0);
    QStringList coordenadas;
    for (const char* c : {"txtFirmaLeftX", "txtFirmaLeftY", "txtFirmaRightX", "txtFirmaRightY"})
        coordenadas << hijo<QLineEdit>(*w, c)->text();
    EXPECT_EQ(coordenadas.join(","), "100,100,300,200");
    EXPECT_EQ(hijo<QComboBox>(*w, "cmbImpuesto")->currentText(), "IVA: Impuesto sobre el valor añadido");
    EXPECT_EQ(hijo<QLineEdit>(*w, "txtImpuesto")->text(), "01");
    EXPECT_FALSE(hijo<QLineEdit>(*w, "txtImpuesto")->isEnabled());
    EXPECT_EQ(hijo<QComboBox>(*w, "cmdPersona")->currentText(), "Fisica");
    EXPECT_FALSE(hijo<QCheckBox>(*w, "ActivarTbai")->isChecked());
    EXPECT_FALSE(hijo<QCheckBox>(*w, "chkFirmarPDF")->isChecked());
    EXPECT_EQ(hijo<QComboBox>(*w, "comLista")->count(), 0);
    w->close();
    EXPECT_EQ(filas(), antes);
}

TEST_F(VentanaAjustesFace, ListaLosCertificadosDeLaCarpeta) {
    QDir().mkpath(ruta("Certificados"));
    // The files are empty, so the list goes by name and not by content: two .pfx files plus the
    // prompt make three entries, and the .txt is left out.
    for (const char* f : {"A.pfx", "B.pfx", "nota.txt"}) {
        QFile x(ruta(QString("Certificados/") + f));
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    }
    const QString b = QDir::toNativeSeparators(ruta("Certificados/B.pfx"));
    GuardarConfiguracion("firma", "FicheroFirma", b);
    auto w = abre();
    auto* lista = hijo<QComboBox>(*w, "comLista");
    ASSERT_EQ(lista->count(), 3);
    EXPECT_EQ(lista->itemText(0), "Seleccione un Certificado");
    EXPECT_EQ(lista->itemText(1), QDir::toNativeSeparators(ruta("Certificados/A.pfx")));
    EXPECT_EQ(lista->currentText(), b);
    EXPECT_EQ(hijo<QLineEdit>(*w, "txtNombreFirma")->text(), b);
    // The prompt entry changes nothing.
    emit lista->activated(0);
    EXPECT_EQ(hijo<QLineEdit>(*w, "txtNombreFirma")->text(), b);
}

TEST_F(VentanaAjustesFace, TicketBaiApagadoNoSeToca) {
    GuardarConfiguracion("tBai", "Activar", "0");
    // The address is stored but must not be shown while TicketBAI is off. tbai_cargado stays
    // false, and closing must then not write the blank field over the stored row.
    GuardarConfiguracion("Tbai", "tbaiAlt", "https://propia.example/alta");
    const QString antes = filas();
    auto w = abre();
    EXPECT_FALSE(w->tbai_cargado());
    EXPECT_EQ(hijo<QLineEdit>(*w, "tbaiAlt")->text(), "");
    w->close();
    EXPECT_EQ(filas(), antes);
}

TEST_F(VentanaAjustesFace, DireccionesPropiasSinGuardarlas) {
    bd->Execute("DELETE FROM Configuraciones");
    // The section is written Tbai here and tBai elsewhere; the window still finds it, so section
    // names are matched without regard to case and must not be told apart by it.
    GuardarConfiguracion("Tbai", "Activar", "1");
    auto w = abre();
    ASSERT_TRUE(w->tbai_cargado());
    EXPECT_EQ(hijo<QComboBox>(*w, "cmbForal")->currentText(), "Araba");
    EXPECT_EQ(hijo<QLineEdit>(*w, "tbaiAlt")->text(), estado().UrlsTbaiProduccion[0].Alta);
    EXPECT_EQ(hijo<QLineEdit>(*w, "tbaiQr")->text(), estado().UrlsTbaiProduccion[0].Qr);
    EXPECT_FALSE(estado().UrlsTbaiProduccion[0].Alta.isEmpty());
    w->close();
    for (const char* k : {"tbaiAlt", "tbaiAnu", "tbaiQr"}) EXPECT_EQ(LeerConfiguracion("tBai", k, "-"), "-") << k;
    // Ticking the test environment stores it and shows the test addresses.
    w = abre();
    // The row is read before the window closes, so this box is stored at the click.
    hijo<QCheckBox>(*w, "chkTbaiPre")->click();
    EXPECT_EQ(LeerConfiguracion("tBai", "Pre", "-"), "1");
    EXPECT_EQ(hijo<QLineEdit>(*w, "tbaiAlt")->text(), estado().UrlsTbaiPruebas[0].Alta);
    hijo<QLineEdit>(*w, "txtEpigrafe")->setText("847");
    w->close();
    EXPECT_EQ(LeerConfiguracion("TBAI", "epigrafe", "-"), "847");
    EXPECT_EQ(LeerConfiguracion("tBai", "tbaiAlt", "-"), "-");
    EXPECT_EQ(UrlTbai("Alta"), estado().UrlsTbaiPruebas[0].Alta);
    // An address typed here is the one the invoices are sent to, kept on this computer and never
    // in the company file; emptied, the built-in one again.
    w = abre();
    hijo<QLineEdit>(*w, "tbaiAlt")->setText("https://propia.example/alta");
    hijo<QLineEdit>(*w, "tbaiAnu")->setText("https://propia.example/baja");
    hijo<QLineEdit>(*w, "tbaiQr")->setText("https://propia.example/qr");
    w->close();
    EXPECT_EQ(UrlTbai("Alta"), "https://propia.example/alta");
    EXPECT_EQ(UrlTbai("anulacion"), "https://propia.example/baja");
    EXPECT_EQ(UrlTbai("QR"), "https://propia.example/qr");
    for (const char* k : {"tbaiAlt", "tbaiAnu", "tbaiQr"}) EXPECT_EQ(LeerConfiguracion("tBai", k, "-"), "-") << k;
    w = abre();
    EXPECT_EQ(hijo<QLineEdit>(*w, "tbaiAlt")->text(), "https://propia.example/alta");
    hijo<QLineEdit>(*w, "tbaiAlt")->clear();
    w->close();
    EXPECT_EQ(UrlTbai("Alta"), estado().UrlsTbaiPruebas[0].Alta);
    // What a company file made elsewhere holds is neither shown nor sent to.
    GuardarConfiguracion("tBai", "tbaiAlt", "https://ajena.example/alta");
    EXPECT_EQ(UrlTbai("Alta"), estado().UrlsTbaiPruebas[0].Alta);
    w = abre();
    EXPECT_EQ(hijo<QLineEdit>(*w, "tbaiAlt")->text(), estado().UrlsTbaiPruebas[0].Alta);
    w->close();
    // Repeated after closing: having been through the window must not turn the foreign row into
    // this computer's own address.
    EXPECT_EQ(UrlTbai("Alta"), estado().UrlsTbaiPruebas[0].Alta);
}

TEST_F(VentanaAjustesFace, LaContrasenaNuncaVaAlFicheroDeLaEmpresa) {
    auto w = abre();
    hijo<QLineEdit>(*w, "txtpass")->setText("clave-muy-secreta");
    EXPECT_EQ(hijo<QLineEdit>(*w, "txtpass")->echoMode(), QLineEdit::Password);
    w->close();
    // The fixture and the global state both hold the database. Both are released so that it is
    // closed and its contents are in the file before the raw bytes are searched.
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    QFile f(ruta("01.MDB"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("clave-muy-secreta"));
    // The company database is released by now, so the password is read from somewhere outside it.
    EXPECT_EQ(LeerConfiguracion("firma", "FicheroPass", "-"), "clave-muy-secreta");
}

// A firm switches VERI*FACTU on by itself: the page is the ribbon command's, «Activar» asks for the
// certificate and its password and checks them at once, tells that the choice holds for the year,
// and stores nothing it did not check; «Pre» and the waits are explained on the page.
TEST_F(VentanaAjustesFace, VerifactuSeActivaConSuCertificadoComprobadoYParaTodoElAno) {
    GuardarConfiguracion("tBai", "Activar", "0");
    GuardarConfiguracion("VeriFactu", "Activar", "0");
    // As the ribbon's command opens it: told its page before it is shown.
    auto w = std::make_unique<frmFacElectrCon>();
    w->setProperty("Pagina", "VeriFactu");
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(hijo<QTabWidget>(*w, "SSTab1")->currentWidget()->objectName(), "tabVerifactu");
    EXPECT_TRUE(hijo<QLabel>(*w, "lblPreVerifactu")->text().contains("entorno de pruebas de la AEAT"));
    EXPECT_TRUE(hijo<QLabel>(*w, "lblEsperasVerifactu")->text().contains("se envían solos"));
    EXPECT_TRUE(hijo<QLabel>(*w, "lblPreVerifactu")->isVisible());
    auto* activar = hijo<QCheckBox>(*w, "chkActivarVerifactu");
    auto* fichero = hijo<QLineEdit>(*w, "txtCertificadoVerifactu");
    auto* clave = hijo<QLineEdit>(*w, "txtClaveVerifactu");
    const QString cert = certificados().cliente_p12;
    int pedidos = 0;
    // The callback counts the requests and answers as a cancelled dialog. It refers to the local
    // pedidos, so it is taken away again at the end of the test, before that variable goes.
    fija_dialogo_abrir_fichero([&](const PeticionAbrirFichero&) -> std::optional<EleccionFichero> {
        ++pedidos;
        return std::nullopt;
    });
    // Rows with a file do not open the dialog, and a password given in the row is tried without
    // asking. An empty one is asked for: the third row answers with tecleada and ends in the same
    // refusal as the second.
    const struct {
        const char* que;
        QString fichero, clave;
        std::optional<QString> tecleada;   // typed when asked (nothing: not asked)
        const char* dice;                  // in the last message
    } rechazos[] = {
        {"sin certificado, el diálogo cancelado", "", "", std::nullopt, "elija el certificado de la empresa"},
        {"contraseña mala", cert, "mala", std::nullopt, "La contraseña no abre el certificado"},
        {"contraseña pedida y mala", cert, "", QStringLiteral("otra"), "La contraseña no abre el certificado"},
        {"no es un certificado", ruta("01.MDB"), "x", std::nullopt, "no es un certificado"},
    };
    for (const auto& c : rechazos) {
        SCOPED_TRACE(c.que);
        fichero->setText(c.fichero);
        clave->setText(c.clave);
        // The answer has to be queued before the click, because the question is asked and answered
        // inside it.
        if (c.tecleada) msg.responde_texto(*c.tecleada);
        msg.limpia();
        activar->click();
        EXPECT_FALSE(activar->isChecked());
        EXPECT_EQ(LeerConfiguracion("VeriFactu", "Activar", "-"), "0");
        ASSERT_FALSE(msg.registro().empty());
        EXPECT_TRUE(msg.registro().back().texto.contains(c.dice)) << msg.registro().back().texto.toStdString();
        // The password that failed is never kept, not even on closing.
        EXPECT_TRUE(clave->text().isEmpty() || c.fichero.isEmpty());
    }
    EXPECT_EQ(pedidos, 1);
    // The right password, asked for; the year told before anything is stored; «No» stores nothing.
    fichero->setText(cert);
    clave->clear();
    msg.responde_texto(QStringLiteral("secreto"));
    msg.responde(Respuesta::No);
    msg.limpia();
    activar->click();
    EXPECT_FALSE(activar->isChecked());
    EXPECT_EQ(LeerConfiguracion("VeriFactu", "Activar", "-"), "0");
    // Two messages at least: the password prompt, masked (oculto), and the question about the
    // year. The size is checked first because both ends of the log are read next.
    ASSERT_GE(msg.registro().size(), 2u);
    EXPECT_TRUE(msg.registro()[0].oculto);
    EXPECT_TRUE(msg.registro().back().texto.contains(QStringLiteral("todo el año natural %1").arg(hoy().year())));
    // No answer is queued for the question about the year this time; the default one accepts, as
    // the checked box shows.
    msg.responde_texto(QStringLiteral("secreto"));
    activar->click();
    EXPECT_TRUE(activar->isChecked());
    EXPECT_EQ(LeerConfiguracion("VeriFactu", "Activar", "-"), "1");
    EXPECT_EQ(LeerConfiguracion("VeriFactu", "Certificado", "-"), cert);
    EXPECT_EQ(LeerConfiguracion("VeriFactu", "ClaveCertificado", "-"), "secreto");
    // A password changed later that does not open it is not stored on closing.
    clave->setText("mala");
    msg.limpia();
    w->close();
    EXPECT_EQ(LeerConfiguracion("VeriFactu", "ClaveCertificado", "-"), "secreto");
    ASSERT_FALSE(msg.registro().empty());
    EXPECT_TRUE(msg.registro().back().texto.contains("No se han guardado")) << msg.registro().back().texto.toStdString();
    fija_dialogo_abrir_fichero({});
}

// A plain TEST, without the company fixture: constructing the windows must not need one.
// Registering comes first, since the lookup by name relies on it, and the caller owns what
// crea_ventana returns.
TEST(RegistroVentanasFace, AmbasVentanasSeAbrenPorSuNombre) {
    registra_ventanas_facturae();
    for (const char* n : {"Face", "frmFacElectrCon"}) {
        std::unique_ptr<QWidget> w(crea_ventana(n));
        EXPECT_NE(w, nullptr) << n;
    }
}

}  // namespace
}  // namespace tarnex::pruebas
