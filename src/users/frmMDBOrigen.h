#pragma once

// The source-company picker: the company files of a work folder, with their code, name, year
// and format. The caller shows it modally and reads `Eleccion` and `Resultado` afterwards.

#include <memory>
#include <QDialog>
#include <QString>

namespace Ui {
class frmMDBOrigen;
}

namespace tarnex {

class ModeloTextos;

class frmMDBOrigen : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool Eleccion READ Eleccion)
    Q_PROPERTY(QString Resultado READ Resultado)

public:
    explicit frmMDBOrigen(QWidget* parent = nullptr);
    ~frmMDBOrigen() override;

    bool Eleccion() const { return eleccion_; }
    QString Resultado() const { return resultado_; }

    // Lists the company files of `carpeta`.
    void carga_lista(const QString& carpeta);
    Q_INVOKABLE void btnSeleccionar_Click();
    Q_INVOKABLE void btnSalir_Click();
    void btnCambiar_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    std::unique_ptr<Ui::frmMDBOrigen> ui;
    ModeloTextos* modelo_ = nullptr;
    bool eleccion_ = false;
    QString resultado_;
};

}  // namespace tarnex
