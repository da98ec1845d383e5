#pragma once

// One window for the small code tables (job types, families, zones): code and name above the
// tabs, notes on the first tab, the records classified under the one shown, its statistics and
// monthly figures with a chart (and a job type's work reports), the record list beside them. A
// descriptor says which table.

#include "masters/classification/DescriptorClasificacion.h"
#include "masters/common/VentanaCamposNumerados.h"

#include <memory>

class QTreeView;

namespace Ui {
class frmClasificacion;
class PestanaRelacion;
class PestanaEstadisticas;
class PestanaAcumulados;
class PestanaDocumentos;
}

namespace tarnex {

class ModeloAcumulados;
class ModeloDocumentos;
class ModeloFiguras;
class ModeloTextos;

class VentanaClasificacion : public VentanaCamposNumerados {
    Q_OBJECT
public:
    // The record's boxes, by the number in their names (bdCampo0...).
    struct Campo {
        enum : int { Codigo = 0, Nombre = 1, Observaciones = 3 };
    };

    explicit VentanaClasificacion(DescriptorClasificacion d, QWidget* parent = nullptr);
    ~VentanaClasificacion() override;

    const DescriptorClasificacion& descriptor() const { return descriptor_; }

    // The records classified under the one shown (families and zones), filled on request.
    Q_INVOKABLE void carga_relacion();
    void limpia_relacion();
    Q_INVOKABLE void abre_relacion();
    void imprime_relacion(bool seleccion);
    QTreeView* lista_relacion() const;

    // The figures tabs: computed on request only, emptied whenever the record shown changes.
    Q_INVOKABLE void calcula_estadisticas();
    void limpia_estadisticas();
    void imprime_estadisticas(bool seleccion);
    Q_INVOKABLE void calcula_acumulados();
    void limpia_acumulados();
    void imprime_acumulados(bool seleccion);
    // Table or chart of the accumulations; neither recomputes.
    void muestra_grafico(bool grafico);
    void dibuja_grafico();
    // The job types' work reports.
    Q_INVOKABLE void calcula_documentos();
    void limpia_documentos();
    Q_INVOKABLE void abre_documento();
    void imprime_documentos(bool seleccion);

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void valores_nuevos() override {}
    QString nombre_en_pantalla() const override { return texto(Campo::Nombre); }
    bool comprueba_obligatorios(bool duplicando) override;
    void limpia_todo() override;
    bool tecla_propia(QKeyEvent* e) override;
    bool pagina_para_control(QWidget* foco) const override;
    void prepara_alta_rapida() override;

private:
    DescriptorClasificacion descriptor_;
    void prepara_relacion();
    void prepara_estadisticas();
    void prepara_acumulados();
    void prepara_documentos();
    void suma_seleccion();
    // "del tipo de trabajo : 3 - Fontanería", the end of the figures' print titles.
    QString titulo_figuras() const;
    bool es_tipos() const { return descriptor_.clase == ClaseClasificacion::TiposTrabajos; }

    std::unique_ptr<Ui::frmClasificacion> ui;
    std::unique_ptr<Ui::PestanaRelacion> relacion_;
    ModeloTextos* filas_relacion_ = nullptr;
    QWidget* pestana_relacion_ = nullptr;
    std::unique_ptr<Ui::PestanaEstadisticas> est_;
    std::unique_ptr<Ui::PestanaAcumulados> acu_;
    std::unique_ptr<Ui::PestanaDocumentos> doc_;
    QWidget* pestana_est_ = nullptr;
    QWidget* pestana_acu_ = nullptr;
    QWidget* pestana_doc_ = nullptr;
    ModeloFiguras* figuras_est_ = nullptr;
    ModeloAcumulados* figuras_acu_ = nullptr;
    ModeloDocumentos* documentos_ = nullptr;
    // The accumulations' columns follow series-B mode as it was when the window opened.
    bool modo_b_columnas_ = false;
};

}  // namespace tarnex
