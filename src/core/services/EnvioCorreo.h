#pragma once

// Sending mail over SMTP (libcurl). One routine for the test message of the users window and for
// the e-mail composer. Certificates are always verified; the progress text never holds the
// authentication exchange, the password or its Base64.

#include <QString>
#include <QStringList>
#include <functional>

namespace tarnex {

// The account of a user's mail settings. `autenticacion` is the stored position: 0 "None",
// 1 "POP3", 2 "AUTH LOGIN", 3 "AUTH PLAIN".
struct CuentaCorreo {
    QString servidor;
    int puerto = 0;
    QString usuario;
    QString clave;
    bool ssl = false;  // implicit TLS; otherwise STARTTLS is required
    int autenticacion = 0;
};

struct MensajeCorreo {
    QString remitente;
    QStringList destinatarios;
    QStringList copias;          // shown to every recipient ("Cc")
    QStringList copias_ocultas;
    QString asunto;
    QString html;
    QStringList adjuntos;  // file paths
};

struct ResultadoCorreo {
    bool enviado = false;
    long numero = 0;        // libcurl's code (or the server's reply code when it gave one)
    QString descripcion;
};

// Sends the message; `estado` receives each line of the conversation (server replies and the
// commands sent, without the authentication exchange). Never throws.
ResultadoCorreo envia_correo(const CuentaCorreo& cuenta, const MensajeCorreo& mensaje,
                             const std::function<void(const QString&)>& estado = {});

// Certificate authorities to trust in place of the system's (a PEM file), for a private mail
// server; empty: the system's. Tests point it at their own authority.
void fija_autoridades_correo(const QString& fichero_pem);

}  // namespace tarnex
