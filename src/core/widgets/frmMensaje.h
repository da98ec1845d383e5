#pragma once

#include <QWidget>
#include <memory>

class QLabel;

namespace Ui {
class frmMensaje;
}

namespace tarnex {

// The wait window shown during long operations: one shared instance, above every other window,
// that never takes the focus from the window that opened it.
class frmMensaje : public QWidget {
    Q_OBJECT
public:
    // The shared window, created when it does not exist yet.
    static frmMensaje* instancia();
    // The shared window when it exists, else nullptr.
    static frmMensaje* existente();
    // Closes and destroys the shared window; nothing happens when there is none.
    static void descarga();

    // Puts `texto` in Label1, shows the window and paints it before the caller blocks the
    // user-interface thread with its work.
    void muestra(const QString& texto);
    ~frmMensaje() override;

    QLabel* Label1 = nullptr;  // the message
    QLabel* Label2 = nullptr;  // "Espere un momento por favor ..."
    QLabel* Image1 = nullptr;  // fixed picture on the left

protected:
    void showEvent(QShowEvent* e) override;

private:
    frmMensaje();
    std::unique_ptr<Ui::frmMensaje> ui_;
};

}  // namespace tarnex
