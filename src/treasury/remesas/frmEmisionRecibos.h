#pragma once

// The direct-debit emission window: client receipts picked by state and due date, marked in a
// list and sent to the bank as a norm 19-14 file, with the creditor's data kept per company.

#include "treasury/remesas/Norma1914.h"

#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace Ui {
class frmEmisionRecibos;
}

namespace tarnex {

// A setting key of the open company: its description text (with "/" and "\", which the settings
// store reads as key separators, escaped) followed by the name.
QString clave_ajuste_empresa(const QString& nombre);

class frmEmisionRecibos : public QWidget {
    Q_OBJECT

public:
    explicit frmEmisionRecibos(QWidget* parent = nullptr);
    ~frmEmisionRecibos() override;

    Q_INVOKABLE void cmdMostrar_Click();
    Q_INVOKABLE void cmdProcesar_Click();
    Q_INVOKABLE void btnImprimir_Click();
    Q_INVOKABLE void cmdCalculoIban_Click();
    void chkIdentificadorAcreedor_Click();
    // The marked receipts, in list order.
    std::vector<ReciboEmision> marcados() const;
    // Recounts the marks (as a click on the list does).
    void recuenta();
    // The account window of that receipt (modal), then the selection again.
    void abre_cuenta(const ReciboEmision& r);

    QComboBox* cmbFormato = nullptr;
    QDateEdit* txtFechaInicio = nullptr;
    QDateEdit* txtFechaFin = nullptr;
    QDateEdit* txtFechaVencimiento = nullptr;
    QPushButton* cmdProcesar = nullptr;
    QListWidget* lstResultados = nullptr;
    QComboBox* comEstado = nullptr;
    QLineEdit* bdCampo = nullptr;
    QLineEdit* txtNumeroMarcados = nullptr;
    QLineEdit* txtImporteMarcados = nullptr;
    QLineEdit* txtCodigoComercialAcreedor = nullptr;
    QLineEdit* txtNombreAcreedor = nullptr;
    QLineEdit* txtIdentificadorAcreedor = nullptr;
    QCheckBox* chkIdentificadorAcreedor = nullptr;
    QCheckBox* chk_RellenarBic = nullptr;
    QLineEdit *txtEntidad = nullptr, *txtSucursal = nullptr, *txtDC = nullptr, *txtCuenta = nullptr,
              *txtIban = nullptr;
    QTableWidget* gridListados = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<Ui::frmEmisionRecibos> ui_;
    QString identificador_calculado(bool guiones) const;
    void marca_por_estado();

    std::vector<ReciboEmision> recibos_;
    bool cargado_ = false;
    qint32 NumeroMarcados = 0;
    double ImporteMarcados = 0;
};

void registra_ventana_emision_recibos();

}  // namespace tarnex
