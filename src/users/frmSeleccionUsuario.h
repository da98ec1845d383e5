#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

namespace tarnex {

// The log-in window: one picture button per user, the administrators first.
class frmSeleccionUsuario : public QDialog {
    Q_OBJECT
public:
    explicit frmSeleccionUsuario(QWidget* padre = nullptr);

    // The log-in of the user on button `indice` (2 to 11).
    Q_INVOKABLE void s_Click(int indice);
    Q_INVOKABLE void btnCancelar_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void crea_botones_usuarios();
    bool elegido_ = false;
};

}  // namespace tarnex
