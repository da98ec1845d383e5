#pragma once

// What the users window decides, without widgets: reading, storing, duplicating and deleting a
// user, and the test message of its mail account.

#include "core/services/EnvioCorreo.h"

#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tarnex {

// One user as the window shows it. The two passwords are not here: the window holds only whether
// the stored ones are set, and a new text when one was typed.
struct FichaUsuario {
    QString usuario;
    QString nombre;
    QMap<QString, bool> derechos;  // by right code
    QString smtp, usuario_correo, mail, puerto, firma;
    int auth = 0;
    int ssl = 0;
    bool tiene_contrasena = false;        // stored Contraseña not empty
    bool tiene_contrasena_correo = false;  // stored PASS CORREO not empty
};

// A password box: no value while untouched (the stored password is kept), else what was typed.
using ClaveTecleada = std::optional<QString>;

// The users in key order: (code, name).
std::vector<std::pair<QString, QString>> lista_usuarios();
int cuenta_usuarios();

// The stored user; no value when it does not exist or cannot be read (the error shown).
std::optional<FichaUsuario> lee_ficha_usuario(const QString& usuario);

// Rights the current user holds, which are the only ones that user may grant or take away.
QMap<QString, bool> derechos_usuario_actual();

// Saves the window: a new user (`nuevo`) or a change of the stored one. Checks the required
// fields, the right C163 for a change, that a change does not touch a user holding a right the
// current user lacks, the limit of users and a new code. Rights the current user lacks keep their
// stored value (No for a new user). True when stored.
bool guarda_usuario(const FichaUsuario& ficha, bool nuevo, const ClaveTecleada& contrasena,
                    const ClaveTecleada& contrasena_correo, const QString& titulo_ventana);

// Deletes the user after its question. True when deleted.
bool elimina_usuario(const QString& usuario, const QString& nombre, const QString& titulo_ventana);

// A copy of the window's user (`origen` is the stored user whose passwords an untouched box
// keeps) under a code asked for; returns the new code, empty when nothing was made.
QString duplica_usuario(const FichaUsuario& ficha, const QString& origen, bool anadiendo,
                        const ClaveTecleada& contrasena, const ClaveTecleada& contrasena_correo,
                        const QString& titulo_ventana);

// The mail templates: "Personalizado", "Gmail", "Hotmail". False for any other text.
bool aplica_plantilla_correo(const QString& plantilla, FichaUsuario& ficha);

// The test message of the account on screen, from and to its own address. The stored mail
// password is used only while server, port and account equal the stored ones. No value when the
// port is not a number (the window offers the library frame). `envio` sends it (the window's
// runs it off the interface thread); none: `envia_correo` here, with `estado`.
using EnvioPrueba = std::function<ResultadoCorreo(const CuentaCorreo&, const MensajeCorreo&)>;
std::optional<ResultadoCorreo> prueba_correo(const FichaUsuario& ficha, const QString& origen,
                                             const ClaveTecleada& contrasena_correo,
                                             const std::function<void(const QString&)>& estado,
                                             const EnvioPrueba& envio = {});

// The mail account of a user, as the e-mail composer sends with it: the account with its
// password, the user's own address and signature. No value when the user does not exist.
struct CorreoUsuario {
    CuentaCorreo cuenta;
    QString mail;
    QString firma;
};
std::optional<CorreoUsuario> correo_usuario(const QString& usuario);

// The mail server accepted `usada` for `usuario`'s account: a clear PASS CORREO stored earlier
// that equals it is stored encrypted. Never throws (tried again at the next use).
void renueva_clave_correo(const QString& usuario, const QString& usada);

// The body of the test message.
QString cuerpo_prueba_correo(const QString& firma);

}  // namespace tarnex
