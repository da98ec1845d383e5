#pragma once

// Sending mail over SMTP (libcurl). One routine for the test message of the users window and for
// the e-mail composer. Certificates are always verified; the progress text never holds the
// authentication exchange, the password or its Base64.

#include <QString>
#include <QStringList>
#include <functional>

namespace tarnex {

// The account of a user's mail settings. `autenticacion` is the stored position: 0 none,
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
    bool cancelado = false;  // the user stopped it
    long numero = 0;         // libcurl's code (or the server's reply code when it gave one)
    QString descripcion;     // what went wrong, in the program's words
    QString respuesta;       // the server's own reply to the step that failed, when it gave one
    // The description, then the server's reply when there is one: what a message box shows.
    QString explicacion() const;
};

// Sends the message; `estado` receives each line of the conversation (server replies and the
// commands sent, without the authentication exchange). Every wait is bounded: a server that does
// not answer ends the send with a message, and `parar`, asked at least about once a second and
// from the thread that sends, ends it at once when it answers true (`cancelado`). It runs on
// whatever thread calls it; windows call it off the interface thread. Never throws.
ResultadoCorreo envia_correo(const CuentaCorreo& cuenta, const MensajeCorreo& mensaje,
                             const std::function<void(const QString&)>& estado = {},
                             const std::function<bool()>& parar = {});

// How long the send waits for a server that says nothing, in seconds: to connect and be greeted,
// and for each reply. Tests shorten it.
void fija_espera_correo(int segundos);

// Certificate authorities to trust in place of the system's (a PEM file), for a private mail
// server; empty: the system's. Tests point it at their own authority.
void fija_autoridades_correo(const QString& fichero_pem);

}  // namespace tarnex
