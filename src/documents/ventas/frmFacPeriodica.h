#pragma once

// The window of recurring sales invoice templates ("Facturas de Venta Periodicas"): the sales
// window with a periodicity tab, totalled as the invoice each template issues, without receipts,
// issue, delivery-note pull or rectification. What it decides is FacturasPeriodicas'; the rest
// is VentanaVentas'. "&Registrar Facturas" opens the issue run.

#include "documents/ventas/FacturasPeriodicas.h"
#include "documents/ventas/VentanaVentas.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QToolButton;

namespace Ui {
class frmFacPeriodica;
}

namespace tarnex {

class frmFacPeriodica : public VentanaVentas {
    Q_OBJECT

public:
    explicit frmFacPeriodica(QWidget* parent = nullptr);
    ~frmFacPeriodica() override;

    // Opens one more issue-run window.
    Q_INVOKABLE void registrar_facturas();
    Q_INVOKABLE void enviar_sms();

    const FacturasPeriodicas& logica() const { return *logica_; }
    QComboBox* periocidad() const { return CmdPeriocidad; }
    QCheckBox* activo() const { return chkActivo; }
    QFrame* marco_estado() const { return FrmEstado; }

protected:
    const LogicaVentas* logica_ventas() const override { return logica_.get(); }
    void crea_logica() override;
    PerfilLineas perfil_lineas() const override;
    void construye() override;
    std::vector<BotonDocumento> botones_propios() override;
    int etiqueta_sigaus() const override { return 29; }
    void muestra_cabecera(const Documento& d) override;
    void completa_documento(Documento& d) const override;
    void tras_mostrar_lineas(const Documento& d) override;
    void limpia_propio() override;
    void habilita_propio(bool activo) override;
    void alta_propia() override;
    QString pregunta_modificaciones() const override {
        return logica_ ? logica_->tipo().mensaje_modificado : VentanaDocumento::pregunta_modificaciones();
    }
    QString tabla_cabecera() const override { return logica_->tipo().tabla_cabecera(); }
    bool faltan_obligatorios(bool nuevo) override;
    Escritura escribe(bool nuevo, qint32 numero, bool avisos) override;
    void tras_escribir() override;
    bool escribe_baja(qint32 numero) override;
    bool tecla_propia(QKeyEvent* e) override;

private:
    std::unique_ptr<FacturasPeriodicas> logica_;
    std::unique_ptr<Ui::frmFacPeriodica> ui_;
    // The lines as last shown or stored: a save whose lines equal them leaves the stored ones.
    std::vector<LineaDocVentas> lineas_mostradas_;
    QCheckBox* chkActivo = nullptr;
    QComboBox* CmdPeriocidad = nullptr;
    QFrame* FrmEstado = nullptr;
    QToolButton* btnSMS = nullptr;
};

// Registers the template window and the issue-run window by name.
void registra_ventanas_periodicas();

}  // namespace tarnex
