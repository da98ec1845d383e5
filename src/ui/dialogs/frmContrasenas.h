#pragma once

// "Accesos y Contraseñas": the six option passwords, each switched on by its box and typed twice.
// Registered as "frmContraseñas". It opens only for a user with the right "C153", since it can
// remove every option password.

#include "ui/dialogs/ContrasenasOpciones.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Ui {
class frmContrasenas;
}

namespace tarnex {

class frmContrasenas : public QDialog {
    Q_OBJECT

public:
    explicit frmContrasenas(QWidget* padre = nullptr);
    ~frmContrasenas() override;

    Q_INVOKABLE void Aceptar();

    // The right that opens the window.
    static QString Derecho() { return QStringLiteral("C153"); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void activa_nivel(int nivel, bool activo);
    std::array<contrasenas::Nivel, contrasenas::Niveles> niveles() const;
    // Reports a pair that does not match: both fields emptied, the focus on the first.
    void no_coincide(int nivel);

    std::unique_ptr<Ui::frmContrasenas> ui_;
    bool cargado_ = false;
    bool permitido_ = false;
    bool avisando_ = false;
    std::array<bool, contrasenas::Niveles> intacto_{};

    std::array<QCheckBox*, contrasenas::Niveles> chkContrasena{};
    std::array<QLineEdit*, 2 * contrasenas::Niveles> bdCampo{};
    std::array<QLabel*, 2 * contrasenas::Niveles> etiCampo{};
    QToolButton* btnAceptar;
};

}  // namespace tarnex
