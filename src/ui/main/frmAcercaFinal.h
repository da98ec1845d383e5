#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;

namespace Ui {
class frmAcercaFinal;
}

namespace tarnex {

class TamletButton;

// The about box of "&2. Acerca de": title, version, description, the maker's logo and contact
// lines, the producer's declaración responsable, six flags that open the maker's web sites, and "&Aceptar". Loaded afresh at each show.
class frmAcercaFinal : public QWidget {
    Q_OBJECT
public:
    explicit frmAcercaFinal(QWidget* parent = nullptr);
    ~frmAcercaFinal() override;

    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    // The producer's declaración responsable of the billing system, and its postal contact:
    // both from the identity the invoice records send.
    QPlainTextEdit* txtDeclaracion = nullptr;
    QLabel* lblProductor = nullptr;
    TamletButton* cmdSalir = nullptr;
    QList<TamletButton*> banderas;

private:
    std::unique_ptr<Ui::frmAcercaFinal> ui_;
};

}  // namespace tarnex
