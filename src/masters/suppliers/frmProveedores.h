#pragma once

// The suppliers master window: one supplier of [Proveedores] in the record tabs, the list of
// every supplier beside them, the quick search, and the statistics, accumulated figures,
// documents and annotations tabs.

#include "masters/common/VentanaTercero.h"
#include "masters/suppliers/LogicaProveedores.h"

#include <QHash>

class QComboBox;
class QSpinBox;

namespace tarnex {

class frmProveedores : public VentanaTercero {
    Q_OBJECT
public:
    explicit frmProveedores(QWidget* parent = nullptr);

    Q_INVOKABLE void limpia_todo() override;
    Q_INVOKABLE void limpia_pestana_general();
    void calcula_estadisticas() override;
    void calcula_acumulados() override;
    void calcula_documentos() override;
    Q_INVOKABLE void precios_proveedor();
    // A detail option of cmbOpcionesProDetalle (1 to 4).
    void opcion_detalle(int posicion);
    void abre_documento() override;
    // The balance of the selected document rows into etiNombre(51).
    void filtra_documentos();

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override;
    bool tecla_propia(QKeyEvent* e) override;
    bool sale_campo_propio(int indice) override;
    QVariant valor_de(const CampoFicha& c, const QString& texto) const override {
        return valor_campo_proveedor(c, texto);
    }
    QWidget* foco_pestana(int indice) const override;
    QString texto_otra_moneda(double importe) const override;
    std::optional<QString> aviso_nif() const override;
    bool filtro_propio(QObject* objeto, QEvent* evento) override;

private:
    void construye();
    void carga_lista();

    QComboBox* cmbOpcionesProDetalle = nullptr;
    QSpinBox* updownCampo = nullptr;
    QVariant impuestos_guardado_;
};

}  // namespace tarnex
