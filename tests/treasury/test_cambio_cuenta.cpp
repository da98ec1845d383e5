/*
 * Checks how a receipt's bank account is changed: the control digits, the zero padding and IBAN
 * prefix that are saved, and the question asked when a bank file already carried the receipt.
 * Those tests type into one window built by the fixture, press Aceptar through its handler and
 * compare the row of receipt 7 or the messages caught by msg. The last test instead creates each
 * account window by name and pastes whole IBANs into it.
 */
#include "PruebaTesoreria.h"

#include "PlantillaPrueba.h"
#include "core/config/Configuracion.h"
#include "core/widgets/RegistroVentanas.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/frmCambioCuenta.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLineEdit>

namespace tarnex::pruebas {
namespace {

// The receipt starts without Entidad, so an empty Entidad afterwards shows that nothing was saved.
class CambioCuenta : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        inserta("Recibos de Clientes", {{"Numero", 7}, {"Importe", 10}, {"Estado", "Pendiente"},
                                        {"Vencimiento", QDate(2024, 3, 10)}, {"IBAN", "ES00"}});
        // The window comes from the registry that the base SetUp fills, so that call must come
        // first.
        cuenta.reset(static_cast<frmCambioCuenta*>(crea_ventana("frmCambioCuenta")));
        fija_propiedad(cuenta.get(), "recibo", 7);
        cuenta->txtIBANFila->setText("ES00");
        // Three digits on purpose: the saved value must be padded to 0182.
        cuenta->txtEntidadFila->setText("182");
        cuenta->txtSucursalFila->setText("1234");
        cuenta->txtCuentaFila->setText("0123456789");
    }
    // Kept apart from the base class's `ventana`, so it is destroyed with the fixture, after
    // TearDown.
    std::unique_ptr<frmCambioCuenta> cuenta;
};

TEST_F(CambioCuenta, DigitoDeControlErroneoSeRechazaConComprobarDC) {
    SaveSetting("Opciones", "ComprobarDC", "Si");
    // The right digits for this account are 81, so 99 must be refused.
    cuenta->txtDCFila->setText("99");
    cuenta->btnAceptar_Click();
    EXPECT_EQ(msg.ultimo().texto,
              "Error, el dígito de control no es correcto. Revise todos los campos bancarios.");
    EXPECT_EQ(fila("Recibos de Clientes", "Numero", 7).value("Entidad").toString(), "");
}

TEST_F(CambioCuenta, SinComprobarSeRellenaYSeGuardaConCerosYCabeceraIban) {
    cuenta->txtDCFila->setText("");
    cuenta->btnAceptar_Click();
    // The weighted sum for 0182 1234 is 124, which leaves 3 modulo 11, and 11 - 3 = 8. The sum for
    // 0123456789 is 285, which leaves 10 and gives 1.
    EXPECT_EQ(cuenta->txtDCFila->text(), "81");
    const QVariantMap f = fila("Recibos de Clientes", "Numero", 7);
    EXPECT_EQ(f.value("Entidad").toString(), "0182");
    EXPECT_EQ(f.value("DC").toString(), "81");
    EXPECT_EQ(f.value("Cuenta").toString(), "0123456789");
    // The typed ES00 is replaced: the full account followed by 142800 leaves 90 modulo 97, and 98
    // - 90 = 08.
    EXPECT_EQ(f.value("IBAN").toString(), "ES08");
}

// A receipt a bank file carried is charged on the account the bank was given: the window says so
// and asks; No keeps the receipt as the bank holds it, Sí changes it.
TEST_F(CambioCuenta, UnReciboQueTieneElBancoPreguntaAntesDeCambiarSuCuenta) {
    inserta("Recibos Remesados", {{"Recibo", 7}, {"Importe", 10.0}, {"Formato", "SEPA"}, {"Fichero", "/remesas/junio.xml"},
                                  {"Fecha", QDateTime(QDate(2024, 6, 5), QTime(10, 0))}, {"Devuelto", false}});
    cuenta->txtDCFila->setText("");
    // No must come first: it is checked by Entidad still being empty, and Sí fills it. Clearing
    // msg in each round makes first() that round's own question.
    for (const Respuesta r : {Respuesta::No, Respuesta::Si}) {
        msg.limpia();
        msg.responde(r);
        cuenta->btnAceptar_Click();
        ASSERT_FALSE(msg.textos_mostrados().isEmpty());
        const QString dicho = msg.textos_mostrados().first();
        EXPECT_TRUE(dicho.contains("- Recibo 7 (10,00): fichero SEPA «junio.xml»")) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains("Si se cambia su cuenta, el banco cobrará igualmente")) << dicho.toStdString();
        EXPECT_EQ(fila("Recibos de Clientes", "Numero", 7).value("Entidad").toString(), r == Respuesta::Si ? "0182" : "");
    }
}

// Every window that splits an account behind a four-character IBAN box takes a whole IBAN pasted
// into it: a Spanish one fills the five boxes, a foreign one is refused and stays to be corrected.
TEST_F(CambioCuenta, EveryAccountWindowSplitsAWholeIbanPastedIntoItsPrefix) {
    // The order of the boxes matters: the first receives the paste, and the rest are compared in
    // sequence.
    const struct {
        const char* ventana;
        const char* cajas[5];
    } ventanas[] = {
        {"frmCambioCuenta", {"txtIBANFila", "txtEntidadFila", "txtSucursalFila", "txtDCFila", "txtCuentaFila"}},
        {"frmEmisionRecibos", {"txtIban", "txtEntidad", "txtSucursal", "txtDC", "txtCuenta"}},
        {"SepaHistorico", {"txtIban", "txtEntidad", "txtSucursal", "txtDC", "txtCuenta"}},
    };
    for (const auto& v : ventanas) {
        SCOPED_TRACE(v.ventana);
        std::unique_ptr<QWidget> w(crea_ventana(QString::fromLatin1(v.ventana)));
        ASSERT_TRUE(w);
        std::vector<QLineEdit*> cajas;
        for (const char* n : v.cajas) {
            cajas.push_back(w->findChild<QLineEdit*>(QString::fromLatin1(n)));
            // A box that is not found ends the whole test here, before its null pointer is used.
            ASSERT_TRUE(cajas.back()) << n;
        }
        // Inside this test the name hides the fixture's window: cuenta() joins the texts of the
        // five boxes.
        auto cuenta = [&cajas] {
            QStringList r;
            for (QLineEdit* e : cajas) r << e->text();
            return r.join(u'|');
        };
        auto pega = [&cajas](const QString& texto) {
            // Selecting everything makes the paste replace the prefix left by the previous one.
            cajas[0]->selectAll();
            QApplication::clipboard()->setText(texto);
            cajas[0]->paste();
        };
        msg.limpia();
        // The groups of four do not match the boxes: 4502 is split into control digits 45 and the
        // first two digits of the account.
        pega("ES91 2100 0418 4502 0005 1332");
        EXPECT_EQ(cuenta(), "ES91|2100|0418|45|0200051332");
        EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join('|').toStdString();

        pega("DE89 3704 0044 0532 0130 00");
        EXPECT_EQ(msg.textos_mostrados(),
                  QStringList({"IBAN: DE89 3704 0044 0532 0130 00 no es el IBAN de una cuenta española y no se "
                               "puede repartir en Entidad, Sucursal, D.C y Cuenta."}));
        EXPECT_EQ(cajas[0]->text(), "DE89 3704 0044 0532 0130 00");
        // The other four boxes still hold the Spanish account pasted before, which shows that the
        // refusal did not touch them. This relies on the order of the two pastes.
        EXPECT_EQ(cuenta().section(u'|', 1), "2100|0418|45|0200051332");
    }
}

}  // namespace
}  // namespace tarnex::pruebas
