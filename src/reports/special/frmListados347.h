#pragma once

// The yearly listing of operations with each client or supplier for tax form 347: one shared
// window that both commands turn to their side.

#include "reports/comun/VentanaInforme.h"

#include <memory>
#include <QString>

namespace Ui {
class frmListados347;
}

namespace tarnex::informes {

class RejillaInforme;

class frmListados347 : public VentanaInforme {
    Q_OBJECT
    Q_PROPERTY(QString tipo MEMBER tipo_)
    Q_PROPERTY(QString CompraVenta MEMBER compra_venta_)
public:
    explicit frmListados347(QWidget* parent = nullptr);
    ~frmListados347() override;

    Q_INVOKABLE void muestra_listado();
    Q_INVOKABLE void imprime_listado();
    RejillaInforme* rejilla() const;

protected:
    bool prepara() override;

private:
    void cabeceras();
    std::unique_ptr<Ui::frmListados347> ui;
    QString tipo_ = QStringLiteral("Cliente"), compra_venta_ = QStringLiteral("Venta");
};

}  // namespace tarnex::informes
