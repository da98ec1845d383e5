#pragma once

// "Opciones de Etiquetas": the label sheet layout for the label printing. Modeless and above the
// other windows; "&Aceptar" stores the values, "&Cancelar" and the close box store nothing.

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class frmOpcionesEtiquetas;
}

namespace tarnex {

class frmOpcionesEtiquetas : public QDialog {
    Q_OBJECT

public:
    explicit frmOpcionesEtiquetas(QWidget* padre = nullptr);
    ~frmOpcionesEtiquetas() override;

    Q_INVOKABLE void carga_opciones();
    Q_INVOKABLE void guarda_opciones();
    Q_INVOKABLE void salir();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void construye();
    void carga_fuentes();
    void paso(int indice, int incremento);

    std::unique_ptr<Ui::frmOpcionesEtiquetas> ui_;
    std::array<QLineEdit*, 15> bdCampo{};
    QComboBox* comFuente;
    QCheckBox *chkNegrita, *chkCursiva, *chkSubrayado;
    QPushButton *btnAceptar, *btnCancelar;
};

}  // namespace tarnex
