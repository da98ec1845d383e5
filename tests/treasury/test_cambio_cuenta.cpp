#include "PruebaTesoreria.h"

#include "PlantillaPrueba.h"
#include "core/config/Configuracion.h"
#include "core/widgets/RegistroVentanas.h"
#include "treasury/recibos/frmRecibosPagos.h"
#include "treasury/remesas/frmCambioCuenta.h"

#include <QDate>
#include <QLineEdit>

namespace tarnex::pruebas {
namespace {

class CambioCuenta : public PruebaTesoreria {
protected:
    void SetUp() override {
        PruebaTesoreria::SetUp();
        inserta("Recibos de Clientes", {{"Numero", 7}, {"Importe", 10}, {"Estado", "Pendiente"},
                                        {"Vencimiento", QDate(2024, 3, 10)}, {"IBAN", "ES00"}});
        cuenta.reset(static_cast<frmCambioCuenta*>(crea_ventana("frmCambioCuenta")));
        fija_propiedad(cuenta.get(), "recibo", 7);
        cuenta->txtIBANFila->setText("ES00");
        cuenta->txtEntidadFila->setText("182");
        cuenta->txtSucursalFila->setText("1234");
        cuenta->txtCuentaFila->setText("0123456789");
    }
    std::unique_ptr<frmCambioCuenta> cuenta;
};

TEST_F(CambioCuenta, DigitoDeControlErroneoSeRechazaConComprobarDC) {
    SaveSetting("Opciones", "ComprobarDC", "Si");
    cuenta->txtDCFila->setText("99");
    cuenta->btnAceptar_Click();
    EXPECT_EQ(msg.ultimo().texto,
              "Error, el dígito de control no es correcto. Revise todos los campos bancarios.");
    EXPECT_EQ(fila("Recibos de Clientes", "Numero", 7).value("Entidad").toString(), "");
}

TEST_F(CambioCuenta, SinComprobarSeRellenaYSeGuardaConCerosYCabeceraIban) {
    cuenta->txtDCFila->setText("");
    cuenta->btnAceptar_Click();
    EXPECT_EQ(cuenta->txtDCFila->text(), "81");
    const QVariantMap f = fila("Recibos de Clientes", "Numero", 7);
    EXPECT_EQ(f.value("Entidad").toString(), "0182");
    EXPECT_EQ(f.value("DC").toString(), "81");
    EXPECT_EQ(f.value("Cuenta").toString(), "0123456789");
    EXPECT_EQ(f.value("IBAN").toString(), "ES08");
}

}  // namespace
}  // namespace tarnex::pruebas
