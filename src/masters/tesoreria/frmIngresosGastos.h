#pragma once

// Income and expense entries: one window for the tables `Ingresos` and `Gastos`, chosen by
// `NombreDocumento` before it is shown.

#include "masters/common/VentanaCamposNumerados.h"

#include <memory>

namespace Ui {
class frmIngresosGastos;
}

namespace tarnex {

class frmIngresosGastos : public VentanaCamposNumerados {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento READ NombreDocumento WRITE setNombreDocumento)
public:
    // The record's boxes, by the number in their names (bdCampo0...).
    struct Campo {
        enum : int { Numero = 0, Importe = 1, Obra = 2, Caja = 3, Fecha = 4, Causante = 5, Descripcion = 6, Observaciones = 7 };
    };

    explicit frmIngresosGastos(QWidget* parent = nullptr);
    ~frmIngresosGastos() override;

    QString NombreDocumento() const { return documento_; }
    void setNombreDocumento(const QString& d);
    QLabel* nombre(int indice) const;

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override;
    QString nombre_en_pantalla() const override { return texto(Campo::Importe); }
    bool comprueba_obligatorios(bool duplicando) override;
    QWidget* foco_registro() const override { return campo(Campo::Fecha); }
    QWidget* foco_alta() const override { return campo(Campo::Importe); }
    void limpia_todo() override;
    void habilita_todo(bool activo) override;
    void sale_campo(int indice) override;
    bool tecla_propia(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void carga_tipo();
    int moneda_en_pantalla() const;

    std::unique_ptr<Ui::frmIngresosGastos> ui;
    QString documento_;
    bool cargada_ = false;
    int moneda_ = 0;  // of the stored entry shown
};

// The words of the income or expense entries ("Ingresos" or "Gastos").
EntidadMaestro entidad_ingresos_gastos(const QString& documento);

}  // namespace tarnex
