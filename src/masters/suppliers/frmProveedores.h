#pragma once

// The suppliers master window: one supplier of [Proveedores] in the record tabs, the list of
// every supplier beside them, the quick search, and the statistics, accumulated figures,
// documents and annotations tabs.

#include "masters/common/VentanaMaestro.h"
#include "masters/suppliers/LogicaProveedores.h"

#include <QHash>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnex {

class GraficoAcumulados;

class RejillaAnotaciones;

class frmProveedores : public VentanaMaestro {
    Q_OBJECT
public:
    explicit frmProveedores(QWidget* parent = nullptr);

    Q_INVOKABLE void limpia_todo() override;
    Q_INVOKABLE void limpia_pestana_general();
    Q_INVOKABLE void calcula_estadisticas();
    Q_INVOKABLE void calcula_acumulados();
    Q_INVOKABLE void calcula_documentos();
    Q_INVOKABLE void carga_anotaciones();
    Q_INVOKABLE void precios_proveedor();
    Q_INVOKABLE void PlantillaDocumento();
    Q_INVOKABLE void ComprobarCreacionNIF();
    // The quick search over the text of bdBusqueda (run when the box is left).
    void busqueda_directa();
    // The field's leave checks and completions.
    void sale_campo(int indice);
    void calcula_iban();
    // A detail option of cmbOpcionesProDetalle (1 to 4).
    void opcion_detalle(int posicion);
    void abre_documento();
    // The balance of the selected document rows into etiNombre(51).
    void filtra_documentos();

    QLineEdit* campo(int indice) const { return campos_.value(indice); }
    QLabel* nombre(int indice) const { return nombres_.value(indice); }
    QTreeWidget* lista() const { return lvLista; }
    QTreeWidget* estadisticas() const { return lvEstadisticas; }
    QTreeWidget* acumulados() const { return lvAcumulados; }
    QTreeWidget* documentos() const { return lvDocumentos; }
    QTabWidget* pestanas() const { return tabFichero; }
    RejillaAnotaciones* anotaciones() const { return rejilla_; }
    bool anotaciones_cargadas() const { return AnotacionesCargadas; }

protected:
    void muestra_campos(const QVariantMap& fila) override;
    QVariantMap lee_campos() const override;
    void habilita_todo(bool activo) override;
    void valores_nuevos() override;
    QLineEdit* campo_codigo() const override { return campo(0); }
    QString nombre_en_pantalla() const override;
    bool comprueba_obligatorios(bool duplicando) override;
    std::optional<std::vector<LineaAnotacion>> anotaciones_a_guardar() const override;
    void lista_guardado(const QVariantMap& valores) override;
    void lista_eliminado(const QString& codigo) override;
    void despues_de_mostrar() override;
    bool tecla_propia(QKeyEvent* e) override;
    bool pagina_para_control(QWidget* foco) const override;
    QWidget* foco_registro() const override;
    void prepara_alta_rapida() override;
    bool escape_por_etiqueta(QWidget* campo) override;
    void vuelve_a_primera_pestana() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construye();
    QWidget* caja_campos(int lugar, const QString& marco);
    QWidget* pagina_analisis(QTreeWidget*& lista, const char* nombre, const char* prefijo,
                             void (frmProveedores::*calcula)(), QWidget*& barra);
    void carga_lista();
    void pestana_elegida(int indice);
    void clic_lista();
    void muestra_imagen();
    void limpia_estadisticas();
    void limpia_acumulados();
    void limpia_documentos();
    bool puede_analizar();
    FiltroFechas filtro(int chk, int desde, int hasta) const;
    void dibuja_grafico();
    void muestra_saldo(int indice, double valor);
    void imprime(QTreeWidget* lista, const QString& titulo, const QString& subtitulo, bool seleccion);
    void boton_campo(int indice, int accion);

    QMap<int, QLineEdit*> campos_;
    QMap<int, QLabel*> etiquetas_;
    QMap<int, QLabel*> nombres_;
    QPlainTextEdit* observaciones_ = nullptr;
    QTabWidget* tabFichero = nullptr;
    QTreeWidget* lvLista = nullptr;
    QLineEdit* bdBusqueda = nullptr;
    QComboBox* comImpuestos = nullptr;
    QComboBox* comPortes = nullptr;
    QComboBox* cmbOpcionesProDetalle = nullptr;
    QSpinBox* updownCampo = nullptr;
    QLabel* ImagenProveedor = nullptr;
    QTreeWidget* lvEstadisticas = nullptr;
    QTreeWidget* lvAcumulados = nullptr;
    QTreeWidget* lvDocumentos = nullptr;
    GraficoAcumulados* graAcumulados = nullptr;
    QComboBox* comAcumulados1 = nullptr;
    QComboBox* comAcumulados2 = nullptr;
    QLabel* etiAcumulados[2] = {nullptr, nullptr};
    QComboBox* comTipDocumentos = nullptr;
    QLabel* Label50 = nullptr;
    QLabel* Label51 = nullptr;
    QCheckBox* chkIncluir[3] = {nullptr, nullptr, nullptr};
    QCheckBox* chkFecha[2] = {nullptr, nullptr};
    QLabel* etiFecha[4] = {nullptr, nullptr, nullptr, nullptr};
    QLineEdit* texFecha[4] = {nullptr, nullptr, nullptr, nullptr};
    RejillaAnotaciones* rejilla_ = nullptr;
    QList<QWidget*> habilitables_;
    // The row of each supplier in lvLista, by its padded code.
    QHash<QString, QTreeWidgetItem*> filas_lista_;

    bool AnotacionesCargadas = false;
    bool FocoPestana = true;
    bool mostrando_ = false;
    QString NombreMonedaPrincipal;
    QString NombreMonedaSecundaria;
    QVariant impuestos_guardado_;
};

}  // namespace tarnex
