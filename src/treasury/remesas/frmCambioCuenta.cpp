#include "treasury/remesas/frmCambioCuenta.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/CodigosBancarios.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/CamposTexto.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/totales/TotalesNombrados.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarnex {

void guarda_cuenta_recibo(qint32 recibo, const QString& iban, const QString& entidad,
                          const QString& sucursal, const QString& dc, const QString& cuenta) {
    const QString tabla = QStringLiteral("Recibos de Clientes");
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    EscrituraSellada(tabla, recibo, [&] {
        bd.Execute(QStringLiteral("UPDATE [%1] SET [IBAN] = ?, [Entidad] = ?, [Sucursal] = ?, [DC] = ?, "
                                  "[Cuenta] = ? WHERE [%2] = ?")
                       .arg(tabla, campo_clave_tabla(tabla)),
                   {iban, entidad, sucursal, dc, cuenta, recibo});
    });
    tr.confirma();
}

frmCambioCuenta::frmCambioCuenta(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCambioCuenta"));
    setWindowTitle(QStringLiteral("Cambio de número de cuenta"));
    auto* marco = new QGroupBox(QStringLiteral("&Datos Bancarios"));
    auto* h = new QHBoxLayout(marco);
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    auto caja = [&](QLineEdit*& e, const char* nombre, const char* rotulo, int largo, const char* inicial) {
        e = new QLineEdit(QString::fromLatin1(inicial));
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(largo);
        e->setAccessibleName(QString::fromLatin1(rotulo));
        auto* l = new QLabel(QString::fromLatin1(rotulo));
        l->setBuddy(e);
        h->addWidget(l);
        h->addWidget(e);
    };
    caja(txtIBANFila, "txtIBANFila", "IBAN", 4, "0000");
    caja(txtEntidadFila, "txtEntidadFila", "Entidad", 4, "0000");
    caja(txtSucursalFila, "txtSucursalFila", "Sucursal", 4, "0000");
    caja(txtDCFila, "txtDCFila", "DC", 2, "00");
    caja(txtCuentaFila, "txtCuentaFila", "Cuenta", 10, "0000000000");
    for (QLineEdit* e : {txtEntidadFila, txtSucursalFila, txtDCFila, txtCuentaFila}) e->setValidator(digitos);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"));
    aceptar->setObjectName(QStringLiteral("btnAceptar"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(aceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(marco);
    v->addLayout(botones);
}

void frmCambioCuenta::btnAceptar_Click() {
    // The texts checked are the ones stored: zero-padded, with the IBAN head of that account.
    auto ceros = [](QLineEdit* e, int n) { e->setText(e->text().trimmed().rightJustified(n, QLatin1Char('0'))); };
    ceros(txtEntidadFila, 4);
    ceros(txtSucursalFila, 4);
    ceros(txtCuentaFila, 10);
    if (!txtDCFila->text().trimmed().isEmpty()) ceros(txtDCFila, 2);
    if (!comprueba_digito_control(txtDCFila, txtEntidadFila->text() + txtSucursalFila->text(),
                                  txtCuentaFila->text()))
        return;
    const QString cuenta = txtEntidadFila->text() + txtSucursalFila->text() + txtDCFila->text() + txtCuentaFila->text();
    QString pais = txtIBANFila->text().left(2).toUpper();
    if (pais.size() != 2 || !pais.at(0).isLetter() || !pais.at(1).isLetter()) pais = QStringLiteral("ES");
    txtIBANFila->setText(CalcularIBAN(cuenta, pais));
    try {
        guarda_cuenta_recibo(recibo, txtIBANFila->text(), txtEntidadFila->text(), txtSucursalFila->text(),
                             txtDCFila->text(), txtCuentaFila->text());
    } catch (...) {
        muestra_error();
        return;
    }
    accept();
}

}  // namespace tarnex
