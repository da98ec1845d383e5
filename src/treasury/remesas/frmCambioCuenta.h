#pragma once

// The bank account of one client receipt, opened from the emission window's list.

#include <QDialog>
#include <memory>

class QLineEdit;

namespace Ui {
class frmCambioCuenta;
}

namespace tarnex {

// Stores the account of the receipt (sealed write); nothing when the receipt is gone.
void guarda_cuenta_recibo(qint32 recibo, const QString& iban, const QString& entidad,
                          const QString& sucursal, const QString& dc, const QString& cuenta);

class frmCambioCuenta : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 recibo MEMBER recibo)

public:
    explicit frmCambioCuenta(QWidget* parent = nullptr);
    ~frmCambioCuenta() override;

    qint32 recibo = 0;
    Q_INVOKABLE void btnAceptar_Click();

    QLineEdit* txtIBANFila = nullptr;
    QLineEdit* txtEntidadFila = nullptr;
    QLineEdit* txtSucursalFila = nullptr;
    QLineEdit* txtDCFila = nullptr;
    QLineEdit* txtCuentaFila = nullptr;

private:
    std::unique_ptr<Ui::frmCambioCuenta> ui_;
};

}  // namespace tarnex
