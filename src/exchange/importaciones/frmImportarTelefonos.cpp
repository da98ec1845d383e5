/*
 * Turns the ticks of the import dialog into answers that outlive the click: Importar copies the
 * boxes to members and accepts, Cancelar clears the choice flag and rejects, and the getters read
 * those members, not the boxes.
 */
#include "exchange/importaciones/frmImportarTelefonos.h"

#include "core/widgets/RutinasVentanas.h"
#include "ui_frmImportarTelefonos.h"

#include <QPushButton>

namespace tarnex {

frmImportarTelefonos::frmImportarTelefonos(QWidget* parent) : QDialog(parent), ui(new Ui::frmImportarTelefonos) {
    ui->setupUi(this);
    ui->chkRegistrosNuevos->setChecked(true);
    ui->btnImportar->setDefault(true);
    connect(ui->btnImportar, &QPushButton::clicked, this, &frmImportarTelefonos::btnImportar_Click);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &frmImportarTelefonos::btnCancelar_Click);
}

frmImportarTelefonos::~frmImportarTelefonos() {
}

void frmImportarTelefonos::showEvent(QShowEvent* evento) {
    // Centred on the first show only, so a dialog shown again is not moved back.
    if (!centrada_) {
        centrada_ = true;
        centra_formulario(this, true);
    }
    QDialog::showEvent(evento);
}

void frmImportarTelefonos::btnImportar_Click() {
    clientes_ = ui->chkImportarClientes->isChecked();
    proveedores_ = ui->chkImportarProveedores->isChecked();
    empleados_ = ui->chkImportarEmpleados->isChecked();
    representantes_ = ui->chkImportarRepresentantes->isChecked();
    nuevos_ = ui->chkRegistrosNuevos->isChecked();
    eleccion_ = true;
    accept();
}

void frmImportarTelefonos::btnCancelar_Click() {
    // The other answers keep their earlier values, so a caller has to test Eleccion first.
    eleccion_ = false;
    reject();
}

}  // namespace tarnex
