#pragma once

// The window of sales invoices and sales notes (`NombreDocumento`): header fields, the shared
// line grid, totals, the receipt plan and the stored dues, issuing, the list tab and the commands
// that reach other windows. What it decides is FacturasVentas'; the frame is VentanaDocumento's.

#include "documents/lineas/HostLineas.h"
#include "documents/lineas/PerfilLineas.h"
#include "documents/ventana/VentanaDocumento.h"
#include "documents/ventas/FacturasVentas.h"

#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace tarnex {

class RejillaLineas;

class frmFacVentas : public VentanaDocumento, public HostLineas {
    Q_OBJECT

public:
    explicit frmFacVentas(QWidget* parent = nullptr);
    ~frmFacVentas() override;

    void carga();
    bool cargada() const { return cargada_; }

    void guardar() override;
    void cancelar() override;
    void anadir() override;
    void eliminar() override;
    void buscar() override;
    void imprimir() override;
    void duplicar() override;
    Q_INVOKABLE void rectificar();
    Q_INVOKABLE void incluir_albaranes();
    Q_INVOKABLE void incluir_partes();
    // Adds that work report as lines (the search's pick).
    void incluye_parte(const QString& numero);
    Q_INVOKABLE void habilita_todo_publico() { habilita_todo(true); }
    Q_INVOKABLE void inhabilita_todo() { habilita_todo(false); }
    Q_INVOKABLE void limpia_bases();
    Q_INVOKABLE void nuevo_articulo();
    Q_INVOKABLE void eliminar_articulo();
    Q_INVOKABLE void articulo_descuento();
    Q_INVOKABLE void mostrar_publico() { mostrar(); }
    // Spreads a changed total over the document's pending dues, telling the user when it cannot.
    Q_INVOKABLE void ActualizarRecibos(qint32 numero);
    // The issue button, the series picker's "Aceptar", and the issue itself.
    Q_INVOKABLE void mandar_tbai();
    Q_INVOKABLE void seleccionar_serie();
    void emitir_factura(const QString& serie);
    // With TicketBAI on, an invoice that has its mark opens its history (or the LROE batches).
    bool abre_historico_tbai(qint32 numero);
    Q_INVOKABLE void factura_electronica();
    Q_INVOKABLE void cobrar_pendiente();
    Q_INVOKABLE void imprimir_recibos();
    // The selected due in the receipts window.
    void abre_recibo();
    Q_INVOKABLE void enviar_sms();
    void abrir_obra();
    void abrir_cliente();

    const FacturasVentas& logica() const { return *logica_; }
    FacturasVentas& logica() { return *logica_; }
    RejillaLineas* rejilla() const { return gridArticulos; }
    QLineEdit* campo(int indice) const;
    QLabel* nombre(int indice) const;
    QLabel* importe(int indice) const;
    QTreeWidget* recibos() const { return lvRecibos; }
    QComboBox* series() const { return cmbSerie; }
    QFrame* marco_serie() const { return FrmSerie; }
    QPushButton* boton_emitir() const { return cmdMandarTbai; }
    QLabel* baja() const { return lblBaja; }
    QString total_impresion() const;
    const PalabrasDocumento& palabras() const { return logica_->tipo().palabras; }
    PantallaFacVentas pantalla() const;
    // The plan from the header and the total on screen.
    void calcula_recibos();

    // HostLineas
    qint16 tarifa_cliente() const override { return tarifa_cliente_; }
    qint32 tabla_descuento_cliente() const override { return tabla_descuento_; }
    QString impuestos_cliente() const override { return impuestos_cliente_; }
    QString campo_cabecera(int indice) const override;
    void fija_campo_cabecera(int indice, const QString& texto) override;
    qint16 moneda_documento() const override { return moneda_; }
    QString aplicar_comision() const override;
    bool mostrando() const override { return mostrando_; }
    QString titulo_ventana() const override { return windowTitle(); }
    void marca_modificado() override;
    void marca_edicion() override;
    void omitir_serie() override { ignorar_serie_ = true; }
    void alta_desde_linea() override { alta_articulo_pendiente_ = true; }
    void tras_totales(const TotalesPantalla& t) override;
    void foco_descuento_pp() override;
    void foco_nuevo_articulo() override;

protected:
    void mostrar() override;
    QString sustantivo() const override { return logica_ ? logica_->tipo().singular() : QString(); }
    QString pregunta_modificaciones() const override {
        return logica_ ? logica_->tipo().mensaje_modificado : VentanaDocumento::pregunta_modificaciones();
    }
    qint32 numero_en_pantalla() const override;
    void bloquea_numero(bool bloquear) override;
    void limpia_todo() override;
    void habilita_todo(bool activo) override;
    void nueva_con_obra(const QString& obra, const QString& cliente) override;
    void nueva_con_cliente(const QString& cliente, const QString& agente) override;
    void carga_lista() override;
    bool tecla_propia(QKeyEvent* e) override;
    QWidget* foco_registro() const override;
    void al_cerrar() override;
    void al_activar() override;

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void construye();
    QLineEdit* nuevo_campo(int indice, QWidget* padre);
    QLabel* nombre_de(int indice, QWidget* padre);
    QToolButton* boton_buscar(int indice, const QString& ayuda, QWidget* padre);
    QToolButton* boton_editar(int indice, const QString& ayuda, QWidget* padre);
    void configurar_documento();
    // Taller when the main window leaves room for it.
    void ajusta_formulario();
    void sale_de_campo(int indice);
    void sale_de_cliente(bool forzar);
    void sale_de_representante();
    void busca_codigo(int indice, bool desde_tecla);
    void actualiza_lista();
    void pone_numero(qint32 numero);
    void numero_tomado();
    void enter_modificado_por_control();
    void muestra_recibos(const std::vector<FilaRecibo>& filas);
    std::vector<FilaRecibo> filas_recibos() const;
    void suma_recibos();
    QString texto_moneda() const;
    // True when the save went through (or there was nothing to save).
    bool guarda(bool mensajes);
    // Asks the unsaved-changes question of the kind; true when the caller must stop.
    bool pregunta_cambios();
    void abre_por_nombre(const QString& ventana, const std::vector<std::pair<QString, QVariant>>& propiedades,
                         bool modal);

    std::unique_ptr<FacturasVentas> logica_;
    std::vector<qint32> partes_;
    bool cargada_ = false;
    bool mostrando_ = false;
    bool ignorar_serie_ = false;
    bool alta_articulo_pendiente_ = false;
    bool tbai_ = false;
    bool ultimo_guardado_ = false;
    bool refrescar_ = false;
    qint16 tarifa_cliente_ = 1;
    qint32 tabla_descuento_ = 1;
    QString impuestos_cliente_ = QStringLiteral("I");
    qint16 moneda_ = 2;
    QString texto_moneda_principal_, texto_moneda_secundaria_;
    QString cliente_copiado_, representante_copiado_;

    std::map<int, QLineEdit*> bdCampo;
    std::map<int, QLabel*> etiCampo;
    std::map<int, QLabel*> etiNombre;
    std::map<int, QToolButton*> btnBuscar;
    std::map<int, QToolButton*> btnEditar;
    std::map<int, QLabel*> etiImportes;
    QLabel* lblBaja = nullptr;
    QLabel* lblTotalImpre = nullptr;
    QCheckBox* chkInversionSujetoPasivo = nullptr;
    QComboBox* comAplicar = nullptr;
    QComboBox* comPortes = nullptr;
    QPushButton* cmdMandarTbai = nullptr;
    QPushButton* cmdFacEle = nullptr;
    QFrame* FrmSerie = nullptr;
    QComboBox* cmbSerie = nullptr;
    QPushButton* btnSeleccionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnCobrarPendiente = nullptr;
    QPushButton* btnImprimirRecibo = nullptr;
    QToolButton* btnSMS = nullptr;
    QPushButton* btnArtNuevo = nullptr;
    QPushButton* btnArtEliminar = nullptr;
    QPushButton* btnArtBuscar = nullptr;
    QPushButton* btnArtPartida = nullptr;
    QTabWidget* tabFichero = nullptr;
    QTreeWidget* lvRecibos = nullptr;
    RejillaLineas* gridArticulos = nullptr;
    QTableWidget* gridBases = nullptr;
    PerfilLineas perfil_;
};

void registra_ventana_fac_ventas();

}  // namespace tarnex
