#pragma once

// The clients master window: one client of [Clientes] in the record tabs, the list of active
// clients, the quick search, and the works, analysis and annotations tabs.

#include "masters/common/FigurasTercero.h"
#include "masters/common/VentanaMaestro.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace tarnex {

class GraficoAcumulados;
class RejillaAnotaciones;

class frmClientes : public VentanaMaestro {
    Q_OBJECT
public:
    explicit frmClientes(QWidget* parent = nullptr);

    Q_INVOKABLE void limpia_todo() override;
    Q_INVOKABLE void carga_obras();
    Q_INVOKABLE void calcula_estadisticas();
    Q_INVOKABLE void calcula_acumulados();
    Q_INVOKABLE void calcula_documentos();
    Q_INVOKABLE void carga_anotaciones();
    Q_INVOKABLE void nuevo_albaran();
    Q_INVOKABLE void nueva_factura();
    Q_INVOKABLE void precios_cliente();
    Q_INVOKABLE void PlantillaDocumento();
    Q_INVOKABLE void ComprobarCreacionNIF();
    // The quick search over the text of bdBusqueda (run when the box is left).
    void busqueda_directa();
    // The field's leave checks and completions.
    void sale_campo(int indice);
    void calcula_iban();

    QLineEdit* campo(int indice) const { return campos_.value(indice); }
    QTreeWidget* lista() const { return lvLista; }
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
    QWidget* pagina_campos(int lugar);
    void carga_lista();
    void pestana_elegida(int indice);
    void clic_lista();
    void nombre_codigo(int indice);
    void muestra_imagen();
    void limpia_analisis();
    void limpia_estadisticas();
    void limpia_acumulados();
    void limpia_documentos();
    bool puede_analizar();
    FiltroFechas filtro(int chk, int desde, int hasta) const;
    // Rebuilds the work list of comObra(indice), keeping the chosen work while the client has it.
    void carga_lista_obras(int indice);
    void inicializa_acumulados();
    void muestra_grafico(bool grafico);
    void llena_grafico();
    void muestra_saldo(int indice, double valor);
    void filtra_documentos();
    void abre_documento();
    void imprime_analisis(QTreeWidget* lista, bool seleccion);
    void abre_maestro(int indice, int accion);
    void abre_documento_nuevo(const QString& ventana, const QString& documento);

    QMap<int, QLineEdit*> campos_;
    QMap<int, QLabel*> etiquetas_;
    QMap<int, QLabel*> nombres_;
    QPlainTextEdit* observaciones_ = nullptr;
    QTabWidget* tabFichero = nullptr;
    QTreeWidget* lvLista = nullptr;
    QLineEdit* bdBusqueda = nullptr;
    QComboBox* comImpuestos = nullptr;
    QComboBox* comPortes = nullptr;
    QComboBox* cmbTipoDocumento = nullptr;
    QComboBox* CmbPais = nullptr;
    QComboBox* cmbOpcionesCliDetalle = nullptr;
    QCheckBox* cSMS = nullptr;
    QCheckBox* chkIntra = nullptr;
    QCheckBox* ChkInactivo = nullptr;
    QLabel* ImagenCliente = nullptr;
    QTreeWidget* lvObras = nullptr;
    QTreeWidget* lvEstadisticas = nullptr;
    QTreeWidget* lvAcumulados = nullptr;
    QTreeWidget* lvDocumentos = nullptr;
    GraficoAcumulados* graAcumulados = nullptr;
    QComboBox* comAcumulados1 = nullptr;
    QComboBox* comAcumulados2 = nullptr;
    QLabel* etiAcumulados[2] = {nullptr, nullptr};
    QLabel* etiObra[2] = {nullptr, nullptr};
    QLabel* etiFecha[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel* Label50 = nullptr;
    QLabel* Label51 = nullptr;
    QComboBox* comTipDocumentos = nullptr;
    QComboBox* comObra[2] = {nullptr, nullptr};
    QCheckBox* chkIncluir[3] = {nullptr, nullptr, nullptr};
    QCheckBox* chkFecha[2] = {nullptr, nullptr};
    QLineEdit* texFecha[4] = {nullptr, nullptr, nullptr, nullptr};
    RejillaAnotaciones* rejilla_ = nullptr;
    QList<QWidget*> habilitables_;

    bool AnotacionesCargadas = false;
    bool FocoPestana = true;
    bool mostrando_ = false;
    QString NombreMonedaPrincipal;
    QString NombreMonedaSecundaria;
};

}  // namespace tarnex
