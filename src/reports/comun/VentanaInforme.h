#pragma once

// The base of the report windows: a ribbon whose buttons are dispatched on their captions, keys
// bound with Ctrl alone, a load that runs once when the window is first shown (a failure shows the
// standard message and the window closes), and commands run with the hourglass, one at a time,
// their failures shown with the standard message.

#include "users/VentanasComunes.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QProgressBar;

namespace tarnex {
class ACPRibbon;
class Avance;
}

namespace tarnex::informes {

class VentanaInforme : public QWidget {
    Q_OBJECT
public:
    using Boton = BotonVentana;

    explicit VentanaInforme(QWidget* parent = nullptr);

    ACPRibbon* ribbon() const { return ACPRibbon1; }
    // Runs the button with that caption; a caption of no button does nothing.
    void pulsa(const QString& rotulo);
    // The load, once; false after a failure (already shown).
    bool carga();
    bool carga_correcta() const { return carga_correcta_; }

protected:
    // The ribbon "ACPRibbon1": one tab captioned as the window, the groups (ids "1", "2"...) and
    // the small buttons (ids "0", "1"...), placed on top of the window's layout.
    void construye_ribbon(const QStringList& grupos, std::vector<Boton> botones);
    // A key of the window (Ctrl+S is Ctrl alone with S, not Ctrl+Shift+S).
    void atajo(const QKeySequence& tecla, std::function<void()> accion);
    // A key that acts alone or with any of Shift, Ctrl and Alt held.
    void atajo_con_modificadores(Qt::Key tecla, const std::function<void()>& accion);
    // Runs a command: nothing while another runs; the hourglass meanwhile; a failure shown with the
    // standard message.
    void ejecuta(const std::function<void()>& orden);
    bool ocupado() const { return ocupado_; }
    // Runs a report's reading on a worker (with its own company connection) under the progress
    // panel, the window's `barra` shown meanwhile; the panel's «Cancelar» or Escape stops it at
    // once, the query under way interrupted. True when it read to its end. `lectura` must not
    // touch a widget.
    bool lee_en_fondo(const std::function<void(Avance&)>& lectura, QProgressBar* barra = nullptr);
    // The window's own load; throws on failure. Returns false to close without a message.
    virtual bool prepara() = 0;

    void showEvent(QShowEvent* e) override;

    ACPRibbon* ACPRibbon1 = nullptr;

private:
    std::vector<Boton> botones_;
    bool cargado_ = false;
    bool carga_correcta_ = false;
    bool ocupado_ = false;
};

}  // namespace tarnex::informes
