#pragma once

// One window for the small code tables (job types, families, zones): code and name above the
// tabs, notes on the first tab, the record list beside them. A descriptor says which table.

#include "masters/classification/DescriptorClasificacion.h"
#include "masters/tesoreria/VentanaTesoreria.h"

class QTreeWidget;

namespace Ui {
class frmClasificacion;
class PestanaRelacion;
}

namespace tarnex {

class VentanaClasificacion : public VentanaTesoreria {
    Q_OBJECT
public:
    explicit VentanaClasificacion(DescriptorClasificacion d, QWidget* parent = nullptr);
    ~VentanaClasificacion() override;

    const DescriptorClasificacion& descriptor() const { return descriptor_; }

    // The records classified under the one shown (families and zones), filled on request.
    Q_INVOKABLE void carga_relacion();
    void limpia_relacion();
    Q_INVOKABLE void abre_relacion();
    void imprime_relacion(bool seleccion);
    QTreeWidget* lista_relacion() const;

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override {}
    QString nombre_en_pantalla() const override { return texto(1); }
    bool comprueba_obligatorios(bool duplicando) override;
    void limpia_todo() override;
    bool tecla_propia(QKeyEvent* e) override;
    bool pagina_para_control(QWidget* foco) const override;
    void prepara_alta_rapida() override;

private:
    DescriptorClasificacion descriptor_;
    void prepara_relacion();

    Ui::frmClasificacion* ui;
    Ui::PestanaRelacion* relacion_ = nullptr;
    QWidget* pestana_relacion_ = nullptr;
};

}  // namespace tarnex
