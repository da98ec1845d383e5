#pragma once

// The small progress panel of a long run whose window has no bar of its own: what is being done,
// a bar (a count when the size is not known) and «Cancelar»; Escape and closing it do the same.

#include <memory>
#include <QDialog>

namespace Ui {
class frmProgreso;
}

namespace tarnex {

class Avance;

class frmProgreso : public QDialog {
    Q_OBJECT
public:
    frmProgreso(QWidget* ventana, const QString& titulo, const QString& texto, Avance& avance);
    ~frmProgreso() override;

    // Shows where the run is now.
    void refresca();
    // Only the label and «Cancelar», for a window that shows the progress in its own bar.
    void oculta_barra();

protected:
    void reject() override;

private:
    std::unique_ptr<Ui::frmProgreso> ui;
    Avance& avance_;
    QString texto_;
};

}  // namespace tarnex
