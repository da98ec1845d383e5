#pragma once

// Which lines of the company's data head a list printed with the company header: five per-user
// settings, read when the window opens and written on every close.

#include <memory>
#include <QDialog>

class QCheckBox;

namespace Ui {
class frmCabeceras;
}

namespace tarnex::listados {

class frmCabeceras : public QDialog {
    Q_OBJECT
public:
    explicit frmCabeceras(QWidget* parent = nullptr);
    ~frmCabeceras() override;

    QCheckBox* casilla(int i) const { return chkCabecera_[i]; }
    // The settings, in the order of the boxes.
    static const char* const Ajustes[5];

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void guarda();

    std::unique_ptr<Ui::frmCabeceras> ui;
    QCheckBox* chkCabecera_[5]{};
    bool guardado_ = false;
};

}  // namespace tarnex::listados
