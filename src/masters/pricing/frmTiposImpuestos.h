#pragma once

// The four tax types and the promoters percentage. A save (right "C53") writes the four records
// in one transaction, then refreshes the shared rates and stores "Promotores".

#include "masters/pricing/VentanaSencilla.h"

#include <array>

class QLineEdit;

namespace tarnex {

class frmTiposImpuestos : public VentanaSencilla {
    Q_OBJECT
public:
    explicit frmTiposImpuestos(QWidget* padre = nullptr);

    Q_INVOKABLE void guardar();
    Q_INVOKABLE void cancelar();
    Q_INVOKABLE void salir();
    Q_INVOKABLE void muestra_tipos();

protected:
    void inicializa() override;
    void tras_cargar() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool graba();
    std::array<QLineEdit*, 4> bdCampoNombre{}, bdCampoIVA{}, bdCampoRE{};
    QLineEdit* bdCampoPromotores;
};

}  // namespace tarnex
