#pragma once

#include <QWidget>

class QLabel;

namespace tarnex {

class TamletButton;

// The about box of "&2. Acerca de": title, version, description, the maker's logo and contact
// lines, six flags that open the maker's web sites, and "&Aceptar". Loaded afresh at each show.
class frmAcercaFinal : public QWidget {
    Q_OBJECT
public:
    explicit frmAcercaFinal(QWidget* parent = nullptr);

    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    TamletButton* cmdSalir = nullptr;
    QList<TamletButton*> banderas;
};

}  // namespace tarnex
