#pragma once

#include <QWidget>

namespace tarnex {

class TamletButton;

// Help for setting the program up on another workstation of the network: the explanatory video and
// the download of the multi-workstation installer.
class FrmPuestoRed : public QWidget {
    Q_OBJECT
public:
    explicit FrmPuestoRed(QWidget* parent = nullptr);

    TamletButton* cmdIndicaciones = nullptr;
    TamletButton* cmdDescargarMultipuesto = nullptr;
    TamletButton* btnRegistrar = nullptr;
    TamletButton* btnSalir = nullptr;
};

}  // namespace tarnex
