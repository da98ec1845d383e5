#pragma once

// The remittance history: stored SEPA remittances of a date range, opened in the builder, and the
// creditor settings (collection account, business code, identifier).

#include <QMap>
#include <QWidget>

#include <memory>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;
class QTabWidget;

namespace tarnex {

class SepaHistoricoEmision;

class SepaHistorico : public QWidget {
    Q_OBJECT

public:
    explicit SepaHistorico(QWidget* parent = nullptr);
    ~SepaHistorico() override;

    Q_INVOKABLE void inicio_formulario();
    Q_INVOKABLE void Cargar_Consulta();
    void chkIdentificadorAcreedor_Click();
    void cmdCalculoIban_Click();
    // Opens the builder on that remittance (0: a new one), modally.
    void abre_remesa(qint32 numero);
    void btnNuevaRemesa_Click();
    void gridListados_DblClick();
    void cmdImprimir_Click();
    QString cmdExcel_Click();
    // Stores the creditor settings changed since they were read or last stored; false when the
    // store failed (the standard error was shown).
    bool guarda_ajustes();
    // The builder this window opens (made on first use).
    SepaHistoricoEmision& emision();

    QDateEdit *txtFechaInicio = nullptr, *txtFechaFin = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTableWidget* gridListados = nullptr;
    QLineEdit *txtIban = nullptr, *txtEntidad = nullptr, *txtSucursal = nullptr, *txtDC = nullptr,
              *txtCuenta = nullptr, *txtCodigoComercialAcreedor = nullptr, *txtIdentificadorAcreedor = nullptr,
              *txtNombreAcreedor = nullptr;
    QCheckBox *chkIdentificadorAcreedor = nullptr, *chk_RellenarBic = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QMap<QString, QString> ajustes_mostrados() const;
    QString identificador_calculado(const QString& codigo) const;

    bool inicializado = false;
    bool puede_configurar_ = false;
    QMap<QString, QString> leidos_;  // the settings as this window read them
    std::unique_ptr<SepaHistoricoEmision> emision_;
};

}  // namespace tarnex
