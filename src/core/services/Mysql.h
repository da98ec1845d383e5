#pragma once

#include <QString>
#include <optional>

namespace tarnex {

// The MySQL test connection of the installation. Its five settings live in the section
// "Instalación"; the program has no built-in server, user or password.
struct ConexionMySQL {
    QString servidor;    // "MySQLServidor"
    int puerto = 3306;   // "MySQLPuerto"
    QString base_datos;  // "MySQLBaseDatos"
    QString usuario;     // "MySQLUsuario"
    // "MySQLClave", stored encrypted: never shown nor logged. No value when the stored one cannot
    // be decrypted (another user's key, copied from another setting, damaged).
    std::optional<QString> clave;
};

ConexionMySQL lee_conexion_mysql();

// Opens the test connection, reads the first record of `Usuarios` and shows its "nombre" and then
// "todo ok". Any failure (no driver, no server, a password that cannot be decrypted, log-in
// refused, no table or no record) gives false without a message; the caller says "ALGO FALLO".
bool ProbarConexionMySQL();

}  // namespace tarnex
