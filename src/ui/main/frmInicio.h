#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace tarnex {

// The splash window, shown modally by Main before the main window: the start picture (or the one
// named by "GraficoInicio" of "Instalación") and the program version, for five seconds or until a
// click or a key. Its load starts the updater.
class frmInicio : public QWidget {
    Q_OBJECT
public:
    explicit frmInicio(QWidget* parent = nullptr);

    QLabel* lblVersion() const { return lblVersion_; }
    QTimer& Timer1() { return timer_; }

protected:
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    QLabel* imagen_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QTimer timer_;
};

// "Versión " + major.minor.revision of the program's version.
QString texto_version();
// The program's version numbers (the application's version).
QString numeros_version();

// The updater of the installation: the program named by "ProgramaActualizador" of "Instalación"
// (a file in the program folder), started with the program's executable name as its one argument,
// only while IgnorarErrores is True and its SHA-256 matches "HuellaActualizador". True when
// started.
bool inicia_actualizador();

}  // namespace tarnex
