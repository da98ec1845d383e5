#pragma once

// The offers master: code, name, one kind of offer (an amount, a discount or two quantities), an
// optional validity period and an optional weekday, with the list of offers beside the fields.

#include "masters/common/VentanaCamposNumerados.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace Ui {
class frmOfertas;
}

namespace tarnex {

EntidadMaestro entidad_ofertas();

class frmOfertas : public VentanaCamposNumerados {
    Q_OBJECT
public:
    // The record's boxes, by the number in their names (bdCampo0...).
    struct Campo {
        enum : int { Codigo = 0, Nombre = 1, Importe = 2, Descuento = 3, Cantidad1 = 4, Cantidad2 = 5, Desde = 6, Hasta = 7 };
    };

    explicit frmOfertas(QWidget* parent = nullptr);
    ~frmOfertas() override;

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override;
    QString nombre_en_pantalla() const override { return texto(Campo::Nombre); }
    bool comprueba_obligatorios(bool duplicando) override;
    QWidget* foco_registro() const override { return campo(Campo::Nombre); }
    QString elige_codigo() override;
    void sale_campo(int indice) override;
    void limpia_todo() override;
    void habilita_todo(bool activo) override;
    void prepara_alta_rapida() override;
    bool tecla_campo(int indice, QKeyEvent* e) override;

private:
    void elige_tipo(int indice);
    void marca();

    std::unique_ptr<Ui::frmOfertas> ui_;

    QRadioButton *optImporte, *optDto, *optCantidades;
    QCheckBox *chkValidez, *chkDiaSemana;
    QComboBox* comDiaSemana;
};

}  // namespace tarnex
