#pragma once

// The sales agents master window: one agent of [Representantes] in the record tab, the list of
// every agent beside it, the quick search, and the statistics, accumulated figures, documents
// and annotations tabs.

#include "masters/agents/LogicaRepresentantes.h"
#include "masters/common/VentanaTercero.h"

#include <QHash>

class QComboBox;

namespace tarnex {

class frmRepresentantes : public VentanaTercero {
    Q_OBJECT
public:
    explicit frmRepresentantes(QWidget* parent = nullptr);

    Q_INVOKABLE void limpia_todo() override;
    Q_INVOKABLE void limpia_pestana_general();
    void calcula_estadisticas() override;
    void calcula_acumulados() override;
    void calcula_documentos() override;
    void abre_documento() override;
    // The figure of the selected document rows into etiNombre(51).
    void suma_seleccion_documentos();
    // An option of cmbOpcionesRepDetalle (1 to 3).
    void opcion_detalle(int posicion);
    // The address of the record on the web map.
    QComboBox* aplicar() const { return comAplicar; }

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override;
    bool comprueba_obligatorios(bool duplicando) override;
    QWidget* foco_pestana(int indice) const override;
    void prepara_alta_rapida() override;

private:
    void construye();
    void carga_lista();

    QComboBox* comAplicar = nullptr;
    QComboBox* cmbOpcionesRepDetalle = nullptr;
};

}  // namespace tarnex
