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
    bool enviado = false;    // the server confirmed the message (to every recipient it did not refuse)
    bool quiza_enviado = false;  // the message's end went and its confirmation never came: it may
                                 // have been delivered
    bool cancelado = false;  // the user stopped it
    QStringList rechazados;  // recipients the server refused, sent or not
    long numero = 0;         // libcurl's code (or the server's reply code when it gave one)
    QString descripcion;     // what went wrong, in the program's words; for a message sent with
                             // some recipients refused, which ones
    QString respuesta;       // the server's own reply to the step that failed, when it gave one
    // The description, then the server's reply when there is one: what a message box shows.
    QString explicacion() const;
};

// How long each wait of a send may last, in seconds, as RFC 5321 (4.5.3.2) bounds them: to connect
// and be greeted, the reply to each command (MAIL FROM and RCPT TO; EHLO, STARTTLS, AUTH and QUIT
// alike), the reply to DATA, each block of the message's data going out, and the confirmation of
// the message once its end has gone. Each can be set in "Opciones" ("EsperaCorreoSaludo",
// "EsperaCorreoOrden", "EsperaCorreoDatos", "EsperaCorreoBloque", "EsperaCorreoFin").
struct EsperasCorreo {
    int saludo = 300;
    int orden = 300;
    int datos = 120;
    int bloque = 180;
    int fin = 600;
};
EsperasCorreo esperas_correo();

// Sends the message; `estado` receives each line of the conversation (server replies and the
// commands sent, without the authentication exchange). Each wait is bounded by its step
// (esperas_correo): a server that does not answer ends the send with a message naming the step.
// `parar`, asked at least once a second in every wait and from the thread that sends, ends it
// within a second when it answers true (`cancelado`). Once the message's end has gone, a send
// that ends without the server's confirmation is told as one that may have been delivered. It
// runs on whatever thread calls it; windows call it off the interface thread. Never throws.
ResultadoCorreo envia_correo(const CuentaCorreo& cuenta, const MensajeCorreo& mensaje,
                             const std::function<void(const QString&)>& estado = {},
                             const std::function<bool()>& parar = {});

// Certificate authorities to trust in place of the system's (a PEM file), for a private mail
// server; empty: the system's. Tests point it at their own authority.
void fija_autoridades_correo(const QString& fichero_pem);

}  // namespace tarnex
