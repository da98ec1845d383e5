#pragma once

// The one window of sales budgets, pro-forma invoices, customer orders and delivery notes
// (`NombreDocumento`): header fields, the shared line grid, totals, the list tab, conversion,
// tariff re-pricing, serving an order and a budget's purchase demand. What it decides is
// DocumentosVentas'; the frame is VentanaDocumento's.

#include "documents/lineas/HostLineas.h"
#include "documents/lineas/PerfilLineas.h"
#include "documents/ventana/VentanaDocumento.h"
#include "documents/ventas/DocumentosVentas.h"

#include <QPointer>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace tarnex {

class RejillaLineas;

class frmDocVentas : public VentanaDocumento, public HostLineas {
    Q_OBJECT

public:
    explicit frmDocVentas(QWidget* parent = nullptr);
    ~frmDocVentas() override;

    // The load: set-up of the kind, layout, the header table and the last document. Runs at the
    // first show; callers that drive the window unshown call it once `NombreDocumento` is set.
    void carga();
    bool cargada() const { return cargada_; }

    void guardar() override;
    void cancelar() override;
    void anadir() override;
    void eliminar() override;
    void buscar() override;
    void imprimir() override;
    void duplicar() override;
    Q_INVOKABLE void incluir_parte();
    // Adds that work report as lines (the search's pick).
    void incluye_parte(const QString& numero);
    Q_INVOKABLE void habilita_todo_publico() { habilita_todo(true); }
    Q_INVOKABLE void inhabilita_todo() { habilita_todo(false); }
    Q_INVOKABLE void limpia_bases();
    Q_INVOKABLE void nuevo_articulo();
    Q_INVOKABLE void eliminar_articulo();
    Q_INVOKABLE void articulo_descuento();
    void abrir_obra();
    void abrir_cliente();

    // Commands of the kind.
    void convertir();
    void aplica_tarifa();
    void servir_pedido();
    void procesar();

    const DocumentosVentas& logica() const { return *logica_; }
    RejillaLineas* rejilla() const { return gridArticulos; }
    QLineEdit* campo(int indice) const;
    QLabel* nombre(int indice) const;
    const PalabrasDocumento& palabras() const { return logica_->tipo().palabras; }
    // What the save would store of the screen.
    PantallaDocVentas pantalla() const;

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
    void sale_de_campo(int indice);
    void sale_de_cliente(bool forzar);
    void sale_de_representante();
    void busca_codigo(int indice, bool desde_tecla);
    void actualiza_lista();
    // The number fields' text for a stored number.
    void pone_numero(qint32 numero);
    // "Este número ya existe." and the next free counter of the series proposed.
    void numero_tomado();
    void enter_modificado_por_control();
    QString texto_moneda() const;

    std::unique_ptr<DocumentosVentas> logica_;
    // Work reports added as lines, marked by the save.
    std::vector<qint32> partes_;
    bool cargada_ = false;
    bool mostrando_ = false;
    bool ignorar_serie_ = false;
    bool alta_articulo_pendiente_ = false;
    qint16 tarifa_cliente_ = 1;
    qint32 tabla_descuento_ = 1;
    QString impuestos_cliente_ = QStringLiteral("I");
    qint16 moneda_ = 2;
    QString texto_moneda_principal_, texto_moneda_secundaria_;
    // The client and agent codes whose data the header holds (stored, or copied last).
    QString cliente_copiado_, representante_copiado_;

    std::map<int, QLineEdit*> bdCampo;
    std::map<int, QLabel*> etiCampo;
    std::map<int, QLabel*> etiNombre;
    std::map<int, QToolButton*> btnBuscar;
    std::map<int, QToolButton*> btnEditar;
    std::map<int, QLabel*> etiImportes;
    QCheckBox* chkFacturado = nullptr;
    QCheckBox* chkPagado = nullptr;
    QComboBox* comAplicar = nullptr;
    QComboBox* cmbPedidos = nullptr;
    QComboBox* comPortes = nullptr;
    QComboBox* comConvertir = nullptr;
    QPushButton* btnConvertir = nullptr;
    QLineEdit* texTarifa = nullptr;
    QSpinBox* updownTarifa = nullptr;
    QPushButton* btnTarifa = nullptr;
    QPushButton* btnServir = nullptr;
    QPushButton* cmdProcesar = nullptr;
    QPushButton* btnArtNuevo = nullptr;
    QPushButton* btnArtEliminar = nullptr;
    QPushButton* btnArtBuscar = nullptr;
    QPushButton* btnArtPartida = nullptr;
    QTabWidget* tabFichero = nullptr;
    RejillaLineas* gridArticulos = nullptr;
    QTableWidget* gridBases = nullptr;
    PerfilLineas perfil_;
};

// Registers the window by name.
void registra_ventanas_ventas();

}  // namespace tarnex
