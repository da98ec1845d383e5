/*
 * Edits the bank account of one receipt and stores it. The caller sets recibo and fills the five
 * boxes before showing the dialog; btnAceptar_Click pads and checks them, works the IBAN out again
 * and writes through guarda_cuenta_recibo. The dialog closes as accepted only once that write has
 * gone through; a failed check, a refusal or an error leaves it open with the texts as they then
 * stand.
 */
#include "treasury/remesas/frmCambioCuenta.h"

#include "core/widgets/CampoIban.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/CodigosBancarios.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "core/base/Mensajes.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/totales/TotalesNombrados.h"
#include "ui_frmCambioCuenta.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace tarnex {

// All five columns go in one call, so the IBAN and the parts it is made from are not stored apart.
void guarda_cuenta_recibo(qint32 recibo, const QString& iban, const QString& entidad,
                          const QString& sucursal, const QString& dc, const QString& cuenta) {
    cambia_vencimientos(base_datos_empresa(), QStringLiteral("Recibos de Clientes"), {recibo},
                        {{QStringLiteral("IBAN"), iban},
                         {QStringLiteral("Entidad"), entidad},
                         {QStringLiteral("Sucursal"), sucursal},
                         {QStringLiteral("DC"), dc},
                         {QStringLiteral("Cuenta"), cuenta}});
}

frmCambioCuenta::frmCambioCuenta(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmCambioCuenta>()) {
    ui_->setupUi(this);
    txtIBANFila = ui_->txtIBANFila;
    txtEntidadFila = ui_->txtEntidadFila;
    txtSucursalFila = ui_->txtSucursalFila;
    txtDCFila = ui_->txtDCFila;
    txtCuentaFila = ui_->txtCuentaFila;
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    for (QLineEdit* e : {txtEntidadFila, txtSucursalFila, txtDCFila, txtCuentaFila}) e->setValidator(digitos);
    acepta_iban_completo({txtIBANFila, txtEntidadFila, txtSucursalFila, txtDCFila, txtCuentaFila}, QStringLiteral("IBAN"));
    connect(ui_->btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(ui_->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

frmCambioCuenta::~frmCambioCuenta() = default;

void frmCambioCuenta::btnAceptar_Click() {
    // The texts checked are the ones stored: zero-padded, with the IBAN head of that account.
    auto ceros = [](QLineEdit* e, int n) { e->setText(e->text().trimmed().rightJustified(n, QLatin1Char('0'))); };
    // Bank 49 becomes 0049; a longer text is not cut.
    ceros(txtEntidadFila, 4);
    ceros(txtSucursalFila, 4);
    ceros(txtCuentaFila, 10);
    // Empty control digits stay empty, so that the check below can fill them in; padded to 00 they
    // would pass for digits the user typed.
    if (!txtDCFila->text().trimmed().isEmpty()) ceros(txtDCFila, 2);
    if (!comprueba_digito_control(txtDCFila, txtEntidadFila->text() + txtSucursalFila->text(),
                                  txtCuentaFila->text()))
        return;
    // Read after the check, which may have filled in the control digits: 4 + 4 + 2 + 10 digits.
    const QString cuenta = txtEntidadFila->text() + txtSucursalFila->text() + txtDCFila->text() + txtCuentaFila->text();
    QString pais = txtIBANFila->text().left(2).toUpper();
    // Anything but two letters at the head, such as the "0000" shown for a receipt without an
    // IBAN, counts as ES.
    if (pais.size() != 2 || !pais.at(0).isLetter() || !pais.at(1).isLetter()) pais = QStringLiteral("ES");
    txtIBANFila->setText(CalcularIBAN(cuenta, pais));
    try {
        // A receipt a bank file carried is charged on the account the bank was given: the user is
        // told so and decides.
        if (!escribe_aceptando_recibos_en_banco(windowTitle(), [&] {
                guarda_cuenta_recibo(recibo, txtIBANFila->text(), txtEntidadFila->text(), txtSucursalFila->text(),
                                     txtDCFila->text(), txtCuentaFila->text());
            }))
            return;
    } catch (const RecibosAlterados& r) {
        MsgBox(r.texto(), Botones::Aceptar, Icono::Exclamacion, windowTitle());
        return;
    } catch (...) {
        muestra_error();
        return;
    }
    accept();
}

}  // namespace tarnex
