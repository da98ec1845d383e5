#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tarnex {

// The about window that the print engines load hidden: its label `eti` measures the printed width
// of a text (core's ancho_impreso does the measuring) and its picture holders keep a picture for
// them. Shown, it tells the program's version and the contact lines of the installation.
class frmAcerca : public QWidget {
    Q_OBJECT
public:
    explicit frmAcerca(QWidget* parent = nullptr);

    // The printed width, in twips, of `eti`'s text in its font.
    Q_INVOKABLE double ancho_eti() const;
    // Sets `eti`'s font and text and gives the printed width.
    double mide(const QString& texto, const QFont& fuente);

    QLabel* eti = nullptr;
    QLabel* picCaptura = nullptr;
    QLabel* imgCaptura = nullptr;
    QLabel* picVentana = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;

    Q_INVOKABLE void StartSysInfo();
};

// The six contact lines of the installation (settings of "Instalación"), joined by line feeds.
QString lineas_contacto();

}  // namespace tarnex
