#pragma once

// The folder picker: a drive list and a folder list; "&Aceptar" returns the folder open in the
// list in Resultado.

#include <QDialog>
#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QListView;
class QToolButton;

namespace Ui {
class frmCarpetas;
}

namespace tarnex {

class ModeloCarpetas;

class frmCarpetas : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString carpeta MEMBER carpeta)
    Q_PROPERTY(QString Resultado READ resultado)
    Q_PROPERTY(bool Eleccion READ eleccion)

public:
    explicit frmCarpetas(QWidget* padre = nullptr);
    ~frmCarpetas() override;

    QString carpeta;
    QString resultado() const { return Resultado; }
    bool eleccion() const { return Eleccion; }

    Q_INVOKABLE void Aceptar();
    Q_INVOKABLE void Cancelar();

    // The folder open in the list.
    QString carpeta_abierta() const { return abierta_; }
    // Opens a folder in the list; false (after the standard error message) when it cannot be.
    bool abre_carpeta(const QString& ruta);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void muestra_carpeta();
    void pon_unidad(const QString& ruta);

    std::unique_ptr<Ui::frmCarpetas> ui_;
    QString Resultado;
    bool Eleccion = false;
    bool cargado_ = false;
    QString abierta_;

    QLabel* etiCampo0;
    QComboBox* driveCarpetas;
    QListView* dirCarpetas;
    ModeloCarpetas* filas_;
    QToolButton *btnAceptar, *btnCancelar;
};

}  // namespace tarnex
