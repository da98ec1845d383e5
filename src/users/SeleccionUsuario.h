#pragma once

// What the log-in window decides, without widgets.

#include <QString>
#include <vector>

namespace tarnex {

struct BotonUsuario {
    QString usuario;
    QString nombre;
    bool administrador = false;  // holds C161 to C164
};

// The users in button order: the administrators first, then the others, each in key order; at
// most MaximoUsuarios. An unreadable users database gives none.
std::vector<BotonUsuario> botones_usuarios();

// The user's password, asked only when one is set. A password stored in clear text by an older
// version becomes a digest once it has been given right.
bool comprueba_y_renueva_contrasena(const QString& usuario);

// The log-in of the user on a button: true when the password was accepted (the window closes);
// false after "Contraseña de usuario incorrecta.", with the previous user kept.
bool elige_usuario(const QString& usuario, const QString& titulo_ventana);

// Leaving the window without a choice.
void cancela_seleccion_usuario();

}  // namespace tarnex
