#pragma once

// Which masters' telephones the phone book takes, and whether only new records. The phone-book
// window shows it modally and reads the answers back through its properties.

#include <memory>
#include <QDialog>

namespace Ui {
class frmImportarTelefonos;
}

namespace tarnex {

class frmImportarTelefonos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool Eleccion READ Eleccion)
    Q_PROPERTY(bool ImportarClientes READ ImportarClientes)
    Q_PROPERTY(bool ImportarProveedores READ ImportarProveedores)
    Q_PROPERTY(bool ImportarEmpleados READ ImportarEmpleados)
    Q_PROPERTY(bool ImportarRepresentantes READ ImportarRepresentantes)
    Q_PROPERTY(bool RegistrosNuevos READ RegistrosNuevos)

public:
    explicit frmImportarTelefonos(QWidget* parent = nullptr);
    ~frmImportarTelefonos() override;

    bool Eleccion() const { return eleccion_; }
    bool ImportarClientes() const { return clientes_; }
    bool ImportarProveedores() const { return proveedores_; }
    bool ImportarEmpleados() const { return empleados_; }
    bool ImportarRepresentantes() const { return representantes_; }
    bool RegistrosNuevos() const { return nuevos_; }

    Q_INVOKABLE void btnImportar_Click();
    Q_INVOKABLE void btnCancelar_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    std::unique_ptr<Ui::frmImportarTelefonos> ui;
    bool eleccion_ = false, clientes_ = false, proveedores_ = false, empleados_ = false,
         representantes_ = false, nuevos_ = false;
    bool centrada_ = false;
};

}  // namespace tarnex
