#pragma once

// The one window of sales budgets, pro-forma invoices, customer orders and delivery notes
// (`NombreDocumento`): what these kinds add to the sales window (invoiced and paid marks,
// conversion, tariff re-pricing, serving an order and a budget's purchase demand). What it
// decides is DocumentosVentas'; the rest is VentanaVentas'.

#include "documents/ventas/DocumentosVentas.h"
#include "documents/ventas/VentanaVentas.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Ui {
class frmDocVentas;
}

namespace tarnex {

class frmDocVentas : public VentanaVentas {
    Q_OBJECT

public:
    explicit frmDocVentas(QWidget* parent = nullptr);
    ~frmDocVentas() override;

    Q_INVOKABLE void incluir_parte() { elige_parte(); }

    // Commands of the kind.
    void convertir();
    void aplica_tarifa();
    void servir_pedido();
    void procesar();

    const DocumentosVentas& logica() const { return *logica_; }
    const PalabrasDocumento& palabras() const { return logica_->tipo().palabras; }
    // What the save would store of the screen.
    void completa_documento(Documento& d) const override;

protected:
    const LogicaVentas* logica_ventas() const override { return logica_.get(); }
    void crea_logica() override { logica_ = std::make_unique<DocumentosVentas>(NombreDocumento); }
    PerfilLineas perfil_lineas() const override;
    void construye() override;
    void configura() override;
    std::vector<BotonDocumento> botones_propios() override;
    int etiqueta_sigaus() const override { return 29; }
    void muestra_cabecera(const Documento& d) override;
    void limpia_propio() override;
    void habilita_propio(bool activo) override;
    void alta_propia() override;
    QWidget* foco_pestana(int pestana) const override;
    QString tabla_cabecera() const override { return logica_->tipo().tabla_cabecera(); }
    Escritura escribe(bool nuevo, qint32 numero, bool avisos) override;
    void cancelado_sin_cambios() override;
    bool rechaza_eliminar(qint32 numero) override;
    bool escribe_baja(qint32 numero) override;

private:
    // "Imposible ... un albarán ya facturado."
    void avisa_facturado(const QString& accion);

    std::unique_ptr<DocumentosVentas> logica_;
    std::unique_ptr<Ui::frmDocVentas> ui_;
    QCheckBox* chkFacturado = nullptr;
    QCheckBox* chkPagado = nullptr;
    QComboBox* cmbPedidos = nullptr;
    QComboBox* comConvertir = nullptr;
    QPushButton* btnConvertir = nullptr;
    QLineEdit* texTarifa = nullptr;
    QSpinBox* updownTarifa = nullptr;
    QPushButton* btnTarifa = nullptr;
    QPushButton* btnServir = nullptr;
    QPushButton* cmdProcesar = nullptr;
};

// Registers the window by name.
void registra_ventanas_ventas();

}  // namespace tarnex
