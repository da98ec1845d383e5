#pragma once

// The remittance builder: one SEPA direct-debit remittance, its header on two tabs, its lines, the
// receipts search frame and the frame that modifies one line.

#include "treasury/sepa/RemesaSepa.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeView;

namespace tarnex {

class ModeloTextos;

class SepaHistoricoEmision : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 consulta READ consulta WRITE setConsulta)

public:
    explicit SepaHistoricoEmision(QWidget* parent = nullptr);

    qint32 consulta() const { return idRemesa; }
    void setConsulta(qint32 v) { idRemesa = v; }

    Q_INVOKABLE void inicio_formulario();
    Q_INVOKABLE void iniciarDocumento();
    // Stores the remittance and reloads it; false when the store failed (nothing changed then).
    Q_INVOKABLE bool GuardarDocumento();
    Q_INVOKABLE void generarSepa();
    void iniciarGrid();

    // Command handlers, as the buttons run them.
    void cmdMostrar_Click();
    void btnSeleccionar_Click();
    void cmbSeleccion_Click();
    void btneliminarLin_Click();
    void btnProcesarEstados_Click();
    void comModEstado_Click();
    void cmdModGuardar_Click();
    void gridListados_DblClick();
    void cmdImprimir_Click();
    QString cmdExcel_Click();

    // The lines as the window holds them.
    QList<LineaRemesa> lineas() const;
    bool cambiado() const { return cambiado_; }

    QDateEdit* dtFecha = nullptr;
    QComboBox* cmbEstado = nullptr;
    QLineEdit *txtTitulo = nullptr, *txtRemesa = nullptr, *txtCC = nullptr, *txtId = nullptr, *txtNm = nullptr;
    QTreeView* gridListados = nullptr;
    QComboBox* cmbSeleccion = nullptr;
    QLineEdit *txtRecibos = nullptr, *txtTotal = nullptr;
    QComboBox* cmCambioEstado = nullptr;
    QGroupBox* frmBuscar = nullptr;
    QComboBox* comEstado = nullptr;
    QDateEdit *txtFechaInicio = nullptr, *txtFechaFin = nullptr;
    QTreeView* lvRegistros = nullptr;
    QGroupBox* FrmMod = nullptr;
    QLineEdit *txtModRecibo = nullptr, *txtModSocial = nullptr, *txtModCC = nullptr, *txtModImporte = nullptr;
    QComboBox* comModEstado = nullptr;
    QTableWidget* gridExcel = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool puede_cerrar();
    // After the file: the lines it left out go, and the marking of what it carried is offered.
    void tras_fichero(const QList<LineaRemesa>& escritas);
    void pon_lineas(const QList<LineaRemesa>& l);
    void muestra_totales();
    Remesa remesa() const;
    void rellena_excel();
    // The row of the marked line, -1 when none.
    int linea_actual() const;

    qint32 idRemesa = 0;
    const QString tablaCabecera = QStringLiteral("Remesa_cabecera");
    const QString tablaLineas = QStringLiteral("Remesa_linea");
    BusquedaRecibos recibosEncontrados;
    bool cambiado_ = false;
    bool cargando_ = false;
    bool cerrando_ = false;
    ModeloTextos* lineas_ = nullptr;     // the lines, in gridListados
    ModeloTextos* registros_ = nullptr;  // the receipts found, in lvRegistros
};

}  // namespace tarnex
