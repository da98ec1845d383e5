#pragma once

class QObject;

namespace tarnex {

// While it lives, the program's messages belong to `ventana` (a window, or a widget in it): they
// come up above it, and bring it forward, even when another window or another copy of the program
// is the active one. Scopes nest; a modal window shown meanwhile still takes its own messages.
class VentanaDeMensajes {
public:
    explicit VentanaDeMensajes(QObject* ventana);
    ~VentanaDeMensajes();
    VentanaDeMensajes(const VentanaDeMensajes&) = delete;
    VentanaDeMensajes& operator=(const VentanaDeMensajes&) = delete;

private:
    QObject* anterior_;
};

// The window the messages belong to now, or nullptr (gone, or no scope open).
QObject* ventana_de_mensajes();

}  // namespace tarnex
