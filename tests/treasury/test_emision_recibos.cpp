/*
 * Drives the receipt emission window through its own slots, with scripted dialogue answers, and
 * checks the bank file, the receipt rows, the saved settings and the messages that result. The
 * fixture prepares a company, a client, creditor account settings and a bank folder under a fixed
 * clock; a test then inserts receipts, opens the window, lists them, queues its answers and
 * processes. Answers must be queued before the click that uses them, since the click runs the
 * whole dialogue before it returns. Files are read back from the same folder the window takes from
 * its settings.
 */
#include "PruebaTesoreria.h"

#include "ImpresionPdf.h"
#include "RespuestaInterfaz.h"

#include "PlantillaPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/RecibosRemesados.h"
#include "treasury/remesas/frmEmisionRecibos.h"
#include "treasury/sepa/RemesaSepa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

namespace tarnex::pruebas {
namespace {

// Debian's Python, which carries python-stdnum.
QString python() {
    // Without the system interpreter the first python3 on the PATH is used, and that one must be
    // able to import stdnum.
    return QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// Runs stdnum's is_valid in a separate Python process. The module suffix is pasted into the
// import, so ".iban" gives "from stdnum.iban import is_valid", while the value travels as an
// argument and needs no quoting. A missing interpreter, a failed import or a run over 20 seconds
// also returns false, so a failure here may come from the machine and not from the value.
bool valido(const char* modulo, const QString& valor) {
    QProcess p;
    p.start(python(), {"-c", QStringLiteral("import sys\nfrom stdnum%1 import is_valid\n"
                                            "sys.exit(0 if is_valid(sys.argv[1]) else 1)")
                                 .arg(QString::fromLatin1(modulo)),
                       valor});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class EmisionRecibos : public PruebaTesoreria {
protected:
    // The base SetUp comes first because the company database is used straight after it.
    // DescripcionEmpresa must be set before the settings are saved, as clave_ajuste_empresa builds
    // its keys from it.
    void SetUp() override {
        PruebaTesoreria::SetUp();
        fija_datos_empresa(base_datos_empresa(), {{"Nombre", "TARNEX PRUEBAS SL"}, {"NIF", "B12345678"},
                                                  {"Domicilio", "CALLE MAYOR 1"}, {"Codigo Postal", "48001"},
                                                  {"Poblacion", "BILBAO"}, {"Provincia", "BIZKAIA"}});
        estado().EmpNIF = "B12345678";
        estado().EmpRazonSocial = "TARNEX PRUEBAS SL";
        // The slash is deliberate input: the first test expects it as %2F in the setting keys.
        estado().DescripcionEmpresa = "01 - Tarnex/Pruebas";
        // The mandate reference is built from this moment: 2024-03-05 10:20:30 becomes
        // 20240305102030, followed by 001. Changing the clock changes the expected field.
        reloj(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
        inserta_cliente(15, "CLIENTE UNO SA");
        QDir(carpeta()).mkpath("banco");
        destino = ruta("banco");
        const QString op = "Opciones";
        SaveSetting(op, clave_ajuste_empresa("ibanRemesaRecibos"), "ES91");
        SaveSetting(op, clave_ajuste_empresa("EntidadRemesaRecibos"), "2100");
        SaveSetting(op, clave_ajuste_empresa("SucursalRemesaRecibos"), "0418");
        SaveSetting(op, clave_ajuste_empresa("DCRemesaRecibos"), "45");
        SaveSetting(op, clave_ajuste_empresa("CuentaRemesaRecibos"), "0200051332");
        SaveSetting("Empresa", clave_ajuste_empresa("CarpetaBanco"), destino);
    }
    // Inserts a pending receipt with a complete, valid account, due inside the range that
    // abre_emision sets. Entries in otros replace the defaults of the same name, so a test states
    // just what differs; an empty QVariant there takes the place of the default value.
    void recibo(qint32 numero, double importe, const QVariantMap& otros = {}) {
        QVariantMap v{{"Numero", numero}, {"Cliente", 15}, {"IBAN", "ES08"}, {"Entidad", "0182"},
                      {"Sucursal", "1234"}, {"DC", "81"}, {"Cuenta", "0123456789"}, {"Importe", importe},
                      {"Factura", 2400015}, {"Estado", "Pendiente"}, {"Vencimiento", QDate(2024, 3, 10)},
                      {"Moneda", 2}};
        for (auto i = otros.cbegin(); i != otros.cend(); ++i) v[i.key()] = i.value();
        inserta("Recibos de Clientes", v);
    }
    // Opens the window and then sets its dates, after the pending events have run, so that these
    // values stand over what the window loads for itself. On a second call the new window is
    // created before reset destroys the old one, so a test that relies on saved fields must close
    // the old window first.
    frmEmisionRecibos& abre_emision() {
        // The cast is unchecked: the name passed to crea_ventana has to be that of this very
        // class.
        emision.reset(static_cast<frmEmisionRecibos*>(crea_ventana("frmEmisionRecibos")));
        emision->show();
        procesa();
        emision->txtFechaInicio->setDate(QDate(2024, 1, 1));
        emision->txtFechaFin->setDate(QDate(2024, 12, 31));
        emision->txtFechaVencimiento->setDate(QDate(2024, 3, 10));
        emision->cmbFormato->setCurrentText("19-14");
        return *emision;
    }
    // Latin-1 maps one byte to one character, so the sizes and positions checked on these lines
    // are byte counts in the file. The final line break leaves an empty last piece, which is
    // dropped: six records give seven pieces and six lines. A file that can't be opened and an
    // empty one both give an empty list.
    QStringList lineas(const QString& nombre) const {
        QFile f(QDir(destino).filePath(nombre));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList r = QString::fromLatin1(f.readAll()).split("\r\n");
        if (r.last().isEmpty()) r.removeLast();
        return r;
    }
    // Positions as the layout counts them, from 1.
    static QString pos(const QString& l, int desde, int hasta) { return l.mid(desde - 1, hasta - desde + 1); }

    QString destino;
    std::unique_ptr<frmEmisionRecibos> emision;
};

TEST_F(EmisionRecibos, FicheroNorma1914CampoACampoYMarcaRemesa) {
    recibo(7, 1234.5);
    abre_emision();
    emision->cmdMostrar_Click();
    // The list has one row more than there are receipts, and the receipts start at row 1.
    ASSERT_EQ(emision->lstResultados->count(), 2);
    EXPECT_EQ(emision->txtNumeroMarcados->text(), "1");
    msg.responde_texto(QStringLiteral("Remesa"));
    // No leaves the receipt in the state «Remesa»; Si, used in the next test, makes it «Pagado».
    msg.responde(Respuesta::No);
    emision->cmdProcesar_Click();
    const QStringList l = lineas("Remesa");
    // Stops the test here if the file is missing or short, since the checks below index the lines
    // directly.
    ASSERT_EQ(l.size(), 6);
    for (const QString& x : l) EXPECT_EQ(x.size(), 600);
    QStringList tipos;
    for (const QString& x : l) tipos << x.left(2);
    EXPECT_EQ(tipos, QStringList({"01", "02", "03", "04", "05", "99"}));
    EXPECT_TRUE(l[0].startsWith("0119143001"));
    // The check digits leave out the 000 suffix. B12345678 followed by ES00, with B=11, E=14 and
    // S=28, leaves 1 when divided by 97, and 98 - 1 = 97.
    EXPECT_EQ(pos(l[0], 11, 45).trimmed(), "ES97000B12345678");
    // The first ES is a country code of its own; the IBAN starts two places later, at 266, which
    // is where the validity check below reads it.
    EXPECT_EQ(pos(l[1], 264, 299).trimmed(), "ESES9121000418450200051332");
    EXPECT_EQ(pos(l[1], 174, 223).trimmed(), "48001BILBAO");
    EXPECT_EQ(pos(l[2], 46, 80), "Referencia Mandato20240305102030001");
    EXPECT_EQ(pos(l[2], 81, 84), "RCUR");
    // Amounts are in cents, padded with zeros: 1234.5 becomes 123450 in eleven digits.
    EXPECT_EQ(pos(l[2], 89, 99), "00000123450");
    // The A fills position 403 and the IBAN begins at 404.
    EXPECT_EQ(pos(l[2], 403, 437).trimmed(), "AES0801821234810123456789");
    EXPECT_EQ(pos(l[2], 442, 581).trimmed(), "FACTURA N. 2400015");
    // Four joined fields: the date, the total in cents over 17 digits, the number of debits (1)
    // and a record count (3). Their widths, 8 + 17 + 8 + 10, fill the 43 positions from 38 to 80.
    EXPECT_EQ(pos(l[3], 38, 80), "20240310" "00000000000123450" "00000001" "0000000003");
    // The closing record counts itself: six lines in the file, so 6.
    EXPECT_EQ(pos(l[5], 28, 37), "0000000006");
    EXPECT_TRUE(valido(".eu.at_02", pos(l[0], 11, 45).trimmed()));
    EXPECT_TRUE(valido(".iban", pos(l[1], 266, 299).trimmed()));
    EXPECT_TRUE(valido(".iban", pos(l[2], 404, 437).trimmed()));

    const QVariantMap f = fila("Recibos de Clientes", "Numero", 7);
    EXPECT_EQ(f.value("Estado").toString(), "Remesa");
    // The date is the 10 March of the collection, not the 5 March of the clock. Only the end of
    // the text is compared, so what comes before it is left open.
    EXPECT_TRUE(f.value("Observaciones").toString().endsWith(
        "Incluido en la remesa del día: 10-03-2024 Con el nombre de fichero: 'Remesa'"));
    EXPECT_EQ(GetSetting("Opciones", clave_ajuste_empresa("NombreRemesa")), "Remesa");
    EXPECT_TRUE(clave_ajuste_empresa("X").startsWith("01 - Tarnex%2FPruebas"));
}

TEST_F(EmisionRecibos, SiMarcaPagadoYUnNombreConCarpetaSeRechaza) {
    recibo(7, 10);
    abre_emision();
    emision->cmdMostrar_Click();
    // A name that climbs out of the bank folder must end the run before a file is written or a
    // receipt marked; no answer to the marking question is queued.
    msg.responde_texto(QStringLiteral("..\\x"));
    emision->cmdProcesar_Click();
    EXPECT_EQ(fila("Recibos de Clientes", "Numero", 7).value("Estado").toString(), "Pendiente");
    EXPECT_EQ(QDir(destino).entryList(QDir::Files), QStringList());

    // The list is not shown again: the marked rows survive the rejection, and a second attempt
    // with a plain name works on them.
    msg.responde_texto(QStringLiteral("R1"));
    msg.responde(Respuesta::Si);
    emision->cmdProcesar_Click();
    EXPECT_EQ(fila("Recibos de Clientes", "Numero", 7).value("Estado").toString(), "Pagado");
}

TEST_F(EmisionRecibos, RecibosNoValidosRechazanElFicheroSinTocarNada) {
    recibo(7, 10);
    recibo(8, 20, {{"Factura", QVariant()}});
    // The account is complete but its last digit is changed from 9 to 0, so the check digits no
    // longer match. Such a receipt is still marked in the list, which is why three are counted
    // below, and it is refused only when the file is made.
    recibo(9, 30, {{"Cuenta", "0123456780"}});
    abre_emision();
    emision->cmdMostrar_Click();
    EXPECT_EQ(emision->txtNumeroMarcados->text(), "3");
    msg.responde_texto(QStringLiteral("Remesa"));
    emision->cmdProcesar_Click();
    // Each named with why.
    EXPECT_TRUE(msg.ultimo().texto.contains("- Recibo 8: no tiene número de factura\n- Recibo 9: no tiene una cuenta (IBAN) correcta"))
        << msg.ultimo().texto.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(destino).filePath("Remesa")));
    // Receipt 7 has nothing wrong, yet it stays pending too: one bad receipt stops the whole file.
    for (int n : {7, 8, 9})
        EXPECT_EQ(fila("Recibos de Clientes", "Numero", n).value("Estado").toString(), "Pendiente");
}

TEST_F(EmisionRecibos, CuentasIncompletasSinMarcarConUnAvisoEImpresion) {
    recibo(7, 10);
    // Receipt 8 has empty strings and receipt 9 has nulls; both must count as incomplete accounts.
    recibo(8, 20, {{"IBAN", ""}, {"Cuenta", ""}});
    recibo(9, 30, {{"IBAN", QVariant()}, {"Entidad", QVariant()}, {"Sucursal", QVariant()}, {"DC", QVariant()},
                   {"Cuenta", QVariant()}});
    abre_emision();
    emision->cmdMostrar_Click();
    ASSERT_EQ(emision->lstResultados->count(), 4);
    EXPECT_TRUE(emision->lstResultados->item(1)->isSelected());
    EXPECT_FALSE(emision->lstResultados->item(2)->isSelected());
    EXPECT_FALSE(emision->lstResultados->item(3)->isSelected());
    // Two receipts are incomplete, but the notice must appear once for the list, not once per row.
    EXPECT_EQ(msg.textos_mostrados().count(
                  "ATENCIÓN, HAY FILAS DE RECIBOS NO MARCADAS DEBIDO A QUE ESOS RECIBOS TIENEN LOS DATOS "
                  "BANCARIOS INCOMPLETOS."),
              1);
    EXPECT_EQ(msg.ultimo().titulo, "Aviso");
    // Only receipt 7 is marked, so the total is 10 and not 60.
    EXPECT_EQ(emision->txtImporteMarcados->text(), "10");

    const QString texto = imprime_en_pdf(ruta("lista.pdf"), [&] { emision->btnImprimir_Click(); });
    EXPECT_TRUE(texto.contains("EMISIÓN DE RECIBOS SEGÚN NORMA 19 CORRESPONDIENTE AL 10/03/2024"))
        << texto.toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// A failed marking changes no receipt; the file stays with the record of its receipts, which
// keeps them out of the next file, and the user is told so (taking the file back would be a
// second step that a kill could split from the record).
TEST_F(EmisionRecibos, UnFalloAlMarcarNoCambiaNingunReciboYElFicheroQuedaAnotado) {
    recibo(7, 10);
    recibo(8, 20);
    // The trigger fails the update of receipt 8 alone. ABORT undoes just the failing statement, so
    // a mark already made on receipt 7 would remain unless the marks are rolled back together.
    base_datos_empresa().Execute(
        "CREATE TRIGGER falla BEFORE UPDATE ON [Recibos de Clientes] WHEN NEW.Numero = 8 "
        "BEGIN SELECT RAISE(ABORT, 'x'); END");
    abre_emision();
    emision->cmdMostrar_Click();
    msg.responde_texto(QStringLiteral("Remesa"));
    msg.responde(Respuesta::Si);
    emision->cmdProcesar_Click();
    const QStringList dicho = msg.textos_mostrados();
    // The last two messages are read by position, so there must be at least two.
    ASSERT_GE(dicho.size(), 2);
    EXPECT_TRUE(dicho[dicho.size() - 2].startsWith("Se ha producido el error")) << dicho.join(" | ").toStdString();
    EXPECT_TRUE(dicho.last().startsWith("No se ha marcado ningún recibo. El fichero")) << dicho.last().toStdString();
    for (int n : {7, 8}) {
        const QVariantMap f = fila("Recibos de Clientes", "Numero", n);
        EXPECT_EQ(f.value("Estado").toString(), "Pendiente");
        EXPECT_TRUE(f.value("Observaciones").toString().isEmpty());
    }
    EXPECT_TRUE(QFile::exists(QDir(destino).filePath("Remesa")));
    // The record of what the file carried outlives the failed marking, for both receipts.
    EXPECT_EQ(recibos_ya_remesados({7, 8}).size(), 2u);
}

TEST_F(EmisionRecibos, EscapeAlEscribirNoDejaFicheroYAlMarcarNoDejaMarcas) {
    recibo(7, 10);
    recibo(8, 20);
    abre_emision();
    emision->cmdMostrar_Click();
    // The file is the first run, the marks (after their question) the second.
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        // Clears the previous round's messages before the new answers are queued, so that ultimo()
        // speaks of this round.
        msg.limpia();
        msg.responde_texto(QStringLiteral("Remesa"));
        // The first round is cancelled before the marking question is asked. An answer queued for
        // it would go unused and break the check on pending answers below.
        if (n == 2) msg.responde(Respuesta::Si);
        {
            EscapeEnEjecucion escape(emision.get(), n);
            emision->cmdProcesar_Click();
            // The count equals n when Escape stopped that run and no other followed it.
            EXPECT_EQ(escape.ejecuciones(), n);
        }
        EXPECT_EQ(msg.respuestas_pendientes(), 0u);
        if (n == 1) EXPECT_EQ(msg.ultimo().texto, "Proceso cancelado. No se ha generado el fichero.");
        else
            EXPECT_TRUE(msg.ultimo().texto.startsWith("Proceso cancelado. No se ha marcado ningún recibo. El fichero"))
                << msg.ultimo().texto.toStdString();
        for (int r : {7, 8}) {
            const QVariantMap f = fila("Recibos de Clientes", "Numero", r);
            EXPECT_EQ(f.value("Estado").toString(), "Pendiente");
            EXPECT_TRUE(f.value("Observaciones").toString().isEmpty());
        }
        // Stopped writing, no file; stopped marking, the file stands with its record.
        EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), n == 1 ? QStringList() : QStringList{"Remesa"});
        // The rounds depend on this order: the first leaves no record, so the second meets no
        // receipts already carried and asks nothing more than the marking question.
        EXPECT_EQ(recibos_ya_remesados({7, 8}).size(), n == 1 ? 0u : 2u);
        EXPECT_TRUE(emision->cmdProcesar->isEnabled());
    }
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// The creditor's account that the company's remittance settings hold is the one shown when the
// window has none of its own; one the window kept wins.
TEST_F(EmisionRecibos, LaCuentaDelAcreedorSaleDeLosAjustesDeRemesaSiLaVentanaNoTieneLaSuya) {
    // Blanks the window's own account, saved by SetUp, so that the values expected below can only
    // come from the other settings.
    for (const char* n : {"ibanRemesaRecibos", "EntidadRemesaRecibos", "SucursalRemesaRecibos", "DCRemesaRecibos",
                          "CuentaRemesaRecibos"})
        SaveSetting("Opciones", clave_ajuste_empresa(n), "");
    empresa_remesadora("B12345678", "TARNEX PRUEBAS SL", "CALLE MAYOR 1");
    abre_emision();
    EXPECT_EQ(emision->txtIban->text(), "ES91");
    EXPECT_EQ(emision->txtEntidad->text(), "2100");
    EXPECT_EQ(emision->txtSucursal->text(), "0418");
    EXPECT_EQ(emision->txtDC->text(), "45");
    EXPECT_EQ(emision->txtCuenta->text(), "0200051332");
    emision->txtEntidad->setText("0182");
    // Closing is what saves the edited fields; the next window then shows 0182 for the field that
    // was changed.
    emision->close();
    abre_emision();
    EXPECT_EQ(emision->txtEntidad->text(), "0182");
    EXPECT_EQ(emision->txtCuenta->text(), "0200051332");
}

TEST_F(EmisionRecibos, DatosDelAcreedorPorEmpresaEIbanCancelado) {
    abre_emision();
    // Shown with hyphens here, while the file carries the same identifier without them.
    EXPECT_EQ(emision->txtIdentificadorAcreedor->text(), "ES97-000-B12345678");
    EXPECT_TRUE(emision->txtIdentificadorAcreedor->isReadOnly());
    emision->txtCodigoComercialAcreedor->setText("123");
    // Two clicks bring the box back to where it began, and on the way the code typed by hand
    // returns to 000.
    emision->chkIdentificadorAcreedor->click();
    emision->chkIdentificadorAcreedor->click();
    EXPECT_EQ(emision->txtCodigoComercialAcreedor->text(), "000");
    // No text stands for a cancelled prompt, which must leave the IBAN as it was.
    msg.responde_texto(std::nullopt);
    emision->cmdCalculoIban_Click();
    EXPECT_EQ(emision->txtIban->text(), "ES91");
    emision->txtEntidad->setText("0182");
    emision->close();
    EXPECT_EQ(GetSetting("Opciones", clave_ajuste_empresa("EntidadRemesaRecibos")), "0182");
    // Another company starts from its own (empty) data.
    estado().DescripcionEmpresa = "02 - Otra";
    // Built directly, without abre_emision, after the company has changed: the fields show what
    // the constructor alone loads under the new company's keys.
    emision.reset(new frmEmisionRecibos);
    EXPECT_EQ(emision->txtEntidad->text(), "");
    EXPECT_EQ(emision->txtCodigoComercialAcreedor->text(), "000");
    // The key without the company prefix stays empty, so one company's account can't show up in
    // another.
    EXPECT_EQ(GetSetting("Opciones", "EntidadRemesaRecibos"), "");
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// A second 19-14 file leaves out the receipt the first took to the bank, named with the state the
// first left it in; one returned by the bank (put back to «Pendiente») goes again with no question.
TEST_F(EmisionRecibos, UnSegundoFicheroDejaFueraLoQueLlevoElPrimero) {
    // Returns the concept text of the 03 lines in the named file, the way this test tells which
    // receipts it carries.
    const auto adeudos = [&](const QString& nombre) {
        QStringList r;
        for (const QString& l : lineas(nombre))
            if (l.startsWith("03")) r << pos(l, 442, 581).trimmed();
        return r;
    };
    recibo(7, 1234.5);
    abre_emision();
    // With every state listed, receipt 7 still shows up after it has become «Remesa», so it is the
    // file that has to leave it out.
    emision->comEstado->setCurrentIndex(emision->comEstado->findText("Todos"));
    emision->cmdMostrar_Click();
    msg.responde_texto(QStringLiteral("Uno"));
    msg.responde(Respuesta::No);
    emision->cmdProcesar_Click();
    ASSERT_EQ(adeudos("Uno").size(), 1);
    EXPECT_EQ(fila("Recibos de Clientes", "Numero", 7).value("Estado").toString(), "Remesa");

    // Needs an invoice number of its own, since both receipts would otherwise give the same
    // concept text.
    recibo(8, 10, {{"Factura", 2400016}});
    emision->cmdMostrar_Click();
    ASSERT_EQ(emision->txtNumeroMarcados->text(), "2");
    msg.limpia();
    msg.responde_texto(QStringLiteral("Dos"));
    // Accepts the notice about the receipt left out; the No after it answers the marking question.
    msg.responde(Respuesta::Aceptar);
    msg.responde(Respuesta::No);
    emision->cmdProcesar_Click();
    EXPECT_EQ(adeudos("Dos"), QStringList({"FACTURA N. 2400016"}));
    ASSERT_FALSE(msg.textos_mostrados().isEmpty());
    EXPECT_TRUE(msg.textos_mostrados().front().contains("- Recibo 7 (1.234,50): «Remesa»"))
        << msg.textos_mostrados().front().toStdString();

    // The roles are now swapped: 7 is pending again, while 8 became «Remesa» in the second run and
    // is the one left out.
    cambia_estado_recibos({7}, "Pendiente");
    emision->cmdMostrar_Click();
    msg.limpia();
    msg.responde_texto(QStringLiteral("Tres"));
    msg.responde(Respuesta::Aceptar);
    msg.responde(Respuesta::No);
    emision->cmdProcesar_Click();
    EXPECT_EQ(adeudos("Tres"), QStringList({"FACTURA N. 2400015"}));
    EXPECT_TRUE(msg.textos_mostrados().front().contains("- Recibo 8 (10,00): «Remesa»"))
        << msg.textos_mostrados().front().toStdString();
    // The file «Uno» did carry receipt 7, but its return to pending means no question is asked
    // about that.
    EXPECT_FALSE(msg.textos_mostrados().join(" ").contains("ya los llevó al banco"));
}

}  // namespace
}  // namespace tarnex::pruebas
