#pragma once

#include <QWidget>
#include <memory>

class QLabel;

namespace Ui {
class frmAcercaFinal;
}

namespace tarnex {

class TamletButton;

// The about box of "&2. Acerca de": title, version, description, the maker's logo and contact
// lines, six flags that open the maker's web sites, and "&Aceptar". Loaded afresh at each show.
class frmAcercaFinal : public QWidget {
    Q_OBJECT
public:
    explicit frmAcercaFinal(QWidget* parent = nullptr);
    ~frmAcercaFinal() override;

    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    TamletButton* cmdSalir = nullptr;
    QList<TamletButton*> banderas;

private:
    std::unique_ptr<Ui::frmAcercaFinal> ui_;
};

}  // namespace tarnex
