#pragma once

// One window for the small code tables (job types, families, zones): code and name above the
// tabs, notes on the first tab, the record list beside them. A descriptor says which table.

#include "masters/classification/DescriptorClasificacion.h"
#include "masters/tesoreria/VentanaTesoreria.h"

namespace Ui {
class frmClasificacion;
}

namespace tarnex {

class VentanaClasificacion : public VentanaTesoreria {
    Q_OBJECT
public:
    explicit VentanaClasificacion(DescriptorClasificacion d, QWidget* parent = nullptr);
    ~VentanaClasificacion() override;

    const DescriptorClasificacion& descriptor() const { return descriptor_; }

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override {}
    QString nombre_en_pantalla() const override { return texto(1); }
    bool comprueba_obligatorios(bool duplicando) override;

private:
    DescriptorClasificacion descriptor_;
    Ui::frmClasificacion* ui;
};

}  // namespace tarnex
