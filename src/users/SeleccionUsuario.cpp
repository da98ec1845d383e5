/*
 * Decides a log-in: it lists the users for the buttons, checks the password typed for the chosen
 * one and records the change of user. elige_usuario drives the sequence: it puts the user in the
 * shared program state, has comprueba_y_renueva_contrasena check the password, then either
 * restores the former user or logs the change and refreshes the main caption. Each step that needs
 * the users database gets its own local handle, so no step relies on a recordset left by another.
 */
#include "users/SeleccionUsuario.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/codec/ClaveSegura.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "users/BaseUsuarios.h"

namespace tarnex {

namespace {

// True only when all four fields hold true. A null counts as false, so a row with C161 to C163 set
// and C164 null is an ordinary user.
bool es_administrador(Recordset& rs) {
    for (const char* d : {"C161", "C162", "C163", "C164"}) {
        const QVariant v = rs.valor(QString::fromLatin1(d));
        if (v.isNull() || !v.toBool()) return false;
    }
    return true;
}

}  // namespace

std::vector<BotonUsuario> botones_usuarios() {
    std::vector<BotonUsuario> r;
    try {
        auto bd = base_datos_usuarios(true);
        auto rs = bd->OpenRecordset(QStringLiteral("Usuarios"), TipoRecordset::Tabla);
        // Two passes over the same table give the order. With rows A (ordinary), B (administrator)
        // and C (ordinary), the first pass adds B and the second A and C.
        for (bool administradores : {true, false}) {
            if (rs->RecordCount() == 0) break;
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                if (es_administrador(*rs) != administradores) continue;
                // The limit counts both passes together. The break leaves only the inner loop; if
                // the list is full, the second pass stops at its first matching row.
                if (static_cast<int>(r.size()) >= MaximoUsuarios) break;
                r.push_back({formatea(rs->valor(QStringLiteral("Usuario"))),
                             formatea(rs->valor(QStringLiteral("Nombre"))), administradores});
            }
        }
    } catch (const std::exception&) {
        // No users database: no buttons, and only leaving is possible.
    }
    // A read that fails midway still returns the buttons gathered before it.
    return r;
}

bool comprueba_y_renueva_contrasena(const QString& usuario) {
    try {
        // Both values are copied out so that the handles of the inner block are gone before the
        // prompt waits for the user.
        QString almacenada, nombre;
        {
            auto bd = base_datos_usuarios(true);
            auto rs = busca_clave(*bd, QStringLiteral("Usuarios"), usuario);
            if (rs->NoMatch()) return false;
            almacenada = rs->valor(QStringLiteral("Contraseña")).toString();
            nombre = rs->valor(QStringLiteral("Usuario")).toString();
        }
        if (almacenada.isEmpty()) return true;
        const QString tecleada =
            mensajes()
                .pide_texto(QStringLiteral("Introduzca la contraseña para el usuario ") + nombre +
                                QLatin1Char(':'),
                            titulo_programa(), QString(), true)
                .value_or(QString());
        if (!clave_coincide(almacenada, tecleada)) return false;
        // The rewrite comes after the match, when the typed text is known to be worth storing. A
        // failed write ends in the inner catch and does not undo the accepted log-in.
        if (!es_clave_cifrada(almacenada)) {
            try {
                auto bd = base_datos_usuarios();
                auto rs = busca_clave(*bd, QStringLiteral("Usuarios"), usuario);
                // The row is looked up again because the first recordset is gone, and it may have
                // been removed while the prompt was open.
                if (!rs->NoMatch()) {
                    rs->Edit();
                    rs->fija(QStringLiteral("Contraseña"), cifra_clave(tecleada));
                    rs->Update();
                }
            } catch (const std::exception&) {
                // Tried again at the next log-in.
            }
        }
        return true;
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
}

bool elige_usuario(const QString& usuario, const QString& titulo_ventana) {
    auto& e = estado();
    const QString anterior = e.UsuarioActual;
    // Set before the check, so code running during the prompt already sees the new user; the
    // refusal below must therefore put anterior back.
    e.UsuarioActual = usuario;
    if (!comprueba_y_renueva_contrasena(usuario)) {
        MsgBox(QStringLiteral("Contraseña de usuario incorrecta."), Botones::Aceptar,
               Icono::Informacion, titulo_ventana);
        e.UsuarioActual = anterior;
        return false;
    }
    // Entries are written only with a company open and a real change of user: going from A to B
    // notes the exit of A first, then the entry of B.
    if (!e.FicheroEmpresa.isEmpty() && usuario != anterior) {
        RegistrarLogUsuario(anterior, QStringLiteral("Login"), QStringLiteral("Salida"), QString());
        RegistrarLogUsuario(usuario, QStringLiteral("Login"), QStringLiteral("Entrada"), QString());
    }
    pon_titulo_principal();
    return true;
}

void cancela_seleccion_usuario() {
    auto& e = estado();
    // A user already active stays; the placeholder only fills an empty name.
    if (e.UsuarioActual.isEmpty()) e.UsuarioActual = QStringLiteral("[Ningun Usuario Activo]");
}

}  // namespace tarnex
