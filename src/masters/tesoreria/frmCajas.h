/*
 * Declares the cash box window, which adds statistics, monthly figures and movements to a
 * numbered-field master. Each page pairs a calcula_ method that fills its model with a limpia_ one
 * that empties it.
 */
#pragma once

// The cash boxes master.

#include "masters/common/VentanaCamposNumerados.h"

#include <memory>

namespace Ui {
class frmCajas;
}

namespace tarnex {

class ModeloAcumulados;
class ModeloDocumentos;
class ModeloFiguras;

class frmCajas : public VentanaCamposNumerados {
    Q_OBJECT
public:
    // The record's boxes, by the number in their names (bdCampo0...).
    struct Campo {
        // These numbers also index the column names in the source file, so both must change
        // together.
        enum : int { Codigo = 0, Nombre = 1, Ubicacion = 2, Observaciones = 3 };
    };

    explicit frmCajas(QWidget* parent = nullptr);
    ~frmCajas() override;

    Q_INVOKABLE void calcula_estadisticas();
    void limpia_estadisticas();
    Q_INVOKABLE void calcula_acumulados();
    void limpia_acumulados();
    Q_INVOKABLE void calcula_documentos();
    void limpia_documentos();
    Q_INVOKABLE void abre_documento();

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    // A new box starts without default values.
    void valores_nuevos() override {}
    QString nombre_en_pantalla() const override { return texto(Campo::Nombre); }
    bool comprueba_obligatorios(bool duplicando) override;
    void despues_de_mostrar() override;
    void limpia_todo() override;
    bool tecla_propia(QKeyEvent* e) override;

private:
    void suma_seleccion();
    void dibuja_grafico();
    void muestra_grafico(bool grafico);
    std::unique_ptr<Ui::frmCajas> ui;
    // The three models are created with the window as parent, so Qt deletes them with it.
    ModeloFiguras* estadisticas_;
    ModeloAcumulados* acumulados_;
    ModeloDocumentos* documentos_;
};

}  // namespace tarnex
