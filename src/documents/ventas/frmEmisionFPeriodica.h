#pragma once

// The issue run of recurring invoices ("Emisión de Facturas"): lists the active templates due in a
// date range and issues each selected one as a sales invoice (EmisionPeriodica). Opened, one more
// each time, by the template window's "&Registrar Facturas".

#include "documents/ventas/FacturasPeriodicas.h"

#include <QWidget>
#include <memory>
#include <vector>

class QDateEdit;
class QListView;
class QProgressBar;
class QPushButton;

namespace Ui {
class frmEmisionFPeriodica;
}

namespace tarnex {

class ModeloTextos;

class frmEmisionFPeriodica : public QWidget {
    Q_OBJECT

public:
    explicit frmEmisionFPeriodica(QWidget* parent = nullptr);
    ~frmEmisionFPeriodica() override;

    // The listing ("&Mostrar en pantalla"); also run at the end of every issue run.
    Q_INVOKABLE void cmdMostrar_Click();
    // The issue run ("&Procesar") of the selected rows, off the interface thread: `pbListados`
    // moves a step per template, and the panel's «Cancelar» (or Escape) stops between two.
    Q_INVOKABLE void cmdProcesar_Click();

    QDateEdit* inicio() const { return txtFechaInicio; }
    QDateEdit* fin() const { return txtFechaFin; }
    QListView* resultados() const { return lstResultados; }
    QPushButton* procesar() const { return cmdProcesar; }
    // Tests force a failure inside a template's transaction.
    EmisionPeriodica& emision() { return emision_; }

private:
    // A click on the heading row gives every row its selected state.
    void selecciona_desde_cabecera(int fila);

    std::unique_ptr<Ui::frmEmisionFPeriodica> ui_;
    EmisionPeriodica emision_;
    // The rows of the latest listing, row n of the list being row n - 1 here.
    std::vector<FilaEmision> filas_;
    QDateEdit* txtFechaInicio = nullptr;
    QDateEdit* txtFechaFin = nullptr;
    QListView* lstResultados = nullptr;
    ModeloTextos* modelo_ = nullptr;  // the listed templates under their heading row
    QProgressBar* pbListados = nullptr;
    QPushButton* cmdMostrar = nullptr;
    QPushButton* cmdProcesar = nullptr;
    QPushButton* btnSalir = nullptr;
};

}  // namespace tarnex
