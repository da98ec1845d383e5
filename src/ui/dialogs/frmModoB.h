#pragma once

// "Documentos serie B": the one box that offers or hides the note documents. The options window
// opens it on Ctrl+Shift+F10; when it has closed, the setting, `ModoBActivo` and the main
// window's ribbon are up to date.

#include <QDialog>

class QCheckBox;
class QToolButton;

namespace tarnex {

class frmModoB : public QDialog {
    Q_OBJECT

public:
    explicit frmModoB(QWidget* padre = nullptr);

    Q_INVOKABLE void Aceptar();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    bool cargado_ = false;
    bool cerrado_ = false;
    bool inicial_ = false;
    QCheckBox* chkModoB;
    QToolButton* btnAceptar;
};

}  // namespace tarnex
