#pragma once

// The works master window: one work of [Obras] (a client's job site) in the record tab, the list
// of every work beside it, the quick search, and the statistics, accumulated figures, documents
// and annotations tabs.

#include "masters/common/VentanaTercero.h"
#include "masters/works/LogicaObras.h"


namespace tarnex {

class frmObras : public VentanaTercero {
    Q_OBJECT
public:
    explicit frmObras(QWidget* parent = nullptr);

    Q_INVOKABLE void limpia_todo() override;
    Q_INVOKABLE void limpia_pestana_general();
    void calcula_estadisticas() override;
    void calcula_acumulados() override;
    void calcula_documentos() override;
    void abre_documento() override;
    // The figure of the selected document rows into etiNombre(51).
    void suma_seleccion_documentos();
    // The client search of the button beside the client box; any mouse button needs "C51".
    void busca_cliente(Qt::MouseButton boton);

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override;
    bool comprueba_obligatorios(bool duplicando) override;
    bool tecla_propia(QKeyEvent* e) override;
    QVariant valor_de(const CampoFicha& c, const QString& texto) const override { return valor_campo_obra(c, texto); }
    // A work with no client, or a lost one, says so beside the code.
    void muestra_nombre(const CampoFicha&) override { nombre_cliente(); }
    QWidget* foco_pestana(int indice) const override;
    bool filtro_propio(QObject* objeto, QEvent* evento) override;
    void prepara_alta_rapida() override;

private:
    void construye();
    void carga_lista();
    void nombre_cliente();

    QWidget* btnBuscarCliente = nullptr;
};

}  // namespace tarnex
