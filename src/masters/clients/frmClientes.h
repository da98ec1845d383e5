#pragma once

// The clients master window: one client of [Clientes] in the record tabs, the list of active
// clients, the quick search, and the works, analysis and annotations tabs.

#include "masters/clients/LogicaClientes.h"
#include "masters/common/VentanaTercero.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTreeView;

namespace tarnex {

class frmClientes : public VentanaTercero {
    Q_OBJECT
public:
    explicit frmClientes(QWidget* parent = nullptr);

    Q_INVOKABLE void limpia_todo() override;
    Q_INVOKABLE void carga_obras();
    void calcula_estadisticas() override;
    void calcula_acumulados() override;
    void calcula_documentos() override;
    Q_INVOKABLE void nuevo_albaran();
    Q_INVOKABLE void nueva_factura();
    Q_INVOKABLE void precios_cliente();

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override;
    bool comprueba_obligatorios(bool duplicando) override;
    bool tecla_propia(QKeyEvent* e) override;
    bool sale_campo_propio(int indice) override;
    QVariant valor_de(const CampoFicha& c, const QString& texto) const override { return valor_campo_cliente(c, texto); }
    QWidget* foco_pestana(int indice) const override;
    std::optional<QString> aviso_nif() const override;

private:
    void construye();
    void carga_lista();
    void limpia_analisis();
    void limpia_acumulados();
    // Rebuilds the work list of comObra(indice), keeping the chosen work while the client has it.
    void carga_lista_obras(int indice);
    void inicializa_acumulados();
    void muestra_grafico(bool grafico);
    void filtra_documentos();
    void abre_documento() override;
    void imprime_pestana(QTreeView* lista, bool seleccion);
    void abre_documento_nuevo(const QString& ventana, const QString& documento);

    QComboBox* cmbTipoDocumento = nullptr;
    QComboBox* CmbPais = nullptr;
    QComboBox* cmbOpcionesCliDetalle = nullptr;
    QCheckBox* cSMS = nullptr;
    QCheckBox* chkIntra = nullptr;
    QCheckBox* ChkInactivo = nullptr;
    QTreeView* lvObras = nullptr;
    ModeloTextos* modelo_obras_ = nullptr;
    QLabel* etiObra[2] = {nullptr, nullptr};
    QComboBox* comObra[2] = {nullptr, nullptr};
};

}  // namespace tarnex
